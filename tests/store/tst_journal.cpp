// The rollback journal as a hostile neighbour or a broken disk meets it: whatever stands at its
// path (a link, a named pipe, a folder, another user's file, a journal of another file or of a
// file since restored, a torn one) is never written through, never applied to a file it does not
// fit and never waited on; a save whose journal cannot be made writes nothing; an undo that fails
// keeps its journal; a save holds readers of other processes off until it is whole.

#include "store/DataFile.h"
#include "store/Journal.h"
#include "store/WriteHook.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crvn;

namespace
{

constexpr uid_t kOtherUser = 65534; // nobody

enum class Plant {
    LinkToDataFile,
    LinkToOtherFile,
    DanglingLink,
    NamedPipe,
    Folder,
    OwnFile,
    OtherUsersJournal,
    JournalOfAnotherFile,
    JournalBeforeRestore,
    EarlierVersion,
    HeaderInJournal,
    LengthsDoNotFit,
    Torn,
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString journalOf(const test::TestDataFile& data)
{
    return data.path() + QLatin1String(DataFile::kJournalSuffix);
}

QString setAsideOf(const test::TestDataFile& data)
{
    return journalOf(data) + QLatin1String(DataFile::kSetAsideSuffix);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

RawRecord unitBytes(const QString& name)
{
    return encode(UnitRecord{{}, name, QStringLiteral("1")});
}

// The percentage table's records as one save would write them.
RecordChanges percentageSave(const QString& tag)
{
    RecordChanges changes;
    changes.put(rec::kPercentTitle, UnitRecord{{}, tag + QStringLiteral(" title"), {}});
    for (int row = 0; row < 24; ++row)
        changes.put(rec::kPercentFirstRow + row,
                    UnitRecord{{}, QStringLiteral("%1 %2").arg(tag).arg(row), QStringLiteral("1")});
    return changes;
}

// A whole journal of a save of the percentage title that wrote "new" over "old".
Journal titleJournal(const QString& dataPath)
{
    Journal journal = test::journalFor(dataPath);
    journal.entries.push_back(
        {rec::kPercentTitle, unitBytes(QStringLiteral("old")), unitBytes(QStringLiteral("new"))});
    return journal;
}

// Puts the thing at the data file's journal path; the other file, when there is one, is otherPath.
// Returns false when it cannot be made here (another user's file needs root).
bool plant(Plant what, test::TestDataFile& data, const QString& otherPath)
{
    const QByteArray journalPath = native(journalOf(data));
    switch (what) {
    case Plant::LinkToDataFile:
        return ::symlink(native(data.path()).constData(), journalPath.constData()) == 0;
    case Plant::LinkToOtherFile:
        return ::symlink(native(otherPath).constData(), journalPath.constData()) == 0;
    case Plant::DanglingLink:
        return ::symlink(native(otherPath + QStringLiteral(".none")).constData(),
                         journalPath.constData()) == 0;
    case Plant::NamedPipe:
        return ::mkfifo(journalPath.constData(), 0600) == 0;
    case Plant::Folder:
        return ::mkdir(journalPath.constData(), 0700) == 0;
    case Plant::OwnFile:
        return writeFile(journalOf(data), "notes");
    case Plant::OtherUsersJournal:
        data.setRecord(rec::kPercentTitle, unitBytes(QStringLiteral("new")));
        return ::geteuid() == 0 &&
               writeFile(journalOf(data), encodeJournal(titleJournal(data.path()))) &&
               ::chown(journalPath.constData(), kOtherUser, kOtherUser) == 0;
    case Plant::JournalOfAnotherFile: {
        data.setRecord(rec::kPercentTitle, unitBytes(QStringLiteral("new")));
        return writeFile(journalOf(data), encodeJournal(titleJournal(otherPath)));
    }
    case Plant::JournalBeforeRestore:
        // The save was cut off after its record; then a backup was copied over the file.
        data.setRecord(rec::kPercentTitle, unitBytes(QStringLiteral("new")));
        if (!writeFile(journalOf(data), encodeJournal(titleJournal(data.path()))))
            return false;
        data.setRecord(rec::kPercentTitle, unitBytes(QStringLiteral("backup")));
        return true;
    case Plant::EarlierVersion: {
        QByteArray bytes("CRVNJRNL\x01\x00\x00\x00", 12);
        bytes.append(QByteArray(100, '\0'));
        return writeFile(journalOf(data), bytes);
    }
    case Plant::HeaderInJournal: {
        // Fits the file in every other way, but puts back a header that no save ever wrote.
        Journal journal = test::journalFor(data.path());
        RawRecord header{};
        const QByteArray now = data.record(rec::kHeader);
        std::copy_n(now.constData(), kRecordSize, header.begin());
        journal.entries.push_back({rec::kHeader, blankRecord(), header});
        return writeFile(journalOf(data), encodeJournal(journal));
    }
    case Plant::LengthsDoNotFit: {
        // Names the file, but a length it never had: putting it back would cut the file short.
        Journal journal = test::journalFor(data.path());
        journal.sizeBefore = kRecordSize;
        journal.sizeAfter = 0;
        return writeFile(journalOf(data), encodeJournal(journal));
    }
    case Plant::Torn: {
        data.setRecord(rec::kPercentTitle, unitBytes(QStringLiteral("new")));
        const QByteArray whole = encodeJournal(titleJournal(data.path()));
        return writeFile(journalOf(data), whole.left(whole.size() - 5));
    }
    }
    return false;
}

// What is left at the journal's path: the link's target, the type, the bytes.
QByteArray standing(const QString& path)
{
    struct stat info {
    };
    if (::lstat(native(path).constData(), &info) != 0)
        return "nothing";
    if (S_ISLNK(info.st_mode))
        return "link to " + QFile::encodeName(QFile::symLinkTarget(path));
    if (S_ISFIFO(info.st_mode))
        return "pipe";
    if (S_ISDIR(info.st_mode))
        return "folder";
    return "file " + QByteArray::number(info.st_uid) + ' ' + readFile(path).toHex();
}

void addPlantRows()
{
    QTest::addColumn<int>("what");
    // What opening does with it: 'k' leaves it where it is and says so, 'a' sets it aside and
    // says so, 'r' removes it without a word.
    QTest::addColumn<char>("opening");
    QTest::newRow("link to the data file") << int(Plant::LinkToDataFile) << 'k';
    QTest::newRow("link to another file") << int(Plant::LinkToOtherFile) << 'k';
    QTest::newRow("dangling link") << int(Plant::DanglingLink) << 'k';
    QTest::newRow("named pipe") << int(Plant::NamedPipe) << 'k';
    QTest::newRow("folder") << int(Plant::Folder) << 'k';
    QTest::newRow("another user's journal") << int(Plant::OtherUsersJournal) << 'k';
    QTest::newRow("own file, no journal") << int(Plant::OwnFile) << 'a';
    QTest::newRow("journal of another file") << int(Plant::JournalOfAnotherFile) << 'a';
    QTest::newRow("journal older than a restored backup")
        << int(Plant::JournalBeforeRestore) << 'a';
    QTest::newRow("journal of an earlier version") << int(Plant::EarlierVersion) << 'a';
    QTest::newRow("journal that puts back the header") << int(Plant::HeaderInJournal) << 'a';
    QTest::newRow("journal of another length") << int(Plant::LengthsDoNotFit) << 'a';
    QTest::newRow("torn journal") << int(Plant::Torn) << 'r';
}

} // namespace

class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingLeavesTheFileAsItIs_data();
    void openingLeavesTheFileAsItIs();
    void saveWritesNothingPastWhatStandsAtThePath_data();
    void saveWritesNothingPastWhatStandsAtThePath();
    void specialFilesAreRefusedAsTheDataFile_data();
    void specialFilesAreRefusedAsTheDataFile();
    void journalTakesTheDataFilesPermissions_data();
    void journalTakesTheDataFilesPermissions();
    void noSaveWithoutItsJournal();
    void folderThatMayNotBeWrittenIsSaidOnce();
    void failedUndoKeepsItsJournal_data();
    void failedUndoKeepsItsJournal();
    void saveHoldsReadersOff();
    void readerThatHangsDelaysNoSaveForever();

private:
    QString m_other; // another file of the user's, which nothing may touch
    QTemporaryDir m_otherDir;
};

void JournalTest::init()
{
    m_other = QDir(m_otherDir.path()).filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(m_other, "the user's notes\n"));
}

