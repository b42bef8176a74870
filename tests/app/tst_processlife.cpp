// The program's life as a process among others, with the real program on real files: SIGTERM and
// SIGHUP close it as its close box does, a lost X connection ends it without a write, a folder
// whose name is not UTF-8 still holds its data file, and no D-Bus session is launched from the
// current folder, and no plugin is loaded from beside the program or from the current folder.
#include "app/SingleInstance.h"
#include "core/Recovery.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crvn;
using namespace crvn::test;

namespace
{

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// A virtual X server on a display number of its own, for as long as the object lives.
class VirtualX
{
public:
    VirtualX()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.setProgram(xvfb);
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        // The server writes its display number once it accepts clients.
        QByteArray out;
        while (!out.contains('\n') && m_server.waitForReadyRead(kStartWaitMs))
            out += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~VirtualX() { stop(); }

    bool isRunning() const { return !m_display.isEmpty(); }
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(kStartWaitMs))
            m_server.kill();
    }

    // The program on this X server through Qt's X11 platform. In a sanitizer build the X keyboard
    // library reads past a string's end at start-up (a system library, not this program), so
    // strict string checks and leak checks are off for these starts.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = programEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty())
            asan += QLatin1Char(':');
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + QStringLiteral("strict_string_checks=0:detect_leaks=0"));
        return environment;
    }

private:
    QProcess m_server;
    QString m_display;
};

// The plugins of every kind planted by the build (tests/app/planted): each a folder named after
// its kind, holding one library.
const QString kPlanted = QStringLiteral(CRVN_PLANTED_PLUGINS);

QStringList plantedKinds()
{
    QStringList kinds = QDir(kPlanted).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    kinds.removeAll(QStringLiteral("src"));
    return kinds;
}

// Copies every planted plugin into `folder`, each under its kind's folder, as Qt lays plugins out.
bool plantPlugins(const QString& folder)
{
    for (const QString& kind : plantedKinds()) {
        const QDir from(QDir(kPlanted).filePath(kind));
        if (!QDir(folder).mkpath(kind))
            return false;
        for (const QString& library : from.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            if (!QFile::copy(from.filePath(library), QDir(folder).filePath(kind + u'/' + library)))
                return false;
        }
    }
    return true;
}

} // namespace

