#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace crvn
{

namespace
{

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaised[] = "ok\n";
// How long a start waits for the running copy to answer once connected: the copy may still be
// building its window before its event loop runs.
constexpr int kAnswerWaitMs = 15000;
constexpr int kConnectWaitMs = 1000;
constexpr int kConnectRetryMs = 10;
// A local socket's path has room for 107 bytes.
constexpr int kLongestSocketPath = 100;
// A request is one short line; a peer that sends more is dropped.
constexpr int kLongestRequest = 64;

bool peerIsThisUser(int descriptor)
{
    struct ucred peer {
    };
    socklen_t length = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::getuid();
}

// The address of the socket at path; false when the path does not fit.
bool socketAddress(const QByteArray& path, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Waits until the descriptor is ready for events or the deadline has passed.
bool waitUntilReady(int descriptor, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// Whether the folder is the user's own: a folder, not a link to one, owned by the user and open
// to no one else. Otherwise says why not.
bool isOwnFolder(const QByteArray& folder, QString* why)
{
    struct stat info {
    };
    const QString shown = QFile::decodeName(folder);
    if (::lstat(folder.constData(), &info) != 0)
        *why = QStringLiteral("the folder %1 cannot be used: %2")
                   .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISDIR(info.st_mode))
        *why = QStringLiteral("%1 is not a folder").arg(shown);
    else if (info.st_uid != ::getuid())
        *why = QStringLiteral("the folder %1 belongs to another user").arg(shown);
    else if ((info.st_mode & 077) != 0)
        *why = QStringLiteral("the folder %1 is open to other users").arg(shown);
    else
        return true;
    return false;
}

// The folder for the socket: $XDG_RUNTIME_DIR when it is the user's own, else the user's own
// folder in the temporary folder, made when missing; within the length a socket's path may have.
// Empty when that folder is not the user's (problem says why).
QByteArray socketFolder(int nameLength, QString* problem)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString ignored;
    if (runtime.startsWith('/') && runtime.size() + 1 + nameLength <= kLongestSocketPath &&
        isOwnFolder(runtime, &ignored))
        return runtime;
    const QByteArray ownName = "/corvane2002-" + QByteArray::number(::getuid());
    QByteArray own = QFile::encodeName(QDir::tempPath()) + ownName;
    if (own.size() + 1 + nameLength > kLongestSocketPath)
        own = "/tmp" + ownName;
    ::mkdir(own.constData(), 0700);
    if (!isOwnFolder(own, problem))
        return {};
    return own;
}

} // namespace

SingleInstance::SingleInstance(const QByteArray& dataPath, QObject* parent)
    : QObject(parent), m_serverName(serverNameFor(canonicalPath(dataPath), &m_problem))
{
}

SingleInstance::~SingleInstance()
{
    stopListening();
}

QByteArray SingleInstance::canonicalPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    return path;
}

QString SingleInstance::serverNameFor(const QByteArray& canonicalDataPath, QString* problem)
{
    const QString name =
        QStringLiteral("corvane2002-%1-%2")
            .arg(::getuid())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(canonicalDataPath, QCryptographicHash::Sha1).toHex()));
    QString why;
    const QByteArray folder = socketFolder(int(name.size()), &why);
    if (problem)
        *problem = why;
    if (folder.isEmpty())
        return {};
    return QFile::decodeName(folder) + QLatin1Char('/') + name;
}

bool SingleInstance::askRunningCopyToRaise()
{
    const QByteArray path = QFile::encodeName(m_serverName);
    sockaddr_un address;
    if (!socketAddress(path, &address))
        return false;
    // Only a socket of this user's own is asked; whatever else stands at the name is no copy.
    struct stat info {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != ::getuid())
        return false;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    // A copy whose queue of waiting starts is full is tried again for a while, never waited on
    // without end.
    const QDeadlineTimer connecting(kConnectWaitMs);
    while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
           0) {
        if ((errno != EAGAIN && errno != EINTR) || connecting.hasExpired())
            return false;
        QThread::msleep(kConnectRetryMs);
    }
    if (!peerIsThisUser(socket.get()))
        return false;
    const QDeadlineTimer writing(kConnectWaitMs);
    const qsizetype requestLength = qsizetype(sizeof kRaiseRequest - 1);
    for (qsizetype sent = 0; sent < requestLength;) {
        if (!waitUntilReady(socket.get(), POLLOUT, writing))
            return false;
        const ssize_t n = ::send(socket.get(), kRaiseRequest + sent,
                                 std::size_t(requestLength - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        sent += qMax<ssize_t>(n, 0);
    }
    QByteArray reply;
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!reply.contains('\n') && reply.size() <= kLongestRequest) {
        if (!waitUntilReady(socket.get(), POLLIN, deadline))
            break;
        char buffer[kLongestRequest];
        const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            break;
        if (n > 0)
            reply.append(buffer, n);
    }
    return reply == kRaised;
}

bool SingleInstance::listen()
{
    if (m_listener >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_serverName);
    sockaddr_un address;
    if (!socketAddress(path, &address))
        return false;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    // Whoever held this name before has ended: the data file's lock, which this copy holds,
    // would have kept a living one from reaching here. The folder is this user's alone, so what
    // stands at the name was left by one of the user's own copies.
    ::unlink(path.constData());
    // Binding makes the socket anew and fails on anything that stands at the name.
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    struct stat info {
    };
    if (::chmod(path.constData(), 0600) != 0 || ::lstat(path.constData(), &info) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0) {
        ::unlink(path.constData());
        return false;
    }
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_listener = socket.release();
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptWaiting);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_listener >= 0;
}

void SingleInstance::stopListening()
{
    while (!m_connections.empty())
        drop(m_connections.begin()->first);
    if (m_listener < 0)
        return;
    delete m_listening;
    m_listening = nullptr;
    ::close(m_listener);
    m_listener = -1;
    // The socket goes with the copy that made it; one that a later copy put in its place stays.
    const QByteArray path = QFile::encodeName(m_serverName);
    struct stat info {
    };
    if (::lstat(path.constData(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlink(path.constData());
}

void SingleInstance::acceptWaiting()
{
    for (;;) {
        const int connection =
            ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (!peerIsThisUser(connection)) {
            ::close(connection);
            continue;
        }
        auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        m_connections[connection] = {notifier, {}};
        connect(notifier, &QSocketNotifier::activated, this,
                [this, connection] { readRequest(connection); });
        readRequest(connection); // the request may have come with the connection
    }
}

void SingleInstance::readRequest(int connection)
{
    const auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return;
    QByteArray& received = it->second.received;
    char buffer[kLongestRequest];
    ssize_t n;
    while ((n = ::recv(connection, buffer, sizeof buffer, 0)) > 0 &&
           received.size() <= kLongestRequest)
        received.append(buffer, n);
    const bool open = n < 0 && (errno == EAGAIN || errno == EINTR);
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        // A line may still come, unless the peer has gone or sends too much.
        if (!open || received.size() > kLongestRequest)
            drop(connection);
        return;
    }
    if (received.left(end + 1) == kRaiseRequest) {
        emit raiseRequested();
        ::send(connection, kRaised, sizeof kRaised - 1, MSG_NOSIGNAL);
    }
    drop(connection);
}

void SingleInstance::drop(int connection)
{
    const auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return;
    // Dropped from its own notifier's signal, so the notifier goes once that has returned.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    m_connections.erase(it);
    ::close(connection);
}

} // namespace crvn

// Its meta-object code lives in this object file, so that a program linking the app library
// without using this class (the fuzz targets) does not carry it.
#include "moc_SingleInstance.cpp"
