#include "tests/support/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// Appends what the pipe has; at its end closes it and sets fd to -1, which poll skips.
void ReadInto(int& fd, std::string& text)
{
    char buffer[512];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
        return;
    }
    close(fd);
    fd = -1;
}

// A pipe, or a pseudo-terminal: the test's end first, the child's path or end second.
bool ErrorChannel(ChildProcess::ErrorTo errorTo, int (&ends)[2], std::string& terminal)
{
    if (errorTo == ChildProcess::ErrorTo::Pipe)
        return pipe2(ends, O_CLOEXEC) == 0;
    ends[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ends[1] = -1;
    if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0)
        return false;
    terminal = ptsname(ends[0]);
    return true;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, ErrorTo errorTo)
{
    int output[2];
    int error[2];
    std::string terminal;
    if (pipe2(output, O_CLOEXEC) != 0 || !ErrorChannel(errorTo, error, terminal))
        return;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(terminal.empty() ? error[1] : open(terminal.c_str(), O_RDWR | O_NOCTTY), STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output[1]);
    if (error[1] >= 0)
        close(error[1]);
    m_outputFd = output[0];
    m_errorFd = error[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    for (const int fd : {m_outputFd, m_errorFd}) {
        if (fd >= 0)
            close(fd);
    }
}

template <typename Condition> void ChildProcess::collectUntil(Clock::time_point deadline, Condition done)
{
    while (!done() && (m_outputFd >= 0 || m_errorFd >= 0)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return;
        pollfd fds[] = {{m_outputFd, POLLIN, 0}, {m_errorFd, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0)
            return;
        if (fds[0].revents != 0)
            ReadInto(m_outputFd, m_output);
        if (fds[1].revents != 0)
            ReadInto(m_errorFd, m_error);
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto lineEnd = [this] { return m_output.find('\n', m_linesTaken); };
    collectUntil(Clock::now() + timeout, [&] { return lineEnd() != std::string::npos; });
    const std::size_t end = lineEnd();
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = m_output.substr(m_linesTaken, end - m_linesTaken);
    m_linesTaken = end + 1;
    return line;
}

void ChildProcess::sendSignal(int signal)
{
    if (m_pid > 0)
        kill(m_pid, signal);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    collectUntil(deadline, [] { return false; });
    while (m_pid > 0) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}
