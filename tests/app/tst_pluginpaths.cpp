// Which of Qt's library paths stay: Qt's own plugin folder and the absolute folders the user named
// in QT_PLUGIN_PATH, never the program's folder, the current folder or a folder named relative to
// it.
#include "core/PluginPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace crvn;

class TestPluginPaths : public QObject
{
    Q_OBJECT

private slots:
    void onlyQtsFolderAndTheUsersAbsoluteOnesStay_data()
    {
        // Folders by letter: q is Qt's plugin folder, u and v the user's, p the program's, c the
        // current one (u and v lie in it, so that a relative entry names them too).
        QTest::addColumn<QString>("computed");
        QTest::addColumn<QString>("userPluginPath");
        QTest::addColumn<QString>("trusted");
        QTest::newRow("nothing set") << "q p"
                                     << ""
                                     << "q";
        QTest::newRow("the program's and the current folder") << "q p c"
                                                              << ""
                                                              << "q";
        QTest::newRow("absolute entries") << "u v q p"
                                          << "U:V"
                                          << "u v q";
        QTest::newRow("relative entries") << "u v q p c"
                                          << "u:./v:."
                                          << "q";
        QTest::newRow("empty entries") << "u q c"
                                       << ":U::"
                                       << "u q";
        QTest::newRow("the program's folder named by the user") << "q p"
                                                                << "P"
                                                                << "q p";
        QTest::newRow("a folder twice") << "q q u"
                                        << "U"
                                        << "q u";
        QTest::newRow("a folder that is gone") << "q x"
                                               << "X"
                                               << "q";
    }
    void onlyQtsFolderAndTheUsersAbsoluteOnesStay()
    {
        QFETCH(QString, computed);
        QFETCH(QString, userPluginPath);
        QFETCH(QString, trusted);
        QTemporaryDir top;
        const QDir root(top.path());
        for (const char* name : {"q", "p", "c", "c/u", "c/v"})
            QVERIFY(root.mkpath(QString::fromLatin1(name)));
        // Lower case: a path as Qt lists it; upper case: the same folder as the user names it.
        const auto path = [&root](QChar letter) {
            const QChar lower = letter.toLower();
            const QString relative =
                lower == u'u' || lower == u'v' ? QStringLiteral("c/") + lower : QString(lower);
            return root.filePath(relative);
        };
        const auto paths = [&](const QString& letters) {
            QStringList list;
            for (const QString& letter : letters.split(u' ', Qt::SkipEmptyParts))
                list << path(letter.at(0));
            return list;
        };
        QString userValue;
        for (const QChar c : userPluginPath)
            userValue += c.isUpper() ? path(c) : QString(c);
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(path(u'c')));
        const QStringList result = trustedLibraryPaths(paths(computed), path(u'q'), userValue);
        QDir::setCurrent(current);
        QCOMPARE(result, paths(trusted));
    }
};

QTEST_MAIN(TestPluginPaths)
#include "tst_pluginpaths.moc"