void JournalTest::cleanup()
{
    writehook::set({});
}

void JournalTest::openingLeavesTheFileAsItIs_data()
{
    addPlantRows();
}

// At start-up (the window) and before a command reads (the command line's opening, whose writer
// takes care of the journal first), nothing of a journal that does not fit is put into the file.
void JournalTest::openingLeavesTheFileAsItIs()
{
    QFETCH(int, what);
    QFETCH(char, opening);
    for (const bool reading : {false, true}) {
        test::TestDataFile data;
        if (!plant(Plant(what), data, m_other))
            QSKIP("a file of another user can only be made as root");
        const QByteArray before = data.bytes();
        const QByteArray planted = standing(journalOf(data));

        DataFile file;
        const DataFile::OpenResult opened =
            reading ? file.openNativeForReading(native(data.path())) : file.open(data.path());
        QCOMPARE(opened.status, DataFile::OpenStatus::Ok);
        file.close();
        QCOMPARE(data.bytes(), before);
        QCOMPARE(readFile(m_other), QByteArray("the user's notes\n"));
        switch (opening) {
        case 'k':
            QCOMPARE(standing(journalOf(data)), planted);
            QVERIFY(opened.journalNotice.contains(journalOf(data)));
            break;
        case 'a':
            QCOMPARE(standing(journalOf(data)), QByteArray("nothing"));
            QCOMPARE(standing(setAsideOf(data)), planted);
            QVERIFY2(opened.journalNotice.contains(setAsideOf(data)),
                     qPrintable(opened.journalNotice));
            break;
        default:
            QCOMPARE(standing(journalOf(data)), QByteArray("nothing"));
            QVERIFY(!QFile::exists(setAsideOf(data)));
            QVERIFY(opened.journalNotice.isEmpty());
        }
    }
}

