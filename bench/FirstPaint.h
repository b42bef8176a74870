#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

#include <unistd.h>

// What a start-up probe reports: the moments it passed on the monotonic clock, and, once its first
// window has been exposed and painted, its peak resident memory and the processor time it used.
namespace crvn::bench
{

inline long long monotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"), or -1.
inline long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// User and system time of this process so far, in microseconds.
inline long long processorMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

// The resident memory of this process, in KiB, or -1: a cheaper look than statusKiB.
inline long residentKiB()
{
    long pages = -1;
    long resident = -1;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = -1;
        std::fclose(statm);
    }
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Collects the moments, each with the processor time used so far and the resident memory, and
// prints them as one line: "name=ns,us,KiB ... hwm=KiB".
class Moments
{
public:
    void mark(const char* name)
    {
        m_line += QByteArray(name) + '=' + QByteArray::number(monotonicNanoseconds()) + ',' +
                  QByteArray::number(processorMicroseconds()) + ',' +
                  QByteArray::number(qlonglong(residentKiB())) + ' ';
    }
    void print()
    {
        mark("painted");
        m_line += "hwm=" + QByteArray::number(qlonglong(statusKiB("VmHWM:")));
        std::printf("%s\n", m_line.constData());
        std::fflush(stdout);
    }

private:
    QByteArray m_line;
};

// Waits on the application for the first window to be exposed. Qt paints a widget window and
// flushes it to the screen while it handles the expose; done runs once that has returned.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> done) : m_done(std::move(done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_seen) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_seen = true;
                QTimer::singleShot(0, this, m_done);
            }
        }
        return false;
    }

private:
    std::function<void()> m_done;
    bool m_seen = false;
};

} // namespace crvn::bench
