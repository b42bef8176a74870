#pragma once

// Timing a started program from the start of its process to its end, for the benchmarks that run
// a program as a shell would: wall-clock time and the processor time the process used (user and
// system, from wait4), which a loaded machine disturbs far less than the wall clock.
#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace crvn::bench
{

struct Timing {
    double wallMs;
    double cpuMs; // user and system
};

inline double milliseconds(const timeval& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One run of the program, when it ended well and its answer starts as expected.
inline std::optional<Timing> timedRun(const QByteArray& program, const QByteArrayList& arguments,
                                      const QByteArray& expected)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned =
        posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    int status = 0;
    rusage usage{};
    const bool waited = spawned == 0 && wait4(child, &status, 0, &usage) == child;
    const auto ended = std::chrono::steady_clock::now();
    QByteArray answer;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    close(out[0]);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !answer.trimmed().startsWith(expected))
        return std::nullopt;
    return Timing{std::chrono::duration<double, std::milli>(ended - started).count(),
                  milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

inline bool isQuiet()
{
    return loadAverage() <= std::thread::hardware_concurrency() / 2.0;
}

} // namespace crvn::bench
