#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>

#include <sys/types.h>

class QSocketNotifier;

namespace crvn
{

// One copy of the program per data file and user. The copy that holds the data file listens on a
// local socket whose name comes from the file's canonical path and the user id; a later start on
// the same file asks it to bring its window to the front and ends without touching the file.
//
// The socket lies in $XDG_RUNTIME_DIR when that is set and is the user's own, otherwise in a
// folder of the user's own in the temporary folder ("corvane2002-<uid>", made 0700), never as a
// bare name in a folder that others may write. It is named "corvane2002-<uid>-<SHA-1 of the
// canonical path's bytes, in hex>". Only the same user can connect, and either side drops a peer
// of another user; a start asks only a socket of the user's own, never anything else that stands
// at the name. When that folder is taken by someone else, there is no socket: the copies cannot
// reach each other, and the data file's lock alone keeps a second copy from the file.
//
// The socket is a plain Unix domain socket watched by the event loop, so that starting the
// program loads no networking library.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QByteArray& dataPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The path as the system resolves it (links and "..": gone), or the path itself when it
    // does not resolve (a missing file).
    static QByteArray canonicalPath(const QByteArray& path);
    // The full path of the socket for a data file's canonical path; empty when there is no folder
    // of the user's own to put it in (problem, when given, then says why).
    static QString serverNameFor(const QByteArray& canonicalDataPath, QString* problem = nullptr);
    QString serverName() const { return m_serverName; }
    // Why this copy cannot reach a running one or be reached by a later one; empty when it can.
    QString problem() const { return m_problem; }

    // Asks a running copy on the same data file to bring its window to the front. True when one
    // answered that it did.
    bool askRunningCopyToRaise();

    // Starts answering later starts; a socket left by a copy that died is replaced. Call it once
    // the data file is open: its lock keeps a living holder of the name from being replaced.
    // False when the socket cannot be made (the program runs on without it).
    bool listen();
    bool isListening() const;
    // Stops answering and removes the socket. Call it while still holding the data file: once
    // the file is free, the socket's name may already belong to a new copy.
    void stopListening();

signals:
    void raiseRequested();

private:
    struct Connection {
        QSocketNotifier* notifier = nullptr;
        QByteArray received;
    };
    void acceptWaiting();
    void readRequest(int connection);
    void drop(int connection);

    QString m_problem;
    QString m_serverName;
    int m_listener = -1;
    dev_t m_device = 0; // of the socket this copy made, so that only it is removed
    ino_t m_inode = 0;
    QSocketNotifier* m_listening = nullptr;
    std::map<int, Connection> m_connections;
};

} // namespace crvn