void JournalTest::saveWritesNothingPastWhatStandsAtThePath_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("named"); // how the refusal names it
    QTest::newRow("link to the data file") << int(Plant::LinkToDataFile) << "A symbolic link";
    QTest::newRow("link to another file") << int(Plant::LinkToOtherFile) << "A symbolic link";
    QTest::newRow("dangling link") << int(Plant::DanglingLink) << "A symbolic link";
    QTest::newRow("named pipe") << int(Plant::NamedPipe) << "A named pipe";
    QTest::newRow("folder") << int(Plant::Folder) << "A folder";
    QTest::newRow("own file") << int(Plant::OwnFile) << "A file";
    QTest::newRow("another user's file")
        << int(Plant::OtherUsersJournal) << "A file of another user";
}

// Put there while the program runs: the next save of several records writes nothing, through
// the link or anywhere else, and says what stands where.
void JournalTest::saveWritesNothingPastWhatStandsAtThePath()
{
    QFETCH(int, what);
    QFETCH(QString, named);
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    if (!plant(Plant(what), data, m_other))
        QSKIP("a file of another user can only be made as root");
    const QByteArray before = data.bytes();
    const QByteArray planted = standing(journalOf(data));

    const SaveResult result = file.save(percentageSave(QStringLiteral("A")));
    QCOMPARE(result.status, SaveResult::Status::Failed);
    QVERIFY2(result.reason.startsWith(named) && result.reason.contains(journalOf(data)),
             qPrintable(result.reason));
    file.close();
    QCOMPARE(data.bytes(), before);
    QCOMPARE(standing(journalOf(data)), planted);
    QCOMPARE(readFile(m_other), QByteArray("the user's notes\n"));
}

