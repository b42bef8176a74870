#include "ProgramProcess.h"

#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <signal.h>

namespace crvn::test
{

QString builtProgram()
{
    return QStringLiteral(CRVN_PROGRAM);
}

ProgramFolder::ProgramFolder()
{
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
    return QDir(m_data.dir()).filePath(QStringLiteral("Crvnw"));
}

QByteArray ProgramFolder::zeroPlacement()
{
    WindowPlacementRecord zero;
    zero.rest = QByteArray(field::kPlacementRest, ' ');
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
    // The socket's place follows XDG_RUNTIME_DIR; look where the program's environment has it.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        qputenv("XDG_RUNTIME_DIR",
                QFile::encodeName(environment.value(QStringLiteral("XDG_RUNTIME_DIR"))));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    SingleInstance instance(nativeDataPath);
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (instance.askRunningCopyToRaise())
            return true;
        QTest::qWait(100);
    }
    return false;
}

bool waitForEnd(QProcess& process, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}

bool endBySignal(QProcess& process, int signalNumber, int waitMs)
{
    if (process.state() == QProcess::NotRunning)
        return false;
    ::kill(static_cast<pid_t>(process.processId()), signalNumber);
    return waitForEnd(process, waitMs);
}

} // namespace crvn::test
