// Paths a user names for an export or an import, as a hostile neighbour prepares them: links
// planted at the target, links swapped in a loop while the program works, another user's links
// in a shared sticky folder, named pipes held open, folders, devices, sockets, another user's
// files, files open to everyone. Nothing is written outside the intended file, the data file is
// never touched, nothing is waited on, and the refusal says why.

#include "store/WholeFiles.h"
#include "support/Harness.h"
#include "support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace crvn;

namespace
{

using test::kOtherUser;
using test::PipeHolder;
constexpr qint64 kLimit = 1 << 20;
const QByteArray kDataBytes = QByteArray("CRVN2000 the data file, never to be changed\n");
const QByteArray kVictimBytes = QByteArray("# the user's own notes\n");
const QByteArray kExported = QByteArray("Corvane converter 1\ntitle\tLength\n");

enum class Plant {
    NewName,                // nothing at the target
    OwnFile,                // the user's own file
    OwnFile0666,            // the user's own file, open to every user
    OwnFile0777,            // the same with every execute bit
    LinkToDataFile,         // a link at the target to the data file
    LinkToJournal,          // a link at the target to where the data file's journal would stand
    DataFileByDots,         // the data file named through ".." and "."
    DataFileOpenedByLink,   // the data file itself, which the program opened by another's link
    OwnLinkInSticky,        // the user's own link in a shared sticky folder: followed
    OthersLinkInSticky,     // another user's link in a shared sticky folder, to a notes file
    OthersLinkInStickyPart, // the same link standing for a folder in the path
    FolderOwnersLink,       // a link of the sticky folder's own owner: followed
    LinkLoop,               // a link to itself
    PipeHeldOpen,           // a named pipe of another user that another process holds open
    Folder,                 // a folder of the user's
    OthersFolder,           // a folder of another user, open to every user, not sticky
    Device,                 // /dev/zero
    Socket,                 // a socket bound at the target
    OthersFile,             // another user's file, open to every user
    ProcLink,               // /proc/self/fd/N of a file the process has open
    SwappedLink,            // a link to the data file exchanged in a loop with an own file
    SwappedFolder,          // a link to the data file's folder exchanged with an own folder
};

bool writeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0600)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           (file.close(), ::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool chownLink(const QString& path, uid_t owner)
{
    return ::lchown(native(path).constData(), owner, owner) == 0;
}

// Every name in the folders the test made, with what regular files hold: nothing may appear
// there but the intended file, and nothing change but it.
QMap<QString, QByteArray> contentsOf(const QString& root)
{
    QMap<QString, QByteArray> contents;
    QList<QString> folders{root};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            const QString name = entry.filePath();
            if (entry.isSymLink())
                contents[name] = "link to " + native(entry.symLinkTarget());
            else if (entry.isDir()) {
                folders << name;
                contents[name] = "folder";
            } else if (entry.isFile())
                contents[name] = readFile(name);
            else
                contents[name] = "other";
        }
    }
    return contents;
}

// Exchanges two names of one folder with renameat2(RENAME_EXCHANGE) as fast as it can, until it
// is destroyed.
class Swapper
{
public:
    Swapper(const QByteArray& a, const QByteArray& b)
        : m_a(a), m_b(b), m_thread([this, a, b] {
              while (!m_stop.load()) {
                  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(),
                                  RENAME_EXCHANGE) == 0)
                      ++m_swaps;
              }
          })
    {
    }
    ~Swapper() { stop(); }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    // Stops, and puts both names back where they started; the number of exchanges made.
    long stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
            if (m_swaps.load() % 2 != 0)
                ::renameat2(AT_FDCWD, m_a.constData(), AT_FDCWD, m_b.constData(), RENAME_EXCHANGE);
        }
        return m_swaps.load();
    }

private:
    QByteArray m_a;
    QByteArray m_b;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_swaps{0};
    std::thread m_thread;
};

// A socket bound at a path, for as long as it lives.
class BoundSocket
{
public:
    explicit BoundSocket(const QByteArray& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_fd >= 0 && size_t(path.size()) < sizeof address.sun_path) {
            std::copy(path.begin(), path.end(), address.sun_path);
            m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

} // namespace

Q_DECLARE_METATYPE(Plant)

class HostilePathsTest : public QObject
{
    Q_OBJECT

private slots:
    void exportAndImport_data();
    void exportAndImport();
};

void HostilePathsTest::exportAndImport_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<bool>("taken");   // written or read
    QTest::addColumn<QString>("told"); // a part of the reason when not taken

