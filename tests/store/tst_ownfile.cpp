// The data file is the user's own, checked at every opening: a file or folder of another user,
// one that others may change, or a folder reached through a link is neither read nor written,
// and the message names its owner; a lock another user holds on a file they may read is named
// as theirs; a save that was reported done stays done even when its journal cannot be removed.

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
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace crvn;

namespace
{

constexpr uid_t kOtherUser = 65534; // nobody
constexpr gid_t kOtherGroup = 65534;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString journalOf(const QString& dataPath)
{
    return dataPath + QLatin1String(DataFile::kJournalSuffix);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RawRecord unitBytes(const QString& name)
{
    return encode(UnitRecord{{}, name, QStringLiteral("1")});
}

RecordChanges percentageSave(const QString& tag)
{
    RecordChanges changes;
    changes.put(rec::kPercentTitle, UnitRecord{{}, tag + QStringLiteral(" title"), {}});
    for (int row = 0; row < 24; ++row)
        changes.put(rec::kPercentFirstRow + row,
                    UnitRecord{{}, QStringLiteral("%1 %2").arg(tag).arg(row), QStringLiteral("1")});
    return changes;
}

QString ownName()
{
    const passwd* account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

QString otherName()
{
    const passwd* account = ::getpwuid(kOtherUser);
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

// A process of another user (nobody) that opens the file to read and holds a lock on it until it
// is ended: a shared flock, or a read lock of its open file description.
class OtherUsersLock
{
public:
    OtherUsersLock(const QString& path, bool flockLock)
    {
        const QByteArray file = native(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            char answer = 'n';
            // Opened first: the test's own folders need not be open to the other user.
            const int fd = ::open(file.constData(), O_RDONLY);
            if (::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 &&
                ::setuid(kOtherUser) == 0) {
                struct flock lock {
                };
                lock.l_type = F_RDLCK;
                lock.l_whence = SEEK_SET;
                if (fd >= 0 && (flockLock ? ::flock(fd, LOCK_SH | LOCK_NB)
                                          : ::fcntl(fd, F_OFD_SETLK, &lock)) == 0)
                    answer = 'y';
            }
            (void)!::write(ready[1], &answer, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        if (m_pid > 0 && ::read(ready[0], &answer, 1) == 1)
            m_holding = answer == 'y';
        ::close(ready[0]);
    }
    ~OtherUsersLock()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    OtherUsersLock(const OtherUsersLock&) = delete;
    OtherUsersLock& operator=(const OtherUsersLock&) = delete;

    bool isHolding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    bool m_holding = false;
};

} // namespace

class OwnFileTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { writehook::set({}); }
    void foreignFileOrFolderIsNeitherReadNorWritten_data();
    void foreignFileOrFolderIsNeitherReadNorWritten();
    void lockOfAnotherUserIsNamed_data();
    void lockOfAnotherUserIsNamed();
    void reportedSaveStays_data();
    void reportedSaveStays();
};

void OwnFileTest::foreignFileOrFolderIsNeitherReadNorWritten_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOfOther");
    QTest::addColumn<bool>("sharedGroup"); // the folder and the file in a group not the user's
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("fileOfOther");
    QTest::addColumn<bool>("throughLink"); // the folder is reached through a link to it
    QTest::addColumn<QString>("told");     // empty: it opens
    QTest::addColumn<bool>("needsRoot");

    const QString folderOpen = QStringLiteral("Other users may change the folder");
    const QString fileOpen = QStringLiteral("Other users may change the data file");
    QTest::newRow("own file, own folder")
        << 0700 << false << false << 0600 << false << false << QString() << false;
    QTest::newRow("own file readable by all, folder too")
        << 0755 << false << false << 0644 << false << false << QString() << false;
    QTest::newRow("own file, group-writable in the user's own group")
        << 0770 << false << false << 0660 << false << false << QString() << false;
    QTest::newRow("folder writable by all")
        << 0777 << false << false << 0600 << false << false << folderOpen << false;
    QTest::newRow("shared sticky folder")
        << 01777 << false << false << 0600 << false << false << folderOpen << false;
    QTest::newRow("folder writable by a shared group")
        << 0770 << false << true << 0600 << false << false << folderOpen << true;
    QTest::newRow("file writable by all")
        << 0700 << false << false << 0666 << false << false << fileOpen << false;
    QTest::newRow("file writable by a shared group")
        << 0750 << false << true << 0660 << false << false << fileOpen << true;
    QTest::newRow("folder through a link") << 0700 << false << false << 0600 << false << true
                                           << QStringLiteral("is a symbolic link") << false;
    QTest::newRow("folder of another user")
        << 0755 << true << false << 0644 << false << false
        << QStringLiteral("The folder of the data file belongs to user %1").arg(otherName())
        << true;
    QTest::newRow("file of another user")
        << 0755 << false << false << 0644 << true << false
        << QStringLiteral("The data file belongs to user %1").arg(otherName()) << true;
    QTest::newRow("file of another user, writable by all")
        << 0755 << false << false << 0666 << true << false
        << QStringLiteral("The data file belongs to user %1").arg(otherName()) << true;
}

// Nothing of a file that fails the check is read or written, whichever opening asks: not even a
// journal that a plain opening would put back. The message names the owner and what to do.
void OwnFileTest::foreignFileOrFolderIsNeitherReadNorWritten()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderOfOther);
    QFETCH(bool, sharedGroup);
    QFETCH(int, fileMode);
    QFETCH(bool, fileOfOther);
    QFETCH(bool, throughLink);
    QFETCH(QString, told);
    QFETCH(bool, needsRoot);
    if (needsRoot && ::geteuid() != 0)
        QSKIP("needs a second user (uid 65534) to own the file or folder: run as root");

    test::TestDataFile data;
    // A save cut off after its first record: any opening that reads the journal puts it back.
    data.setRecord(rec::kPercentTitle, unitBytes(QStringLiteral("new")));
    Journal journal = test::journalFor(data.path());
    journal.entries.push_back(
        {rec::kPercentTitle, unitBytes(QStringLiteral("old")), unitBytes(QStringLiteral("new"))});
    {
        QFile f(journalOf(data.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(encodeJournal(journal)) > 0);
    }
    const QByteArray folder = native(data.dir());
    const QByteArray file = native(data.path());
    const gid_t groupId = sharedGroup ? kOtherGroup : ::getegid();
    QCOMPARE(::chown(file.constData(), fileOfOther ? kOtherUser : ::geteuid(), groupId), 0);
    QCOMPARE(::chown(folder.constData(), folderOfOther ? kOtherUser : ::geteuid(), groupId), 0);
    QCOMPARE(::chmod(file.constData(), mode_t(fileMode)), 0);
    QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);
    const auto giveBack = qScopeGuard([&] {
        (void)!::chown(folder.constData(), ::geteuid(), ::getegid());
        ::chmod(folder.constData(), 0700);
    });
    QTemporaryDir linkFolder;
    QString path = data.path();
    if (throughLink) {
        const QString link = QDir(linkFolder.path()).filePath(QStringLiteral("data"));
        QCOMPARE(::symlink(folder.constData(), native(link).constData()), 0);
        path = QDir(link).filePath(QStringLiteral("Crvn.cvd"));
    }
    const QByteArray before = data.bytes();
    const QByteArray journalBefore = readFile(journalOf(data.path()));
    if (sharedGroup && ::getegid() == kOtherGroup)
        QSKIP("the test's own group is the shared one");
    const group* ownGroup = ::getgrgid(::getegid());
    if (!sharedGroup && (fileMode & 020) && (!ownGroup || ownName() != ownGroup->gr_name))
        QSKIP("the test's own group is not a private group named as its user");

    for (const bool reading : {false, true}) {
        DataFile opened;
        const DataFile::OpenResult result =
            reading ? opened.openNativeForReading(native(path)) : opened.openNative(native(path));
        if (told.isEmpty()) {
            QCOMPARE(result.status, DataFile::OpenStatus::Ok);
            QCOMPARE(result.journalNotice, QString());
            break; // the journal was put back
        }
        QCOMPARE(result.status, DataFile::OpenStatus::NotOwn);
        QVERIFY2(result.errorText.contains(told), qPrintable(result.errorText));
        QVERIFY2(result.errorText.contains(QLatin1String("Nothing was read or written")),
                 qPrintable(result.errorText));
        QVERIFY2(result.errorText.contains(ownName()) || result.errorText.contains(otherName()),
                 qPrintable(result.errorText));
        QVERIFY(!opened.isOpen());
        QCOMPARE(data.bytes(), before);
        QCOMPARE(readFile(journalOf(data.path())), journalBefore);
    }
    if (told.isEmpty()) {
        QCOMPARE(data.record(rec::kPercentTitle),
                 QByteArray(unitBytes(QStringLiteral("old")).data(), kRecordSize));
        QVERIFY(!QFile::exists(journalOf(data.path())));
    }
}

void OwnFileTest::lockOfAnotherUserIsNamed_data()
{
    QTest::addColumn<bool>("flockLock");
    QTest::newRow("shared flock") << true;
    QTest::newRow("read lock of an open file description") << false;
}

// Another user who may read the data file (one made before files were 0600) takes a lock on it:
// the opening or the save that it stops names that user, never a running copy of the program.
void OwnFileTest::lockOfAnotherUserIsNamed()
{
    QFETCH(bool, flockLock);
    if (::geteuid() != 0)
        QSKIP("needs a second user (uid 65534) to hold the lock: run as root");
    test::TestDataFile data;
    QCOMPARE(::chmod(native(data.dir()).constData(), 0755), 0);
    QCOMPARE(::chmod(native(data.path()).constData(), 0644), 0);
    const OtherUsersLock other(data.path(), flockLock);
    QVERIFY(other.isHolding());
    const QByteArray before = data.bytes();
    const QString holder = QStringLiteral("user %1").arg(otherName());

    DataFile file;
    const DataFile::OpenResult opened = file.open(data.path());
    if (flockLock) {
        QCOMPARE(opened.status, DataFile::OpenStatus::Locked);
        QCOMPARE(opened.holder, holder);
    } else {
        QCOMPARE(opened.status, DataFile::OpenStatus::Ok);
        const SaveResult saved = file.save(percentageSave(QStringLiteral("A")));
        QCOMPARE(saved.status, SaveResult::Status::Failed);
        QVERIFY2(saved.reason.contains(QLatin1String("is held by ") + holder),
                 qPrintable(saved.reason));
        QVERIFY2(saved.reason.contains(QLatin1String("chmod 600")), qPrintable(saved.reason));
    }
    QCOMPARE(data.bytes(), before);
}

void OwnFileTest::reportedSaveStays_data()
{
    QTest::addColumn<int>("removeError");
    QTest::addColumn<int>("spendError");
    QTest::addColumn<bool>("saved");
    QTest::newRow("removal refused (EIO), journal marked spent") << EIO << 0 << true;
    QTest::newRow("removal refused (EBUSY), journal marked spent") << EBUSY << 0 << true;
    QTest::newRow("removal and mark refused (EIO)") << EIO << EIO << false;
    QTest::newRow("removal refused, mark refused (ENOSPC)") << EROFS << ENOSPC << false;
}

// A save whose journal cannot be removed once its records are on disk: either the journal is
// marked spent and the save reported done, and the next opening keeps every record of it and
// removes the journal without a word; or the save is undone and reported failed, and the next
// opening finds the old records. Never a save reported done and rolled back afterwards.
void OwnFileTest::reportedSaveStays()
{
    QFETCH(int, removeError);
    QFETCH(int, spendError);
    QFETCH(bool, saved);
    test::TestDataFile data;
    const QByteArray before = data.bytes();
    QByteArray after;
    {
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        writehook::set([&](writehook::Write what) {
            if (what == writehook::Write::Remove)
                return removeError;
            return what == writehook::Write::Spend ? spendError : 0;
        });
        const SaveResult result = file.save(percentageSave(QStringLiteral("A")));
        writehook::set({});
        if (saved) {
            QCOMPARE(result.status, SaveResult::Status::Saved);
            QVERIFY(readFile(journalOf(data.path())).startsWith(spentJournalMark().toByteArray()));
        } else {
            QCOMPARE(result.status, SaveResult::Status::Failed);
            QVERIFY2(result.reason.contains(journalOf(data.path())) &&
                         result.reason.contains(qt_error_string(removeError)),
                     qPrintable(result.reason));
            QCOMPARE(data.bytes(), before);
        }
        after = data.bytes();
    }
    // The next command, a reader, and the next start, a writer.
    for (const bool reading : {true, false}) {
        DataFile next;
        const DataFile::OpenResult opened = reading ? next.openNativeForReading(native(data.path()))
                                                    : next.openNative(native(data.path()));
        QCOMPARE(opened.status, DataFile::OpenStatus::Ok);
        QCOMPARE(opened.journalNotice, QString());
        QVERIFY(!QFile::exists(journalOf(data.path())));
        QCOMPARE(data.bytes(), after);
    }
    if (saved) {
        const RawRecord title = encode(UnitRecord{{}, QStringLiteral("A title"), {}});
        QCOMPARE(data.record(rec::kPercentTitle), QByteArray(title.data(), kRecordSize));
    }
}

QTEST_GUILESS_MAIN(OwnFileTest)
#include "tst_ownfile.moc"
