#pragma once

#include <QByteArray>

#include <csignal>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another user of the machine, for the tests of what a hostile neighbour can do. Where the tests
// run as root they become this user for real; elsewhere the rows that need one are skipped.
namespace crvn::test
{

constexpr uid_t kOtherUser = 65534; // nobody
constexpr gid_t kOtherGroup = 65534;

// A child process that holds a named pipe open as another user would: it opens it (reading and
// writing, so that the open itself never waits), takes on the other user's identity when the test
// runs as root, and sleeps until it is ended.
class PipeHolder
{
public:
    explicit PipeHolder(const QByteArray& path) : m_pid(::fork())
    {
        if (m_pid == 0) {
            if (::open(path.constData(), O_RDWR) < 0)
                ::_exit(1);
            if (::geteuid() == 0 && (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0))
                ::_exit(1);
            for (;;)
                ::pause();
        }
    }
    ~PipeHolder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PipeHolder(const PipeHolder&) = delete;
    PipeHolder& operator=(const PipeHolder&) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace crvn::test
