#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program run by a test, in the test's environment, with its standard output and
// standard error on pipes and no standard input. Its standard error may be a terminal
// instead, as when a person watches it; the test reads that terminal as it reads a pipe.
class ChildProcess {
public:
    enum class ErrorTo { Pipe, Terminal };

    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 ErrorTo errorTo = ErrorTo::Pipe);
    ~ChildProcess(); // a child still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output without its line break; none if it does not come in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    void sendSignal(int signal);
    pid_t pid() const { return m_pid; }
    // Waits for the child to end, collecting the rest of its output. Its exit code;
    // none if it did not exit by itself in time.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    const std::string& standardOutput() const { return m_output; }
    const std::string& standardError() const { return m_error; }

private:
    // Reads what the pipes have until the deadline or until the condition holds.
    template <typename Condition> void collectUntil(std::chrono::steady_clock::time_point deadline, Condition done);

    pid_t m_pid = -1;
    int m_outputFd = -1;
    int m_errorFd = -1;
    std::string m_output;
    std::string m_error;
    std::size_t m_linesTaken = 0; // offset in m_output of the next line
};
