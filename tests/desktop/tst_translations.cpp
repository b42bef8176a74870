/*
 * Checks that Qt's standard dialog buttons come out in German once the program installs Qt's
 * translations on a German desktop. main sets the locale variables before the QApplication exists.
 * The slot then looks for Qt's German catalogue, calls crvn::installQtTranslations, and compares
 * the Cancel and Save texts of a message box.
 */
#include "app/Application.h"
#include "support/Harness.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Qt's own buttons speak the desktop's language: the program loads Qt's translations for it.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void standardButtonsFollowTheDesktop()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(QDir(folder).filePath(QStringLiteral("qtbase_de.qm"))))
            CRVN_SKIP_WITHOUT_TOOL(
                "Qt's German translations are not installed (qt6-translations-l10n)");
        QVERIFY(crvn::installQtTranslations());
        QMessageBox box(QMessageBox::Question, QStringLiteral("Corvane 2002"), QString(),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("Speichern"));
    }
};

// A German desktop, before Qt reads the system's locale.
int main(int argc, char* argv[])
{
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("LC_ALL", "de_DE.UTF-8");
    // A LANGUAGE list left in the environment could rank another language ahead of German, so it
    // is removed.
    qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