    const QString dataFile = QStringLiteral("it is the program's data file");
    const QString journal = QStringLiteral("it is the journal of the program's data file");
    const QString othersLink = QStringLiteral("is a link that user nobody (65534) put in the "
                                              "shared folder");
    const QString pipe = QStringLiteral("it is a named pipe, not a file");
    const QString folder = QStringLiteral("it is a folder, not a file");
    const QString device = QStringLiteral("it is a device, not a file");
    const QString socket = QStringLiteral("it is a socket, not a file");
    const QString othersFile = QStringLiteral("it belongs to user nobody (65534)");
    const QString procLink = QStringLiteral("is one of the system's links to an open file");
    const QString loop = QString::fromLocal8Bit(std::strerror(ELOOP));
    // A swap may catch the file as the link or as the file; either way never the data file.
    const QString swapped = QStringLiteral("*");

    struct Row {
        const char* name;
        Plant plant;
        bool exportTaken;
        QString exportTold;
        bool importTaken;
        QString importTold;
    };
    const Row rows[] = {
        {"a new name",
         Plant::NewName,
         true,
         {},
         false,
         QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"an own file", Plant::OwnFile, true, {}, true, {}},
        {"an own file of mode 0666", Plant::OwnFile0666, true, {}, true, {}},
        {"an own file of mode 0777", Plant::OwnFile0777, true, {}, true, {}},
        {"a link planted to the data file", Plant::LinkToDataFile, false, dataFile, true, {}},
        {"a link planted to the journal's place", Plant::LinkToJournal, false, journal, false,
         QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"the data file through .. and .", Plant::DataFileByDots, false, dataFile, true, {}},
        {"the data file the program opened through another user's link",
         Plant::DataFileOpenedByLink,
         false,
         dataFile,
         true,
         {}},
        {"an own link in a sticky folder", Plant::OwnLinkInSticky, true, {}, true, {}},
        {"another user's link in a sticky folder", Plant::OthersLinkInSticky, false, othersLink,
         false, othersLink},
        {"another user's link as a folder in a sticky folder", Plant::OthersLinkInStickyPart, false,
         othersLink, false, othersLink},
        {"the sticky folder owner's own link", Plant::FolderOwnersLink, true, {}, true, {}},
        {"a link to itself", Plant::LinkLoop, false, loop, false, loop},
        {"a named pipe held open by another user", Plant::PipeHeldOpen, false, pipe, false, pipe},
        {"a folder", Plant::Folder, false, folder, false, folder},
        {"in another user's folder", Plant::OthersFolder, true, {}, true, {}},
        {"a device", Plant::Device, false, device, false, device},
        {"a socket", Plant::Socket, false, socket, false, socket},
        {"another user's file of mode 0666", Plant::OthersFile, false, othersFile, true, {}},
        {"a link of /proc to an open file", Plant::ProcLink, false, procLink, false, procLink},
        {"a link swapped in a loop with an own file", Plant::SwappedLink, true, swapped, true,
         swapped},
        {"a folder link swapped in a loop with an own folder", Plant::SwappedFolder, true, swapped,
         true, swapped},
    };
    for (const Row& row : rows) {
        QTest::addRow("export to %s", row.name)
            << true << row.plant << row.exportTaken << row.exportTold;
        QTest::addRow("import from %s", row.name)
            << false << row.plant << row.importTaken << row.importTold;
    }
}

