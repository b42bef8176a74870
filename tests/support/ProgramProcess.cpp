/*
 * Runs the built program as a separate process for end-to-end tests. ProgramFolder puts a copy of
 * the executable beside a TestDataFile, and startProgram launches it on an offscreen environment.
 * waitUntilAnswering polls the program's single-instance socket until it replies, and waitForEnd
 * or endBySignal take the process down. ScopedEnvironment lets waitUntilAnswering borrow the
 * child's socket-placing variables for a moment, then puts this process's own values back. Every
 * wait polls with QTest::qWait, so this process's event loop keeps running meanwhile.
 */
#include "ProgramProcess.h"

#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

#include <signal.h>

namespace crvn::test
{

QString builtProgram()
{
    return QStringLiteral(CRVN_PROGRAM);
}

ProgramFolder::ProgramFolder()
{
    // The record keeps its default fields, with the rest padded to kPlacementRest spaces, so any
    // write of it by the program shows up as a changed placement().
    WindowPlacementRecord zero;
    zero.rest = QByteArray(field::kPlacementRest, ' ');
    m_data.set(rec::kPlacement, zero);
    // The data file's own folder, so that the program finds it beside itself.
    if (!QFile::copy(builtProgram(), program()))
        qFatal("cannot copy the program");
}

ProgramFolder::ProgramFolder(const QString& copyOf) : m_data(copyOf)
{
    if (!QFile::copy(builtProgram(), program()))
        qFatal("cannot copy the program");
}

QString ProgramFolder::program() const
{
    // The copy sits in the data file's temporary folder, so it is removed together with m_data.
    return QDir(m_data.dir()).filePath(QStringLiteral("Crvnw"));
}

QByteArray ProgramFolder::zeroPlacement()
{
    WindowPlacementRecord zero;
    zero.rest = QByteArray(field::kPlacementRest, ' ');
    // This is the same record the constructor writes, turned into raw bytes so that it compares
    // directly with placement().
    const RawRecord raw = encode(zero);
    return QByteArray(raw.data(), qsizetype(raw.size()));
}

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

std::unique_ptr<QProcess> startProgram(const QString& program,
                                       const QProcessEnvironment& environment,
                                       const QString& workingDirectory)
{
    // Standard output is thrown away and standard error passes through to the test's own. The
    // process is returned even when it failed to start, so callers check its state.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    process->start(program, {});
    return process;
}

bool waitUntilAnswering(const QByteArray& nativeDataPath, int waitMs,
                        const QProcessEnvironment& environment)
{
    // The socket's place follows XDG_RUNTIME_DIR and the temporary folder; look where the
    // program's environment has it.
    ScopedEnvironment place;
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString key = QString::fromLatin1(name);
        place.set(name, environment.contains(key)
                            ? std::optional(QFile::encodeName(environment.value(key)))
                            : std::nullopt);
    }
    // Only this construction runs under the borrowed variables. restore() puts this process's
    // values back before the polling starts.
    SingleInstance instance(nativeDataPath);
    place.restore();

    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        // The ask is retried every 100 ms until the deadline, since the program may not have
        // opened its socket yet.
        if (instance.askRunningCopyToRaise())
            return true;
        QTest::qWait(100);
    }
    return false;
}

ScopedEnvironment::~ScopedEnvironment()
{
    restore();
}

void ScopedEnvironment::set(const char* name, const std::optional<QByteArray>& value)
{
    // Only the first set of a name records its earlier value. After set("TMPDIR", a) and then
    // set("TMPDIR", b), restore still brings back what TMPDIR held before a.
    if (std::none_of(m_saved.begin(), m_saved.end(),
                     [name](const Saved& saved) { return saved.name == name; })) {
        m_saved.push_back(
            {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

void ScopedEnvironment::restore()
{
    // The list is cleared after this loop, so the destructor's later restore() changes nothing.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
        if (saved->value)
            qputenv(saved->name.constData(), *saved->value);
        else
            qunsetenv(saved->name.constData());
    }
    m_saved.clear();
}

bool waitForEnd(QProcess& process, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    // The wait polls every 20 ms with qWait instead of blocking in waitForFinished, so signals and
    // timers in this process still run.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() == QProcess::NotRunning)
        return true;
    // Past the deadline the process is killed and reaped, and false reports that it did not end on
    // its own.
    process.kill();
    process.waitForFinished(scaledMs(5000));
    return false;
}

bool endBySignal(QProcess& process, int signalNumber, int waitMs)
{
    // Nothing is sent to a process that is not running, and this counts as not ending in time.
    if (process.state() == QProcess::NotRunning)
        return false;
    ::kill(static_cast<pid_t>(process.processId()), signalNumber);
    return waitForEnd(process, waitMs);
}

} // namespace crvn::test
