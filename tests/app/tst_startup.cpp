#include "app/Application.h"
#include "app/ExternalActions.h"
#include "app/MDIForm1.h"
#include "core/Product.h"
#include "store/Journal.h"
#include "support/TestSupport.h"

#include <QAction>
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
        const QString journal = data.path() + QLatin1String(DataFile::kJournalSuffix);
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        } else {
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
        QVERIFY(started.window);
        QVERIFY2(text.contains(told) && text.contains(data.dir()), qPrintable(text));
        started.window.reset();
        QCOMPARE(data.bytes().left(26 * kRecordSize), before.left(26 * kRecordSize));
        QCOMPARE(QFileInfo(journal).exists(), pipe);
    }

    // A named pipe at the data file's path is refused at once, never waited on.
    void namedPipeAsTheDataFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Crvn.cvd"));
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
