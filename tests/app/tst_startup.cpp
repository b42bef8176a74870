/*
 * Runs the application's startUp on prepared data files and checks the result: either a main
 * window with exit code 0, or no window, a nonzero exit code and one modal message.
 * test::closeNextModal is armed before each call that raises a message and captures its text and
 * title. Fixtures come from test::TestDataFile, which writes a data file in its own folder, or
 * from a QTemporaryDir with nothing, a folder or a named pipe at the data file's path. The refusal
 * cases compare the file's bytes and the folder listing before and after the call. Later tests
 * drive toolbar actions and slot buttons of a window from test::openMainWindow, the calculator
 * lookup on the PATH, and its messages.
 */
#include "app/Application.h"
#include "app/ExternalActions.h"
#include "app/MDIForm1.h"
#include "core/Product.h"
#include "store/Journal.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <sys/stat.h>

using namespace crvn;

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void acceptsEitherMagic_data()
    {
        // Each row below runs acceptsEitherMagic once, with its string as the header's magic.
        QTest::addColumn<QString>("magic");
        QTest::newRow("1998") << "CRVN9803";
        QTest::newRow("2000") << "CRVN2000";
    }
    void acceptsEitherMagic()
    {
        QFETCH(QString, magic);
        test::TestDataFile data;
        // Both magics must pass the header check and leave the data file open in the window.
        data.set(rec::kHeader, HeaderRecord{magic});
        StartUp started = startUp(data.path());
        QVERIFY(started.window);
        QCOMPARE(started.exitCode, 0);
        QVERIFY(started.window->dataFile().isOpen());
    }

    void wrongMagicEndsWithTheMessageAndLeavesTheFile()
    {
        test::TestDataFile data;
        // These are the letters of an accepted magic in the other case, so the check must compare
        // case-sensitively.
        data.set(rec::kHeader, HeaderRecord{QStringLiteral("crvn2000")});
        const QByteArray before = data.bytes();
        QString text;
        QString title;
        // The hook must be armed before startUp, because the message box appears inside that call.
        test::closeNextModal(&text, &title);
        StartUp started = startUp(data.path());
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        // A wrong magic gets the same text as a missing file.
        QCOMPARE(text, QStringLiteral("The Data File Is Missing, Please Reinstall The Program!!!"));
        QCOMPARE(title, QStringLiteral("Corvane 2002"));
        // The bytes are unchanged, and the folder, hidden entries included, still holds only the
        // data file, so no journal or other file was created.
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
        // Refusing a missing file must not create it, a journal or anything else in its folder.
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
        // For a path of 15 characters, the text must be at least 18 characters long.
        QVERIFY2(text.contains(path), qPrintable(text));
        QVERIFY(text.size() > path.size() + 2); // carries the system's reason too
    }

    // A data file or folder that others may change, or another user's file, opens no window:
    // the message names the owner, and nothing of the file is read or written.
    void dataFileNotTheUsersOwnShowsWhose_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("fileOfOther");
        QTest::addColumn<QString>("told");
        // Octal modes: 0777 lets every user write the folder, and 0666 lets every user write the
        // file; the third row keeps modes that only the owner can write, so the owner alone must
        // cause the refusal.
        QTest::newRow("folder writable by all")
            << 0777 << 0600 << false << "Other users may change the folder of the data file";
        QTest::newRow("file writable by all")
            << 0700 << 0666 << false << "Other users may change the data file";
        QTest::newRow("file of another user")
            << 0755 << 0644 << true << "The data file belongs to user nobody, not to you";
    }
    void dataFileNotTheUsersOwnShowsWhose()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(bool, fileOfOther);
        QFETCH(QString, told);
        // Only the third row changes the owner, and chown to another uid needs root; the first two
        // rows run as any user.
        if (fileOfOther && ::geteuid() != 0)
            QSKIP("needs a second user (uid 65534, nobody) to own the file: run as root");
        test::TestDataFile data;
        const QByteArray file = QFile::encodeName(data.path());
        if (fileOfOther)
            QCOMPARE(::chown(file.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(file.constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(data.dir()).constData(), mode_t(folderMode)), 0);
        const QByteArray before = data.bytes();
        QString text;
        QString title;
        test::closeNextModal(&text, &title);
        StartUp started = startUp(data.path());
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        // The message must give the folder's path as well as the reason.
        QVERIFY2(text.contains(told) && text.contains(data.dir()), qPrintable(text));
        QCOMPARE(title, kApplicationTitle);
        QCOMPARE(data.bytes(), before);
        QCOMPARE(QDir(data.dir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Crvn.cvd")});
    }

    // Something in the way at the journal's path is told once, left as it is, and the program
    // opens all the same; a journal of another file is set aside unused.
    void journalPathNoticeIsToldAndTheWindowOpens_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("told");
        QTest::newRow("named pipe") << true << "A named pipe stands where";
        QTest::newRow("journal of another file") << false << "was set aside as";
    }
    void journalPathNoticeIsToldAndTheWindowOpens()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, told);
        test::TestDataFile data;
        // The journal lives beside the data file, at its path plus kJournalSuffix.
        const QString journal = data.path() + QLatin1String(DataFile::kJournalSuffix);
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        } else {
            // Its one entry concerns the percent title record; replaying it into this data file
            // would change bytes that the prefix comparison below requires to be unchanged.
            Journal other; // names no file
            other.entries.push_back({rec::kPercentTitle, blankRecord(), blankRecord()});
            QFile f(journal);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(encodeJournal(other));
        }
        const QByteArray before = data.bytes();
        QString text;
        test::closeNextModal(&text);
        StartUp started = startUp(data.path());
        // A notice about the journal path is not a refusal: the window still opens.
        QVERIFY(started.window);
        QVERIFY2(text.contains(told) && text.contains(data.dir()), qPrintable(text));
        // Dropping the window closes it first, so anything written on closing is done before the
        // bytes are compared.
        started.window.reset();
        // Only the leading 26 records are required to be unchanged; bytes past them are not
        // checked.
        QCOMPARE(data.bytes().left(26 * kRecordSize), before.left(26 * kRecordSize));
        // The pipe is left where it stood, while the foreign journal is moved away, so nothing
        // remains at its path.
        QCOMPARE(QFileInfo(journal).exists(), pipe);
    }

    // A named pipe at the data file's path is refused at once, never waited on.
    void namedPipeAsTheDataFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Crvn.cvd"));
        // Opening a FIFO for reading blocks until a writer appears, so startUp has to see what the
        // path is before opening it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString text;
        test::closeNextModal(&text);
        StartUp started = startUp(path);
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        QVERIFY2(text.contains(path) && text.contains(QStringLiteral("named pipe")),
                 qPrintable(text));
    }

    void disclaimerFromTheToolbar()
    {
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QString text;
        QString title;
        test::closeNextModal(&text, &title);
        // The action is found by its object name, not by its text.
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
            // Each run of the fake appends one line to the marker, so counting newlines counts
            // starts.
            script.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\necho noise\n")
                             .arg(marker)
                             .toUtf8());
        }
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // The PATH names only this folder, so the lookup can find nothing but the fake.
        qputenv("PATH", bin.path().toLocal8Bit());

        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QCOMPARE(findCalculator(), fake);
        main->Toolbar1->findChild<QAction*>(QStringLiteral("Calculator"))->trigger();
        // Slot 19 is the calculator's slot, so the toolbar action and this button together must
        // start it twice.
        QTest::mouseClick(main->slotButton(19), Qt::LeftButton);
        auto lines = [&] {
            QFile f(marker);
            return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
        };
        // The process runs on its own, so the count is polled until it reaches 2 or times out.
        QTRY_COMPARE(lines(), 2);
        // The calculator is an outside program: no tool window is made for it.
        QVERIFY(!main->toolWindow(Tool::Calculator));

        // Without a calculator the user is told which programs were looked for.
        qputenv("PATH", QTemporaryDir().path().toLocal8Bit());
        // The QTemporaryDir is destroyed at the end of the statement above, so the PATH names a
        // folder that no longer exists and the lookup finds nothing.
        QVERIFY(findCalculator().isEmpty());
        QString text;
        QString title;
        test::closeNextModal(&text, &title);
        QTest::mouseClick(main->slotButton(19), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Corvane 2002"));
        for (const QString& program : calculatorCandidates())
            QVERIFY2(text.contains(program), qPrintable(text));
        // The pause gives a wrongly started process time to write; the count must still be 2.
        QTest::qWait(50);
        QCOMPARE(lines(), 2);
        qputenv("PATH", oldPath);
    }

    // Only the absolute folders of the PATH are searched, in order, and only for a file that may
    // be run: an empty or relative entry would start a program from the current folder.
    void calculatorIsLookedUpInTheAbsoluteFoldersOfThePath_data()
    {
        QTest::addColumn<QStringList>("path"); // "@" stands for the test's folder
        QTest::addColumn<QString>("found");    // relative to the test's folder; empty: none
        QTest::newRow("absolute folder") << QStringList{"@/a"} << "a/xcalc";
        QTest::newRow("empty entry") << QStringList{"", "/nonexistent"} << "";
        QTest::newRow("relative entry") << QStringList{"a", "/nonexistent"} << "";
        QTest::newRow("dot entry") << QStringList{".", "/nonexistent"} << "";
        QTest::newRow("relative before absolute") << QStringList{"a", "@/b"} << "b/kcalc";
        QTest::newRow("first folder") << QStringList{"@/a", "@/f"} << "a/xcalc";
        QTest::newRow("first folder, other order") << QStringList{"@/f", "@/a"} << "f/xcalc";
        // Candidates are tried in their own order, and for each one the folders are tried in
        // order: kcalc comes before xcalc in the candidate list, so b/kcalc wins over a/xcalc even
        // though a comes first on the PATH.
        QTest::newRow("candidate before folder") << QStringList{"@/a", "@/b"} << "b/kcalc";
        QTest::newRow("not executable") << QStringList{"@/c"} << "";
        // Here the name xcalc is a folder, not a file, so it must not count as a program.
        QTest::newRow("folder of the name") << QStringList{"@/d"} << "";
        QTest::newRow("candidate order") << QStringList{"@/e"} << "e/gnome-calculator";
    }
    void calculatorIsLookedUpInTheAbsoluteFoldersOfThePath()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, found);
        QTemporaryDir root;
        QDir dir(root.path());
        // Creates the subfolders of name under the root, writes a one-line shell script, then sets
        // the given permissions.
        const auto program = [&](const QString& name, QFile::Permissions permissions) {
            QVERIFY(dir.mkpath(QFileInfo(name).path()));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            QVERIFY(file.setPermissions(permissions));
        };
        const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        program(QStringLiteral("a/xcalc"), runnable);
        program(QStringLiteral("b/kcalc"), runnable);
        program(QStringLiteral("b/xcalc"), runnable);
        program(QStringLiteral("c/xcalc"), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(dir.mkpath(QStringLiteral("d/xcalc")));
        program(QStringLiteral("e/xcalc"), runnable);
        program(QStringLiteral("e/gnome-calculator"), runnable);
        program(QStringLiteral("f/xcalc"), runnable);
        // The relative entries would name the test's folder's own programs.
        program(QStringLiteral("xcalc"), runnable);
        const QString oldDir = QDir::currentPath();
        // With the root as current folder, an entry of "", "." or "a" would resolve to a real
        // program if it were searched, so an empty result shows that such entries are skipped.
        QDir::setCurrent(root.path());
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", path.replaceInStrings(QStringLiteral("@"), root.path())
                            .join(QLatin1Char(':'))
                            .toLocal8Bit());
        const QString calculator = findCalculator();
        // Both are restored before the comparison, so a failed check does not leave them changed
        // for later tests.
        qputenv("PATH", oldPath);
        QDir::setCurrent(oldDir);
        // The expected path is resolved against the root; an empty found means no program may be
        // found.
        QCOMPARE(calculator, found.isEmpty() ? QString() : dir.filePath(found));
    }

    void calculatorMessages_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("message");
        // A started calculator gives an empty message: nothing to show.
        QTest::newRow("started") << int(CalculatorStart::Started) << "/usr/bin/xcalc"
                                 << "";
        QTest::newRow("none installed")
            << int(CalculatorStart::NotInstalled) << ""
            << "No calculator program is installed. Looked on the PATH for: gnome-calculator, "
               "kcalc, galculator, qalculate-gtk, qalculate-qt, mate-calc, xcalc.";
        QTest::newRow("not started")
            << int(CalculatorStart::NotStarted) << "/usr/bin/xcalc"
            << "The calculator program /usr/bin/xcalc could not be started.";
    }
    void calculatorMessages()
    {
        QFETCH(int, outcome);
        QFETCH(QString, program);
        QFETCH(QString, message);
        // The outcome travels through the data table as int and is cast back to the enum here.
        QCOMPARE(calculatorStartMessage({CalculatorStart::Outcome(outcome), program}), message);
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
