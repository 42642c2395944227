#pragma once

#include <QProcess>

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program run by a test, in the test's environment, with its standard output and
// standard error on pipes and no standard input. Its standard error may be a terminal
// instead, as when a person watches it; the test reads that terminal as it reads a pipe.
// It needs no event loop: it waits with QProcess's blocking calls.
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
    // Sent only while the child runs, so that it never reaches another process.
    void sendSignal(int signal);
    // 0 once the child has ended.
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    // Waits for the child to end, collecting the rest of its output. Its exit code;
    // none if it did not exit by itself in time.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    // Everything collected so far, lines already read included.
    const std::string& standardOutput() const { return m_output; }
    const std::string& standardError() const { return m_error; }

private:
    // Moves what has come from the child into m_output and m_error.
    void collect();

    QProcess m_process;
    bool m_started = false;
    int m_terminal = -1; // the test's end of the terminal that is the child's standard error
    std::string m_output;
    std::string m_error;
    std::size_t m_linesTaken = 0; // offset in m_output of the next line
};