void JournalTest::specialFilesAreRefusedAsTheDataFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to a device") << "device";
    QTest::newRow("folder") << "folder";
}

// Never waited on: a named pipe at the data file's path is refused at once, as a device is.
void JournalTest::specialFilesAreRefusedAsTheDataFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QByteArray path = native(QDir(dir.path()).filePath(QStringLiteral("Crvn.cvd")));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
    else
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
    for (const bool reading : {false, true}) {
        DataFile file;
        const DataFile::OpenResult opened =
            reading ? file.openNativeForReading(path) : file.openNative(path);
        QCOMPARE(opened.status, DataFile::OpenStatus::OpenFailed);
        QVERIFY(!opened.errorText.isEmpty());
    }
}

void JournalTest::journalTakesTheDataFilesPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0660") << 0660;
}

// Seen in the middle of the save, when it stands on disk: no wider than the data file, and never
// wider than the user's mask allows either.
void JournalTest::journalTakesTheDataFilesPermissions()
{
    QFETCH(int, mode);
    const mode_t mask = ::umask(0);
    const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
    test::TestDataFile data;
    QCOMPARE(::chmod(native(data.path()).constData(), mode_t(mode)), 0);
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    int seen = -1;
    writehook::set([&](writehook::Write what) {
        struct stat info {
        };
        if (what == writehook::Write::Record && seen < 0 &&
            ::lstat(native(journalOf(data)).constData(), &info) == 0 && S_ISREG(info.st_mode))
            seen = int(info.st_mode & 07777);
        return 0;
    });
    QCOMPARE(file.save(percentageSave(QStringLiteral("A"))).status, SaveResult::Status::Saved);
    QCOMPARE(seen, mode);
    QVERIFY(!QFile::exists(journalOf(data)));
}

// A journal that cannot be written (a full disk, a broken one) stops the save before any record.
void JournalTest::noSaveWithoutItsJournal()
{
    for (const int error : {ENOSPC, EIO, EROFS}) {
        test::TestDataFile data;
        const QByteArray before = data.bytes();
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        writehook::set([error](writehook::Write what) {
            return what == writehook::Write::Journal ? error : 0;
        });
        const SaveResult result = file.save(percentageSave(QStringLiteral("A")));
        QCOMPARE(result.status, SaveResult::Status::Failed);
        QVERIFY2(result.reason.contains(journalOf(data)) &&
                     result.reason.contains(qt_error_string(error)),
                 qPrintable(result.reason));
        QCOMPARE(data.bytes(), before);
        QVERIFY(!QFile::exists(journalOf(data)));
        // A single record needs no journal.
        RecordChanges one;
        one.put(rec::kPersonalClock, ClockRecord{QStringLiteral("Ann"), {}, {}});
        QCOMPARE(file.save(one).status, SaveResult::Status::Saved);
    }
}

// The one exception: a folder that may not be written while the file may. The save goes ahead,
// and the first such save of the session says that it was not protected.
void JournalTest::folderThatMayNotBeWrittenIsSaidOnce()
{
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    writehook::set(
        [](writehook::Write what) { return what == writehook::Write::Journal ? EACCES : 0; });
    SaveResult result = file.save(percentageSave(QStringLiteral("A")));
    QCOMPARE(result.status, SaveResult::Status::Saved);
    QVERIFY(result.unprotected);
    result = file.save(percentageSave(QStringLiteral("B")));
    QCOMPARE(result.status, SaveResult::Status::Saved);
    QVERIFY(!result.unprotected);
    QVERIFY(data.record(rec::kPercentTitle).contains("B title"));
}

