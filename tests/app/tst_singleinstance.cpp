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
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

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
        setUnits(folder.data(), 1, {{"1", "alpha", "1"}, {"1", "beta", "2"}});
        SingleInstance instance(native(folder.dataPath()));
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(started.window);
        MDIForm1& window = *started.window;
        connectInstance(instance, window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bool answeringWhenFreed = true;
        connect(&window, &MDIForm1::closed, this,
                [&] { answeringWhenFreed = instance.isListening(); });

        // A close that the user cancels keeps the program, and it answers later starts again.
        clickSlot(window, 1);
        GeneralConverter* sheet = window.converterSheet();
        QVERIFY(sheet);
        click(sheet->Command1);
        QVERIFY(typeInto(sheet->UnitName[0], QStringLiteral("edited")));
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
        setUnits(folder.data(), 1, {{"1", "alpha", "1"}, {"1", "beta", "2"}});
        SingleInstance instance(native(folder.dataPath()));
        StartUp started = startUp(native(folder.dataPath()), &instance);
        QVERIFY(started.window);
        MDIForm1& window = *started.window;
        connectInstance(instance, window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        clickSlot(window, 1);
        GeneralConverter* sheet = window.converterSheet();
        QVERIFY(sheet);
        click(sheet->Command1);
        QVERIFY(typeInto(sheet->UnitName[0], QStringLiteral("edited")));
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