class TestProcessLife : public QObject
{
    Q_OBJECT

private slots:
    void terminationSignalClosesAsTheCloseBox_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalClosesAsTheCloseBox()
    {
        QFETCH(int, signalNumber);
        ProgramFolder folder;
        const QByteArray before = folder.bytes();
        const QString socket = SingleInstance(native(folder.dataPath())).serverName();
        auto program = startProgram(folder.program());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));

        QVERIFY(endBySignal(*program, signalNumber, kStartWaitMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        // Record 27 written as closing the window writes it, and nothing else.
        QCOMPARE(changedRecords(before, folder.bytes()), QList<int>{rec::kPlacement});
        QVERIFY(folder.placement().endsWith(ProgramFolder::zeroPlacement().mid(8)));
        QVERIFY(!QFile::exists(socket));
    }

    void terminationSignalEndsWhileAQuestionWaits_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalEndsWhileAQuestionWaits()
    {
        // Edits kept at an earlier end: the start asks whether to restore them, and nobody
        // answers.
        QFETCH(int, signalNumber);
        ProgramFolder folder;
        recovery::PercentageTable table;
        table.rows[0] = {QStringLiteral("water"), QStringLiteral("3")};
        QVERIFY(recovery::write(native(folder.dataPath()), {std::nullopt, table}).ok);
        const QString kept =
            QDir(folder.dir())
                .filePath(QFile::decodeName(recovery::recoveryFileName(native(folder.dataPath()))));
        const QByteArray before = folder.bytes();
        auto program = startProgram(folder.program());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));

        // It ends well within the limit (a generous one: it is told to end, not timed).
        QVERIFY(endBySignal(*program, signalNumber, scaledMs(30000)));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(changedRecords(before, folder.bytes()), QList<int>{rec::kPlacement});
        // Unanswered, the question is asked again at the next start.
        QVERIFY(QFile::exists(kept));
    }

    void folderNameThatIsNotUtf8HoldsTheDataFile()
    {
        // The program is started through a link with a plain name; the system reports its real
        // folder, "dir" followed by the byte 0xFF.
        QTemporaryDir top;
        const QByteArray realFolder = native(top.path()) + "/dir\xff";
        QVERIFY(::mkdir(realFolder.constData(), 0700) == 0);
        // QTemporaryDir cannot name what lies in it; the folder is emptied by its real bytes.
        const auto removeRealFolder = qScopeGuard([&realFolder] {
            ::unlink((realFolder + "/Crvnw").constData());
            ::unlink((realFolder + "/Crvn.cvd").constData());
            ::rmdir(realFolder.constData());
        });
        const QString folder = top.filePath(QStringLiteral("plain"));
        QVERIFY(::symlink("dir\xff", native(folder).constData()) == 0);
        TestDataFile data;
        WindowPlacementRecord zero;
        zero.rest = QByteArray(field::kPlacementRest, ' ');
        data.set(rec::kPlacement, zero);
        const QString dataPath = folder + QStringLiteral("/Crvn.cvd");
        QVERIFY(QFile::copy(data.path(), dataPath));
        QVERIFY(QFile::copy(builtProgram(), folder + QStringLiteral("/Crvnw")));
        auto readFile = [&] {
            QFile file(dataPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = readFile();

        auto program = startProgram(folder + QStringLiteral("/Crvnw"));
        // It answers only once its main window runs: the missing-file message never does.
        QVERIFY(waitUntilAnswering(realFolder + "/Crvn.cvd", kStartWaitMs));
        QVERIFY(endBySignal(*program, SIGTERM, kStartWaitMs));
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(changedRecords(before, readFile()), QList<int>{rec::kPlacement});
    }

    void lostXConnectionEndsWithoutWriting()
    {
        VirtualX x;
        if (!x.isRunning())
            CRVN_SKIP_WITHOUT_TOOL("No Xvfb here to take away from the program");
        ProgramFolder folder;
        const QByteArray before = folder.bytes();
        auto program = startProgram(folder.program(), x.environment());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));

        x.stop();
        QVERIFY(waitForEnd(*program, kStartWaitMs));
        QCOMPARE(folder.bytes(), before);
        QVERIFY(QDir(folder.dir()).entryList(QDir::Files | QDir::Hidden) ==
                (QStringList{QStringLiteral("Crvn.cvd"), QStringLiteral("Crvnw")}));
    }

    void noSessionBusIsLaunchedFromTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("busAddress");
        QTest::addColumn<bool>("launched");
        QTest::newRow("no session bus") << QString() << false;
        // The control: asked for explicitly, libdbus launches one, and this setup sees it.
        QTest::newRow("autolaunch asked for") << QStringLiteral("autolaunch:") << true;
    }
    void noSessionBusIsLaunchedFromTheCurrentFolder()
    {
        QFETCH(QString, busAddress);
        QFETCH(bool, launched);
        if (QFile::exists(QStringLiteral("/usr/bin/dbus-launch")))
            QSKIP("libdbus runs the installed /usr/bin/dbus-launch before it looks through PATH");
        VirtualX x;
        if (!x.isRunning())
            CRVN_SKIP_WITHOUT_TOOL(
                "No Xvfb here: libdbus launches a session bus only for an X display");

        // An empty entry in PATH is the current folder, which holds a "dbus-launch" that leaves
        // a mark.
        QTemporaryDir current;
        const QString marker = current.filePath(QStringLiteral("launched"));
        {
            QFile script(current.filePath(QStringLiteral("dbus-launch")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(
                QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit 1\n").arg(marker).toUtf8());
        }
        QFile::setPermissions(current.filePath(QStringLiteral("dbus-launch")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ProgramFolder folder;
        QProcessEnvironment environment = x.environment();
        environment.insert(QStringLiteral("PATH"), QStringLiteral(":/usr/bin:/bin"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (!busAddress.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);

        auto program = startProgram(folder.program(), environment, current.path());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));
        QVERIFY(endBySignal(*program, SIGTERM, kStartWaitMs));
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(QFile::exists(marker), launched);
    }

    void noPluginIsLoadedFromBesideTheProgram_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("namedByTheUser");
        for (const QString& platform : {QStringLiteral("offscreen"), QStringLiteral("xcb")}) {
            QTest::addRow("%s, planted beside the program and in the current folder",
                          qPrintable(platform))
                << platform << false;
            // The control: the same plugins in a folder the user names in QT_PLUGIN_PATH are
            // loaded, so this start would have run them had Qt searched where they were planted.
            QTest::addRow("%s, in a folder of QT_PLUGIN_PATH", qPrintable(platform))
                << platform << true;
        }
    }
    void noPluginIsLoadedFromBesideTheProgram()
    {
        QFETCH(QString, platform);
        QFETCH(bool, namedByTheUser);
        std::optional<VirtualX> x;
        QProcessEnvironment environment = programEnvironment();
        if (platform == QLatin1String("xcb")) {
            x.emplace();
            if (!x->isRunning())
                CRVN_SKIP_WITHOUT_TOOL("No Xvfb here to start the program under X11");
            environment = x->environment();
        }
        ProgramFolder folder;
        QTemporaryDir current;
        QTemporaryDir userFolder;
        QTemporaryDir markers;
        if (namedByTheUser) {
            QVERIFY(plantPlugins(userFolder.path()));
        } else {
            QVERIFY(plantPlugins(folder.dir()));
            QVERIFY(plantPlugins(current.path()));
        }
        // A qt.conf beside the program that sends Qt's plugins and everything else to the planted
        // ones.
        {
            QFile conf(QDir(folder.dir()).filePath(QStringLiteral("qt.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(
                QStringLiteral("[Paths]\nPrefix=%1\nPlugins=%1\n").arg(current.path()).toUtf8());
        }
        environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
        if (namedByTheUser)
            environment.insert(QStringLiteral("QT_PLUGIN_PATH"), userFolder.path());
        // Each kind is asked for by the name its plugin answers to, wherever a variable can ask.
        environment.insert(QStringLiteral("CRVN_PLANTED_MARKERS"), markers.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("crvnplanted;") + platform);
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("crvnplanted"));
        environment.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("crvnplanted"));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("crvnplanted"));
        environment.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("crvnplanted"));
        environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("crvnplanted"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));

        auto program = startProgram(folder.program(), environment, current.path());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs, environment));
        QVERIFY(endBySignal(*program, SIGTERM, kStartWaitMs));
        QCOMPARE(program->exitCode(), 0);

        const QStringList loaded = QDir(markers.path()).entryList(QDir::Files);
        if (namedByTheUser) {
            for (const QString& kind :
                 {QStringLiteral("platforms"), QStringLiteral("platformthemes"),
                  QStringLiteral("platforminputcontexts"), QStringLiteral("generic")})
                QVERIFY2(loaded.contains(kind), qPrintable(loaded.join(u' ')));
        } else {
            QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(u' ')));
        }
    }
};

QTEST_MAIN(TestProcessLife)
#include "tst_processlife.moc"
