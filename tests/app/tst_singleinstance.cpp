// One copy of the program per data file, with real processes on real files: a second start
// brings the running copy to the front and ends without touching the file; a copy that holds the
// file and cannot be reached keeps every other start from writing; the lock of a killed copy is
// taken over.
#include "app/Application.h"
#include "app/MDIForm1.h"
#include "app/SingleInstance.h"
#include "converter/ConverterTestSupport.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Runs a command as the unprivileged user "nobody", as another user of this machine would.
bool runAsAnotherUser(const QStringList& command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups")} +
                      command);
    return process.waitForFinished(kStartWaitMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Why another user cannot be had here; empty when one can.
QString noOtherUser()
{
    if (::getuid() != 0)
        return QStringLiteral(
            "another user's files need a second user id, which only root can take");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv is not installed");
    return {};
}

// This test as the running copy of a folder's program, wired as the program wires itself.
struct RunningCopy {
    explicit RunningCopy(ProgramFolder& programFolder)
        : folder(programFolder), instance(native(programFolder.dataPath()))
    {
    }

    // Starts with converter 1's sheet open in configure mode and its first unit renamed, not
    // saved: closing asks what to do with the edit.
    [[nodiscard]] bool startedWithAnUnsavedEdit()
    {
        setUnits(folder.data(), 1, {{"1", "alpha", "1"}, {"1", "beta", "2"}});
        started = startUp(native(folder.dataPath()), &instance);
        if (!started.window)
            return false;
        MDIForm1& window = *started.window;
        connectInstance(instance, window);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        clickSlot(window, 1);
        GeneralConverter* sheet = window.converterSheet();
        if (!sheet)
            return false;
        click(sheet->Command1);
        return typeInto(sheet->UnitName[0], QStringLiteral("edited"));
    }

    ProgramFolder& folder;
    SingleInstance instance;
    StartUp started;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOverAndWritesNothing_data()
    {
        QTest::addColumn<QString>("secondPath");
        QTest::newRow("same path") << QString();
        QTest::newRow("through a link to the folder") << QStringLiteral("link");
        QTest::newRow("through ..") << QStringLiteral("dotdot");
    }
    void secondStartHandsOverAndWritesNothing()
    {
        QFETCH(QString, secondPath);
        ProgramFolder folder;
        QString second = folder.program();
        QTemporaryDir links;
        if (secondPath == QLatin1String("link")) {
            const QString link = links.filePath(QStringLiteral("elsewhere"));
            QVERIFY(QFile::link(folder.dir(), link));
            second = link + QStringLiteral("/Crvnw");
        } else if (secondPath == QLatin1String("dotdot")) {
            second = folder.dir() + QStringLiteral("/../") + QDir(folder.dir()).dirName() +
                     QStringLiteral("/Crvnw");
        }

        auto first = startProgram(folder.program());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));
        const QByteArray before = folder.bytes();

        auto again = startProgram(second);
        QVERIFY(waitForEnd(*again, kStartWaitMs));
        QCOMPARE(again->exitStatus(), QProcess::NormalExit);
        QCOMPARE(again->exitCode(), 0);
        QCOMPARE(folder.bytes(), before);
        QVERIFY(QDir(folder.dir()).entryList(QDir::Files | QDir::Hidden) ==
                (QStringList{QStringLiteral("Crvn.cvd"), QStringLiteral("Crvnw")}));

        // The first copy runs on, and its own save at closing lands in the file.
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));
        QVERIFY(endBySignal(*first, SIGTERM, kStartWaitMs));
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(folder.placement() != ProgramFolder::zeroPlacement());
        QCOMPARE(changedRecords(before, folder.bytes()), QList<int>{rec::kPlacement});
    }

    void secondStartBringsTheMinimisedWindowToFront()
    {
        // The running copy is this test, wired as the program wires itself; the second start is
        // the real program.
        ProgramFolder folder;
        SingleInstance instance(native(folder.dataPath()));
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(started.window);
        QVERIFY(instance.isListening());
        connectInstance(instance, *started.window);
        started.window->showMinimized();
        QTRY_VERIFY(started.window->isMinimized());
        const QByteArray before = folder.bytes();

        auto again = startProgram(folder.program());
        QVERIFY(waitForEnd(*again, kStartWaitMs));
        QCOMPARE(again->exitCode(), 0);
        QTRY_VERIFY(!started.window->isMinimized());
        QVERIFY(started.window->isVisible());
        QTRY_VERIFY(started.window->isActiveWindow());
        QCOMPARE(folder.bytes(), before);
    }

    void closingStopsAnsweringBeforeTheFileIsFreed()
    {
        ProgramFolder folder;
        RunningCopy copy(folder);
        QVERIFY(copy.startedWithAnUnsavedEdit());
        SingleInstance& instance = copy.instance;
        MDIForm1& window = *copy.started.window;
        bool answeringWhenFreed = true;
        connect(&window, &MDIForm1::closed, this,
                [&] { answeringWhenFreed = instance.isListening(); });

        // A close that the user cancels keeps the program, and it answers later starts again.
        {
            MessageBoxAnswer cancel(QMessageBox::Cancel);
            QVERIFY(!window.close());
            QCOMPARE(cancel.texts().size(), 1);
        }
        QTRY_VERIFY(instance.isListening());
        auto again = startProgram(folder.program());
        QVERIFY(waitForEnd(*again, kStartWaitMs));
        QCOMPARE(again->exitCode(), 0);

        // A close that goes through stops answering before the data file is given up.
        {
            MessageBoxAnswer discard(QMessageBox::Discard);
            QVERIFY(window.close());
        }
        QVERIFY(!window.dataFile().isOpen());
        QVERIFY(!answeringWhenFreed);
        QVERIFY(!QFile::exists(instance.serverName()));
    }

    // While closing asks about unsaved edits, the copy still answers: a second start brings it
    // forward and ends, and no second copy opens.
    void secondStartDuringTheQuestionReachesTheRunningCopy()
    {
        ProgramFolder folder;
        RunningCopy copy(folder);
        QVERIFY(copy.startedWithAnUnsavedEdit());
        SingleInstance& instance = copy.instance;
        MDIForm1& window = *copy.started.window;
        const QByteArray before = folder.bytes();

        QString asked;
        bool ended = false;
        int exitCode = -1;
        bool answering = false;
        QTimer::singleShot(0, this, [&] {
            QMessageBox* box = nullptr;
            const bool up = QTest::qWaitFor([&box] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible();
            });
            if (!up)
                return;
            asked = box->text();
            answering = instance.isListening();
            auto again = startProgram(folder.program());
            ended = waitForEnd(*again, kStartWaitMs);
            exitCode = again->exitCode();
            box->button(QMessageBox::Discard)->click();
        });
        QVERIFY(window.close());
        QVERIFY2(asked.startsWith(QStringLiteral("Save changes to the converter")),
                 qPrintable(asked));
        QVERIFY(answering);
        QVERIFY(ended);
        QCOMPARE(exitCode, 0);
        QVERIFY(!window.dataFile().isOpen());
        QCOMPARE(changedRecords(before, folder.bytes()), QList<int>{rec::kPlacement});
    }

    void copyThatCannotBeReachedKeepsOthersFromWriting()
    {
        // Another user's copy: it holds the file, and its socket is where this user does not
        // look.
        ProgramFolder folder;
        QTemporaryDir otherRuntime;
        QProcessEnvironment otherUser = programEnvironment();
        otherUser.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        auto holder = startProgram(folder.program(), otherUser);
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs, otherUser));
        const QByteArray before = folder.bytes();

        SingleInstance instance(native(folder.dataPath()));
        QString text;
        QString title;
        closeNextModal(&text, &title);
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(!started.window);
        QCOMPARE(started.exitCode, 2);
        QCOMPARE(title, QStringLiteral("Corvane 2002"));
        QCOMPARE(text, dataFileHeldMessage(folder.dataPath()));
        QVERIFY(text.contains(folder.dataPath()));
        QVERIFY(!instance.isListening());
        QCOMPARE(folder.bytes(), before);

        QVERIFY(endBySignal(*holder, SIGTERM, kStartWaitMs));
        QCOMPARE(holder->exitCode(), 0);
        QCOMPARE(changedRecords(before, folder.bytes()), QList<int>{rec::kPlacement});
    }

    void lockOfAKilledCopyIsTakenOver()
    {
        ProgramFolder folder;
        const QString socket = SingleInstance(native(folder.dataPath())).serverName();
        auto killed = startProgram(folder.program());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));
        QVERIFY(endBySignal(*killed, SIGKILL, kStartWaitMs));
        QCOMPARE(killed->exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(socket)); // left behind, answering no one
        const QByteArray before = folder.bytes();

        auto next = startProgram(folder.program());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));
        QCOMPARE(next->state(), QProcess::Running);
        QVERIFY(endBySignal(*next, SIGTERM, kStartWaitMs));
        QCOMPARE(next->exitStatus(), QProcess::NormalExit);
        QCOMPARE(next->exitCode(), 0);
        QCOMPARE(changedRecords(before, folder.bytes()), QList<int>{rec::kPlacement});
        QVERIFY(!QFile::exists(socket));
    }

    // Where the socket lies, and what another user can do to its place: a start never waits on
    // it, the data file's lock still keeps a second copy from the file, and a second copy that
    // cannot reach the first says why.
    void socketPlace_data()
    {
        QTest::addColumn<bool>("runtimeSet"); // XDG_RUNTIME_DIR set, to a folder not the user's
        QTest::addColumn<QString>("taken");   // what another user has put in the way
        QTest::addColumn<QString>("problem"); // what the second start says; empty: it hands over
        QTest::newRow("no XDG_RUNTIME_DIR: a folder of the user's own")
            << false << QString() << QString();
        QTest::newRow("XDG_RUNTIME_DIR another user's, the socket's name taken in it")
            << true << QStringLiteral("name") << QString();
        QTest::newRow("the user's folder taken by another user")
            << false << QStringLiteral("folder") << QStringLiteral("belongs to another user");
        QTest::newRow("a link in place of the user's folder")
            << false << QStringLiteral("link") << QStringLiteral("is not a folder");
    }
    void socketPlace()
    {
        QFETCH(bool, runtimeSet);
        QFETCH(QString, taken);
        QFETCH(QString, problem);
        if (!taken.isEmpty() && !noOtherUser().isEmpty())
            QSKIP(qPrintable(noOtherUser()));
        ProgramFolder folder;
        // A temporary folder that every user may write, as /tmp is; short, as a socket's path
        // must be.
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/crvn-XXXXXX"));
        QVERIFY(::chmod(native(shared.path()).constData(), 01777) == 0);
        const QString runtime = shared.filePath(QStringLiteral("runtime"));
        const QString own = shared.filePath(QStringLiteral("corvane2002-%1").arg(::getuid()));
        ScopedEnvironment environment;
        environment.set("TMPDIR", native(shared.path()));
        environment.set("XDG_RUNTIME_DIR",
                        runtimeSet ? std::optional(native(runtime)) : std::nullopt);
        QProcessEnvironment programs = programEnvironment();
        programs.insert(QStringLiteral("TMPDIR"), shared.path());
        if (runtimeSet)
            programs.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        else
            programs.remove(QStringLiteral("XDG_RUNTIME_DIR"));

        const QString socketName =
            QFileInfo(SingleInstance::serverNameFor(
                          SingleInstance::canonicalPath(native(folder.dataPath()))))
                .fileName();
        QVERIFY(QDir(own).removeRecursively()); // made by the look at the name
        if (taken == QLatin1String("name")) {
            QVERIFY(runAsAnotherUser(
                {QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("777"), runtime}));
            QVERIFY(runAsAnotherUser(
                {QStringLiteral("touch"), runtime + QLatin1Char('/') + socketName}));
        } else if (taken == QLatin1String("folder")) {
            QVERIFY(runAsAnotherUser(
                {QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("777"), own}));
        } else if (taken == QLatin1String("link")) {
            QVERIFY(runAsAnotherUser({QStringLiteral("ln"), QStringLiteral("-s"),
                                      shared.filePath(QStringLiteral("elsewhere")), own}));
        }

        // The first copy starts whatever stands in the way.
        SingleInstance instance(native(folder.dataPath()));
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(started.window);
        connectInstance(instance, *started.window);
        const QByteArray before = folder.bytes();
        if (problem.isEmpty()) {
            QVERIFY(instance.isListening());
            QCOMPARE(QFileInfo(instance.serverName()).path(), own);
            struct stat info {
            };
            QCOMPARE(::lstat(native(own).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_uid, ::getuid());
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
            // A second start hands over to it.
            auto again = startProgram(folder.program(), programs);
            QVERIFY(waitForEnd(*again, kStartWaitMs));
            QCOMPARE(again->exitCode(), 0);
        } else {
            QVERIFY(!instance.isListening());
            QVERIFY2(instance.problem().contains(problem), qPrintable(instance.problem()));
            // A second start cannot reach the first, and says why.
            SingleInstance second(native(folder.dataPath()));
            QString text;
            closeNextModal(&text);
            const StartUp refused = startUp(native(folder.dataPath()), &second);
            QVERIFY(!refused.window);
            QCOMPARE(refused.exitCode, 2);
            QCOMPARE(text, dataFileHeldMessage(folder.dataPath(), second.problem()));
            QVERIFY2(text.contains(own) && text.contains(problem), qPrintable(text));
        }
        QCOMPARE(folder.bytes(), before);
        started.window->close();
    }

    // What a running copy makes of what comes on its socket: only the one request, whole, brings
    // it to the front and is answered; anything else is dropped unanswered.
    void requestsOnTheSocket_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("raised");
        QTest::newRow("the request") << QByteArray("raise\n") << true;
        QTest::newRow("the request in two pieces") << QByteArray("ra|ise\n") << true;
        QTest::newRow("another line") << QByteArray("hello\n") << false;
        QTest::newRow("the request without its end of line") << QByteArray("raise") << false;
        QTest::newRow("a long line") << QByteArray(200, 'r') + '\n' << false;
        QTest::newRow("the request after a long line") << QByteArray(200, 'r') + "raise\n" << false;
    }
    void requestsOnTheSocket()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, raised);
        ProgramFolder folder;
        SingleInstance instance(native(folder.dataPath()));
        QVERIFY(instance.listen());
        QSignalSpy raises(&instance, &SingleInstance::raiseRequested);

        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(peer >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = native(instance.serverName());
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        QCOMPARE(::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        for (const QByteArray& piece : sent.split('|')) {
            QCOMPARE(::send(peer, piece.constData(), std::size_t(piece.size()), MSG_NOSIGNAL),
                     ssize_t(piece.size()));
            QTest::qWait(50);
        }
        ::shutdown(peer, SHUT_WR);
        // The copy answers, or drops the connection: either way the peer reads to its end.
        QByteArray reply;
        QTRY_VERIFY([&] {
            char buffer[64];
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                reply.append(buffer, n);
            return n == 0;
        }());
        ::close(peer);
        QCOMPARE(raises.size(), raised ? 1 : 0);
        QCOMPARE(reply, raised ? QByteArray("ok\n") : QByteArray());
        QVERIFY(instance.isListening());
    }

    // Only a socket of the user's own at the socket's name is asked; whatever else stands there
    // is no running copy, is not waited on, and the copy that takes the data file puts its own
    // socket in its place.
    void somethingElseAtTheSocketsName_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a plain file") << QStringLiteral("file");
        QTest::newRow("a link to another copy's socket") << QStringLiteral("link");
    }
    void somethingElseAtTheSocketsName()
    {
        QFETCH(QString, planted);
        ProgramFolder folder;
        ProgramFolder elsewhere;
        SingleInstance instance(native(folder.dataPath()));
        const QByteArray name = native(instance.serverName());
        QVERIFY(!name.isEmpty());
        ::unlink(name.constData());
        std::unique_ptr<QProcess> other;
        QByteArray otherSocket;
        if (planted == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (planted == QLatin1String("file")) {
            QFile file(instance.serverName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("raise\nok\n");
        } else {
            // A copy running on another data file answers at the far end of the link.
            other = startProgram(elsewhere.program());
            QVERIFY(waitUntilAnswering(native(elsewhere.dataPath()), kStartWaitMs));
            otherSocket = native(SingleInstance(native(elsewhere.dataPath())).serverName());
            QCOMPARE(::symlink(otherSocket.constData(), name.constData()), 0);
        }

        QVERIFY(!instance.askRunningCopyToRaise());
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(started.window);
        QVERIFY(instance.isListening());
        struct stat info {
        };
        QCOMPARE(::lstat(name.constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_uid, ::getuid());
        QCOMPARE(info.st_mode & 077, mode_t(0));
        connectInstance(instance, *started.window);
        const QByteArray before = folder.bytes();
        auto again = startProgram(folder.program());
        QVERIFY(waitForEnd(*again, kStartWaitMs));
        QCOMPARE(again->exitCode(), 0);
        QCOMPARE(folder.bytes(), before);
        if (other) {
            // The other copy's socket is its own still, and the copy goes on answering.
            QVERIFY(waitUntilAnswering(native(elsewhere.dataPath()), kStartWaitMs));
            QVERIFY(endBySignal(*other, SIGTERM, kStartWaitMs));
            QCOMPARE(other->exitCode(), 0);
        }
        started.window->close();
        QVERIFY(!QFile::exists(instance.serverName()));
    }

    // An import from the command line holds the data file for a second or two: a window started
    // meanwhile waits for it, and then opens.
    void startWaitsForAnotherProcessToLetGo()
    {
        ProgramFolder folder;
        QProcess holder;
        holder.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), folder.dataPath(),
                                               QStringLiteral("sleep"), QStringLiteral("1")});
        QVERIFY(holder.waitForStarted());
        // Once it holds the file, the lock keeps this process out.
        QTRY_VERIFY([&] {
            DataFile probe;
            return probe.open(folder.dataPath()).status == DataFile::OpenStatus::Locked;
        }());
        SingleInstance instance(native(folder.dataPath()));
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(started.window);
        QCOMPARE(started.exitCode, 0);
        QVERIFY(instance.isListening());
        QVERIFY(holder.waitForFinished(kStartWaitMs));
    }

    void twoCopiesStartedTogetherLeaveOne()
    {
        ProgramFolder folder;
        auto one = startProgram(folder.program());
        auto two = startProgram(folder.program());
        QVERIFY(waitUntilAnswering(native(folder.dataPath()), kStartWaitMs));
        // The one that did not get the file hands over and ends.
        QTRY_VERIFY_WITH_TIMEOUT(one->state() == QProcess::NotRunning ||
                                     two->state() == QProcess::NotRunning,
                                 kStartWaitMs);
        QProcess& ended = one->state() == QProcess::NotRunning ? *one : *two;
        QProcess& running = one->state() == QProcess::NotRunning ? *two : *one;
        QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended.exitCode(), 0);
        QCOMPARE(running.state(), QProcess::Running);
        QVERIFY(endBySignal(running, SIGTERM, kStartWaitMs));
        QCOMPARE(running.exitCode(), 0);
        QVERIFY(folder.placement() != ProgramFolder::zeroPlacement());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
