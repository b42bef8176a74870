#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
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
// A local socket's path has room for 107 bytes.
constexpr int kLongestSocketPath = 100;

bool peerIsThisUser(qintptr descriptor)
{
    struct ucred peer {
    };
    socklen_t length = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) ==
               0 &&
           peer.uid == ::getuid();
}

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
    if (m_serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectWaitMs) || !peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(kConnectWaitMs))
        return false;
    QByteArray reply;
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!reply.contains('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        reply += socket.readAll();
    }
    return reply == kRaised;
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection())
                answer(socket);
        });
    }
    if (m_serverName.isEmpty())
        return false;
    if (m_server->isListening())
        return true;
    // Whoever held this name before has ended: the data file's lock, which this copy holds,
    // would have kept a living one from reaching here.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::stopListening()
{
    if (m_server)
        m_server->close();
}

void SingleInstance::answer(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto readRequest = [this, socket] {
        if (!socket->canReadLine())
            return;
        const QByteArray request = socket->readLine();
        if (request == kRaiseRequest) {
            emit raiseRequested();
            socket->write(kRaised);
            socket->flush();
        }
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequest);
    readRequest(); // the request may have come with the connection
}

} // namespace crvn

// Its meta-object code lives in this object file, so that a program linking the app library
// without using this class (the fuzz targets) does not load Qt Network.
#include "moc_SingleInstance.cpp"