void JournalTest::failedUndoKeepsItsJournal_data()
{
    QTest::addColumn<bool>("byNextStart"); // or by the next save of the same run
    QTest::newRow("next start") << true;
    QTest::newRow("next save") << false;
}

// The disk refuses the 10th record and then every write of the undo (an immutable file, a dying
// disk): the save says that the file may hold part of it, and the journal stays to finish the
// undo, at the next start or before the next save.
void JournalTest::failedUndoKeepsItsJournal()
{
    QFETCH(bool, byNextStart);
    test::TestDataFile data;
    const QByteArray before = data.bytes();
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    writehook::set([written = 0](writehook::Write what) mutable {
        return what == writehook::Write::Record && ++written >= 10 ? EIO : 0;
    });
    const SaveResult result = file.save(percentageSave(QStringLiteral("A")));
    QCOMPARE(result.status, SaveResult::Status::Partial);
    QVERIFY(result.journalKept);
    QCOMPARE(result.reason, qt_error_string(EIO));
    QCOMPARE(result.undoReason, qt_error_string(EIO));
    QVERIFY(data.record(rec::kPercentTitle).contains("A title")); // part of the save is there
    QVERIFY(QFile::exists(journalOf(data)));
    writehook::set({});

    if (byNextStart) {
        file.close();
        QVERIFY(QFile::exists(journalOf(data)));
        DataFile next;
        const DataFile::OpenResult opened = next.open(data.path());
        QCOMPARE(opened.status, DataFile::OpenStatus::Ok);
        QVERIFY(opened.journalNotice.isEmpty());
        next.close();
        QCOMPARE(data.bytes(), before);
    } else {
        QCOMPARE(file.save(percentageSave(QStringLiteral("B"))).status, SaveResult::Status::Saved);
        file.close();
        const QList<int> changed = test::changedRecords(before, data.bytes());
        QCOMPARE(changed.size(), 25);
        QVERIFY(data.record(rec::kPercentFirstRow + 23).contains("B 23"));
    }
    QVERIFY(!QFile::exists(journalOf(data)));
}

// In the middle of a save, another process can take no read lock on the file; before and after,
// it can.
void JournalTest::saveHoldsReadersOff()
{
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const int reader = ::open(native(data.path()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    const auto canRead = [reader] {
        struct flock lock {
        };
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(reader, F_OFD_SETLK, &lock) != 0)
            return false;
        lock.l_type = F_UNLCK;
        ::fcntl(reader, F_OFD_SETLK, &lock);
        return true;
    };
    QVERIFY(canRead());
    int blocked = 0;
    int writes = 0;
    writehook::set([&](writehook::Write what) {
        if (what == writehook::Write::Record) {
            ++writes;
            blocked += !canRead();
        }
        return 0;
    });
    QCOMPARE(file.save(percentageSave(QStringLiteral("A"))).status, SaveResult::Status::Saved);
    QCOMPARE(writes, 25);
    QCOMPARE(blocked, 25);
    QVERIFY(canRead());
}

// A reader that never lets go (a hostile neighbour with read access) does not hang the program:
// the save waits a few seconds, then writes nothing and says why.
void JournalTest::readerThatHangsDelaysNoSaveForever()
{
    test::TestDataFile data;
    const QByteArray before = data.bytes();
    DataFile reader;
    QCOMPARE(reader.openNativeForReading(native(data.path())).status, DataFile::OpenStatus::Ok);
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    {
        const DataFile::ReadScope holding(reader);
        QVERIFY(holding.isHeld());
        const SaveResult result = file.save(percentageSave(QStringLiteral("A")));
        QCOMPARE(result.status, SaveResult::Status::Failed);
        QVERIFY(result.reason.contains(QStringLiteral("reading")));
        QCOMPARE(data.bytes(), before);
    }
    QCOMPARE(file.save(percentageSave(QStringLiteral("A"))).status, SaveResult::Status::Saved);
}

QTEST_GUILESS_MAIN(JournalTest)
#include "tst_journal.moc"
