#pragma once

// tavrin-cli under test: the real executable run as a child process, against module
// simulators on pseudo-terminals linked in a ports folder of the test's own.

#include "serial/SerialPort.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedConfigHome.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Failures show JSON and text as they are.
void PrintTo(const QJsonValue& value, std::ostream* os);
void PrintTo(const QJsonObject& object, std::ostream* os);
void PrintTo(const QString& text, std::ostream* os);

// An environment variable set (or unset) for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value); // nullptr unsets it
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// Text read as JSON Lines; a line that is no JSON object fails the test.
std::vector<QJsonObject> JsonLines(const std::string& text);
// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

struct CliRun {
    std::optional<int> status; // none when it did not exit by itself in time
    std::string out;
    std::string err;
    // Standard output read as JSON Lines.
    std::vector<QJsonObject> json() const { return JsonLines(out); }
};

class CliTest : public ::testing::Test {
protected:
    ~CliTest() override;

    // Starts a simulator linked as portName. With commandsBeforeFaults, the faults in the
    // options wait until the module has acted on that many commands: a write meets them
    // after the read that comes first.
    sim::ModuleSimulator& addModule(const std::string& portName, sim::Options options = {},
                                    int commandsBeforeFaults = 0);
    // Links a name to a device that does not exist.
    void linkMissing(const std::string& portName);
    // Links every name not linked yet to a missing device, so that no real port is touched.
    void linkTheRestMissing();
    // Keeps the port open for the rest of the test, as another program would.
    void holdOpen(const std::string& portName);

    // Runs tavrin-cli to its end; its standard error a terminal when asked, as a person watches it.
    CliRun run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout = std::chrono::seconds(30),
               ChildProcess::ErrorTo errorTo = ChildProcess::ErrorTo::Pipe);
    // Runs it from a bash script, which starts it as "$0" "$@": for a pipe into its
    // standard input, a redirection of its output, or a limit set with ulimit.
    CliRun runInShell(const std::string& script, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Starts it and leaves it running.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments);
    // Waits for a started one to end; what it printed from the start.
    static CliRun finish(ChildProcess& child, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Every byte every module has received so far.
    std::size_t bytesReceived();

    ScopedConfigHome configHome;
    // Messages in English unless a test asks otherwise.
    ScopedVariable lcAll{"LC_ALL", nullptr};
    ScopedVariable lcMessages{"LC_MESSAGES", nullptr};
    ScopedVariable lang{"LANG", nullptr};
    std::vector<std::unique_ptr<sim::ModuleSimulator>> modules;
    std::vector<std::unique_ptr<sim::PortLink>> links;
    std::vector<std::string> linkedNames;
    std::vector<std::unique_ptr<SerialPort>> heldPorts;
};

// The configuration text a module holds.
std::string ConfigText(const sim::ModuleSimulator& module);
ModuleConfig ConfigFromText(const std::string& text);
// Options of a module that holds the configuration text.
sim::Options Holding(const char* text);
// The kinds of the commands a module has acted on, in order.
std::vector<sim::CommandKind> CommandsSeen(sim::ModuleSimulator& module);