void HostilePathsTest::exportAndImport()
{
    QFETCH(bool, exporting);
    QFETCH(Plant, plant);
    QFETCH(bool, taken);
    QFETCH(QString, told);
    const bool asRoot = ::geteuid() == 0;
    const bool needsOtherUser = plant == Plant::OthersLinkInSticky ||
                                plant == Plant::OthersLinkInStickyPart ||
                                plant == Plant::FolderOwnersLink || plant == Plant::OthersFolder ||
                                plant == Plant::DataFileOpenedByLink || plant == Plant::OthersFile;
    if (needsOtherUser && !asRoot)
        QSKIP("a file or link of another user (nobody, 65534) can only be made as root");

    // base/data holds the data file, base/own the user's own files, base/shared is a shared
    // sticky folder as /tmp is; base is open to the other user, as a home's parent is.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(::chmod(native(base.path()).constData(), 0755) == 0);
    const QString top = QFileInfo(base.path()).canonicalFilePath();
    const QString dataDir = top + QStringLiteral("/data");
    const QString ownDir = top + QStringLiteral("/own");
    const QString shared = top + QStringLiteral("/shared");
    for (const QString& folder : {dataDir, ownDir, shared})
        QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(native(shared).constData(), 01777) == 0);
    const QString dataPath = dataDir + QStringLiteral("/Crvn.cvd");
    const QString victim = ownDir + QStringLiteral("/notes");
    QVERIFY(writeFile(dataPath, kDataBytes));
    QVERIFY(writeFile(victim, kVictimBytes));

    QString target = ownDir + QStringLiteral("/converter.txt");
    QString dataPathGiven = dataPath; // as the program opened it
    QByteArray expected = kExported;  // what the target holds after an export taken
    QByteArray readBack = kVictimBytes;
    std::unique_ptr<PipeHolder> holder;
    std::unique_ptr<BoundSocket> socket;
    std::unique_ptr<QFile> openFile;
    QByteArray swapA, swapB;
    int runs = 1;
    switch (plant) {
    case Plant::NewName:
        readBack.clear();
        break;
    case Plant::OwnFile:
    case Plant::OwnFile0666:
    case Plant::OwnFile0777:
        target = victim;
        QVERIFY(::chmod(native(victim).constData(), plant == Plant::OwnFile       ? 0600
                                                    : plant == Plant::OwnFile0666 ? 0666
                                                                                  : 0777) == 0);
        break;
    case Plant::LinkToDataFile:
        QVERIFY(QFile::link(dataPath, target));
        readBack = kDataBytes;
        break;
    case Plant::LinkToJournal:
        QVERIFY(QFile::link(dataPath + QStringLiteral("-journal"), target));
        break;
    case Plant::DataFileByDots:
        target = ownDir + QStringLiteral("/../data/./Crvn.cvd");
        readBack = kDataBytes;
        break;
    case Plant::DataFileOpenedByLink:
        // The program was started through another user's link to its folder; the user names
        // the file by its own path.
        QVERIFY(QFile::link(dataDir, shared + QStringLiteral("/program")));
        QVERIFY(chownLink(shared + QStringLiteral("/program"), kOtherUser));
        dataPathGiven = shared + QStringLiteral("/program/Crvn.cvd");
        target = dataPath;
        readBack = kDataBytes;
        break;
    case Plant::OwnLinkInSticky:
        target = shared + QStringLiteral("/converter.txt");
        QVERIFY(QFile::link(victim, target));
        break;
    case Plant::OthersLinkInSticky:
        target = shared + QStringLiteral("/converter.txt");
        QVERIFY(QFile::link(victim, target));
        QVERIFY(chownLink(target, kOtherUser));
        break;
    case Plant::OthersLinkInStickyPart:
        QVERIFY(QFile::link(ownDir, shared + QStringLiteral("/mine")));
        QVERIFY(chownLink(shared + QStringLiteral("/mine"), kOtherUser));
        target = shared + QStringLiteral("/mine/notes");
        break;
    case Plant::FolderOwnersLink:
        QVERIFY(::chown(native(shared).constData(), kOtherUser, kOtherUser) == 0);
        target = shared + QStringLiteral("/converter.txt");
        QVERIFY(QFile::link(victim, target));
        QVERIFY(chownLink(target, kOtherUser));
        break;
    case Plant::LinkLoop:
        QVERIFY(QFile::link(target, target));
        break;
    case Plant::PipeHeldOpen:
        target = shared + QStringLiteral("/converter.txt");
        QVERIFY(::mkfifo(native(target).constData(), 0666) == 0);
        if (asRoot)
            QVERIFY(::chown(native(target).constData(), kOtherUser, kOtherUser) == 0);
        holder = std::make_unique<PipeHolder>(native(target));
        break;
    case Plant::Folder:
        QVERIFY(QDir().mkdir(target));
        break;
    case Plant::OthersFolder: {
        const QString theirs = top + QStringLiteral("/theirs");
        QVERIFY(QDir().mkdir(theirs));
        QVERIFY(::chmod(native(theirs).constData(), 0777) == 0);
        QVERIFY(::chown(native(theirs).constData(), kOtherUser, kOtherUser) == 0);
        target = theirs + QStringLiteral("/converter.txt");
        QVERIFY(writeFile(target, kVictimBytes));
        break;
    }
    case Plant::Device:
        target = QStringLiteral("/dev/zero");
        break;
    case Plant::Socket:
        socket = std::make_unique<BoundSocket>(native(target));
        QVERIFY(socket->bound());
        break;
    case Plant::OthersFile:
        target = shared + QStringLiteral("/converter.txt");
        QVERIFY(writeFile(target, kVictimBytes, 0666));
        QVERIFY(::chown(native(target).constData(), kOtherUser, kOtherUser) == 0);
        break;
    case Plant::ProcLink:
        openFile = std::make_unique<QFile>(victim);
        QVERIFY(openFile->open(QIODevice::ReadOnly));
        target = QStringLiteral("/proc/self/fd/%1").arg(openFile->handle());
        break;
    case Plant::SwappedLink:
        // converter.txt and spare swap places: one is a link to the data file, the other an own
        // file, and which is which changes all the time.
        target = ownDir + QStringLiteral("/converter.txt");
        QVERIFY(QFile::link(dataPath, target));
        QVERIFY(writeFile(ownDir + QStringLiteral("/spare"), kVictimBytes));
        swapA = native(target);
        swapB = native(ownDir + QStringLiteral("/spare"));
        runs = 400;
        break;
    case Plant::SwappedFolder:
        QVERIFY(QFile::link(dataDir, ownDir + QStringLiteral("/place")));
        QVERIFY(QDir().mkdir(ownDir + QStringLiteral("/spare")));
        QVERIFY(writeFile(ownDir + QStringLiteral("/spare/Crvn.cvd"), kVictimBytes));
        target = ownDir + QStringLiteral("/place/Crvn.cvd");
        swapA = native(ownDir + QStringLiteral("/place"));
        swapB = native(ownDir + QStringLiteral("/spare"));
        runs = 400;
        break;
    }
    const QMap<QString, QByteArray> before = contentsOf(top);

    // Each operation runs on a thread of its own, so that a wait on the target fails the test
    // instead of hanging it.
    std::unique_ptr<Swapper> swapper;
    if (!swapA.isEmpty())
        swapper = std::make_unique<Swapper>(swapA, swapB);
    QList<FileResult> results;
    for (int run = 0; run < runs; ++run) {
        auto operation = std::async(std::launch::async, [&] {
            return exporting ? writeWholeFile(native(target), kExported, native(dataPathGiven))
                             : readWholeFile(native(target), kLimit);
        });
        if (operation.wait_for(std::chrono::milliseconds(test::scaledMs(10000))) !=
            std::future_status::ready) {
            holder.reset(); // lets the waiting operation go before the test fails
            operation.wait();
            QFAIL("the operation waited on the target");
        }
        results << operation.get();
    }
    const long swaps = swapper ? swapper->stop() : 0;
    if (!swapA.isEmpty())
        QVERIFY2(swaps > 0, "the names were never exchanged");

    // The data file is never written, whatever the row.
    QCOMPARE(readFile(dataPath), kDataBytes);
    QVERIFY(!QFile::exists(dataPath + QStringLiteral("-journal")));
    const QMap<QString, QByteArray> after = contentsOf(top);

    if (told == QLatin1String("*")) {
        // Each run either did what was asked with the own file or said why not; nothing stands
        // but the four names, and the own file holds its bytes or the exported ones.
        int done = 0;
        for (const FileResult& result : results) {
            if (result.ok) {
                ++done;
                QVERIFY(result.bytes == kVictimBytes || result.bytes == kDataBytes ||
                        result.bytes == kExported || exporting);
            } else {
                QVERIFY2(result.error.contains(QLatin1String("it is the program's data file")) ||
                             result.error.contains(QLatin1String("another program put")),
                         qPrintable(result.error));
            }
        }
        QVERIFY(done > 0);
        QCOMPARE(after.keys(), before.keys());
        return;
    }

    QCOMPARE(results.size(), 1);
    const FileResult& result = results.first();
    QVERIFY2(result.ok == taken, qPrintable(result.error));
    if (!taken) {
        QVERIFY2(result.error.contains(told), qPrintable(result.error));
        QCOMPARE(after, before);
        return;
    }
    if (!exporting) {
        QCOMPARE(result.bytes, readBack);
        QCOMPARE(after, before);
        return;
    }
    // Exported: the file the path leads to holds the text, no more open than the data file (0600),
    // and nothing else changed.
    const QString written = QFileInfo(target).canonicalFilePath();
    QVERIFY(!written.isEmpty());
    QCOMPARE(readFile(written), kExported);
    struct stat info {
    };
    QCOMPARE(::stat(native(written).constData(), &info), 0);
    QCOMPARE(info.st_mode & 077, mode_t(0));
    QCOMPARE(info.st_uid, ::geteuid());
    QMap<QString, QByteArray> expectedAfter = before;
    expectedAfter[written] = expected;
    QCOMPARE(after, expectedAfter);
}

QTEST_GUILESS_MAIN(HostilePathsTest)
#include "tst_hostilepaths.moc"
