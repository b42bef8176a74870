#include "app/Application.h"
#include "app/ExternalActions.h"
#include "app/MDIForm1.h"
#include "core/Product.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace crvn;

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void acceptsEitherMagic_data()
    {
        QTest::addColumn<QString>("magic");
        QTest::newRow("1998") << "CRVN9803";
        QTest::newRow("2000") << "CRVN2000";
    }
    void acceptsEitherMagic()
    {
        QFETCH(QString, magic);
        test::TestDataFile data;
        data.set(rec::kHeader, HeaderRecord{magic});
        StartUp started = startUp(data.path());
        QVERIFY(started.window);
        QCOMPARE(started.exitCode, 0);
        QVERIFY(started.window->dataFile().isOpen());
    }

    void wrongMagicEndsWithTheMessageAndLeavesTheFile()
    {
        test::TestDataFile data;
        data.set(rec::kHeader, HeaderRecord{QStringLiteral("crvn2000")});
        const QByteArray before = data.bytes();
        QString text;
        QString title;
        test::closeNextModal(&text, &title);
        StartUp started = startUp(data.path());
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        QCOMPARE(text, QStringLiteral("The Data File Is Missing, Please Reinstall The Program!!!"));
        QCOMPARE(title, QStringLiteral("Corvane 2002"));
        QCOMPARE(data.bytes(), before);
        QVERIFY(QDir(data.dir()).entryList(QDir::Files | QDir::Hidden) ==
                QStringList{QStringLiteral("Crvn.cvd")});
    }

    void missingFileLeavesNoFileBehind()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Crvn.cvd"));
        QString text;
        test::closeNextModal(&text);
        StartUp started = startUp(path);
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        QCOMPARE(text, kDataFileMissingMessage);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void unopenableFileShowsTheSystemError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Crvn.cvd"));
        QVERIFY(QDir().mkpath(path)); // a directory where the file should be
        QString text;
        test::closeNextModal(&text);
        StartUp started = startUp(path);
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        QVERIFY2(text.contains(path), qPrintable(text));
        QVERIFY(text.size() > path.size() + 2); // carries the system's reason too
    }

    void disclaimerFromTheToolbar()
    {
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QString text;
        QString title;
        test::closeNextModal(&text, &title);
        main->Toolbar1->findChild<QAction*>(QStringLiteral("Disclaimer"))->trigger();
        QCOMPARE(title, QStringLiteral("Corvane 2002"));
        QCOMPARE(text, disclaimerText());
        QVERIFY(text.contains(QStringLiteral("as is")));
    }

    void calculatorStartsOncePerClickAndOnlyWhenInstalled()
    {
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        const QString fake = bin.filePath(QStringLiteral("xcalc"));
        {
            QFile script(fake);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\necho noise\n")
                             .arg(marker)
                             .toUtf8());
        }
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());

        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QCOMPARE(findCalculator(), fake);
        main->Toolbar1->findChild<QAction*>(QStringLiteral("Calculator"))->trigger();
        QTest::mouseClick(main->slotButton(19), Qt::LeftButton);
        auto lines = [&] {
            QFile f(marker);
            return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
        };
        QTRY_COMPARE(lines(), 2);
        QVERIFY(!main->toolWindow(Tool::Calculator));

        qputenv("PATH", QTemporaryDir().path().toLocal8Bit());
        QVERIFY(findCalculator().isEmpty());
        main->Toolbar1->findChild<QAction*>(QStringLiteral("Calculator"))->trigger();
        QTest::qWait(50);
        QCOMPARE(lines(), 2);
        qputenv("PATH", oldPath);
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
