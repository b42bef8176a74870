#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <climits>
#include <cstdlib>

#include <sys/socket.h>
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
constexpr int kRetryPauseMs = 100;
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

QString socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

} // namespace

SingleInstance::SingleInstance(const QByteArray& dataPath, QObject* parent)
    : QObject(parent), m_serverName(serverNameFor(canonicalPath(dataPath)))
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

QString SingleInstance::serverNameFor(const QByteArray& canonicalDataPath)
{
    const QString name =
        QStringLiteral("corvane2002-%1-%2")
            .arg(::getuid())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(canonicalDataPath, QCryptographicHash::Sha1).toHex()));
    QString folder = socketFolder();
    if (QFile::encodeName(folder).size() + 1 + name.size() > kLongestSocketPath)
        folder = QStringLiteral("/tmp");
    return folder + QLatin1Char('/') + name;
}

bool SingleInstance::askRunningCopyToRaise()
{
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

bool SingleInstance::handOverWithin(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (true) {
        if (askRunningCopyToRaise())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryPauseMs);
    }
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
