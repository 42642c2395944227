#include "tests/support/ChildProcess.h"

#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// A pseudo-terminal: its non-blocking master for the test, the slave opened for the child.
// The slave is opened without becoming the test's controlling terminal.
bool OpenTerminal(int& master, int& slave)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return false;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return slave >= 0;
}

int Milliseconds(std::chrono::milliseconds time)
{
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(time.count(), 0));
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, ErrorTo errorTo)
{
    QStringList argumentList;
    for (const std::string& argument : arguments)
        argumentList.append(QString::fromStdString(argument));
    m_process.setStandardInputFile(QProcess::nullDevice());
    int slave = -1;
    if (errorTo == ErrorTo::Terminal) {
        if (!OpenTerminal(m_terminal, slave)) {
            m_error = "cannot open a pseudo-terminal";
            return;
        }
        // QProcess offers a pipe or a file, no terminal of the test's own: the child puts
        // the slave in place of the standard error QProcess has given it.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([slave] { dup2(slave, STDERR_FILENO); });
    }
    m_process.start(QString::fromStdString(program), argumentList);
    m_started = m_process.waitForStarted();
    if (!m_started)
        m_error = m_process.errorString().toStdString();
    if (slave >= 0)
        close(slave); // the child's copy alone keeps the terminal open: its end reads as the end of the terminal
}

ChildProcess::~ChildProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    if (m_terminal >= 0)
        close(m_terminal);
}

void ChildProcess::collect()
{
    m_output += m_process.readAllStandardOutput().toStdString();
    m_error += m_process.readAllStandardError().toStdString();
    // Until the child ends the read finds what it has written so far; once the child has
    // ended, everything it wrote, then the end. A terminal holds far more than the few
    // lines a test's program writes there, so the child never waits for this read.
    char buffer[512];
    ssize_t count = 0;
    while (m_terminal >= 0 && (count = read(m_terminal, buffer, sizeof buffer)) > 0)
        m_error.append(buffer, static_cast<std::size_t>(count));
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    const auto lineEnd = [this] { return m_output.find('\n', m_linesTaken); };
    const auto left
        = [deadline] { return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()); };
    collect();
    while (lineEnd() == std::string::npos && left().count() > 0) {
        const bool more = m_process.waitForReadyRead(Milliseconds(left()));
        collect(); // with no more to come, what came with the child's end
        if (!more)
            break;
    }
    const std::size_t end = lineEnd();
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = m_output.substr(m_linesTaken, end - m_linesTaken);
    m_linesTaken = end + 1;
    return line;
}

void ChildProcess::sendSignal(int signal)
{
    if (const pid_t running = pid(); running > 0)
        kill(running, signal);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(Milliseconds(timeout));
    collect();
    if (!m_started || !ended || m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}
