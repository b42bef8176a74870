#pragma once

#include "support/Harness.h"
#include "support/TestDataFile.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The built program run as a process of its own, as a user starts it.
namespace crvn::test
{

// The built program's executable.
QString builtProgram();

// A copy of the built program beside a test data file whose placement record is all zeros, so
// that a close that writes it is seen: the window then stands at the screen's top left corner at
// its least size.
class ProgramFolder
{
public:
    ProgramFolder();
    // The program beside a copy of the given data file (the shipped one, say), kept as it is.
    explicit ProgramFolder(const QString& copyOf);

    QString program() const;
    QString dataPath() const { return m_data.path(); }
    QString dir() const { return m_data.dir(); }
    QByteArray bytes() const { return m_data.bytes(); }
    QByteArray placement() const { return m_data.record(rec::kPlacement); }
    TestDataFile& data() { return m_data; }
    static QByteArray zeroPlacement();

private:
    TestDataFile m_data;
};

// The environment a started program gets: the test's own, on the offscreen platform.
QProcessEnvironment programEnvironment();

std::unique_ptr<QProcess>
startProgram(const QString& program, const QProcessEnvironment& environment = programEnvironment(),
             const QString& workingDirectory = {});

// Asks the copy running on the data file at this native path to come to the front, again and
// again until one answers or the time is up; an answer means its event loop runs. The socket is
// looked for where the given environment's copy would make it.
bool waitUntilAnswering(const QByteArray& nativeDataPath, int waitMs,
                        const QProcessEnvironment& environment = programEnvironment());

// Sets or unsets variables of this process's environment, and puts back what they were at the
// end of its life (or at restore).
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();
    void set(const char* name, const std::optional<QByteArray>& value);
    void restore();

private:
    struct Saved {
        QByteArray name;
        std::optional<QByteArray> value;
    };
    std::vector<Saved> m_saved;
};

// Waits for the process to end (without blocking this process's event loop); kills it when it
// does not end in time. True when it ended by itself.
bool waitForEnd(QProcess& process, int waitMs);

// Sends a signal and waits for the end; true when it ended in time.
bool endBySignal(QProcess& process, int signalNumber, int waitMs);

// How long a started program may take to get going: a minute on a quiet machine, scaled.
inline const int kStartWaitMs = scaledMs(60000);

} // namespace crvn::test
