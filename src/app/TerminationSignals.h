#pragma once

#include <QObject>

class QSocketNotifier;

namespace crvn
{

// Turns SIGTERM and SIGHUP (a logout, a plain `kill`) into a signal on the event loop, so that
// the program can end in order, without a question, instead of dying unseen. The handler
// itself only writes one byte into a socket pair; the event loop reads it. One object at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the default handling back.
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received();

private:
    void drain();

    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace crvn
