/*
 * Gives CLI tests their fixture and helpers. Module simulators are started and linked by port
 * name, and names left over are linked to a device that does not exist. The tavrin-cli executable
 * runs as a child process, and its exit code and output come back as a CliRun. Environment
 * variables are set for as long as a test lasts and restored afterwards, output is read as JSON
 * Lines, and the destructor tears things down in a set order.
 */
#include "tests/support/CliFixture.h"

#include "config/HexCodec.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

// The value is wrapped in an array because QJsonDocument holds only an array or an object, so a
// bare string or number prints as [value].
void PrintTo(const QJsonValue& value, std::ostream* os)
{
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

void PrintTo(const QJsonObject& object, std::ostream* os)
{
    *os << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

ScopedVariable::ScopedVariable(const char* name, const char* value)
    : m_name(name)
{
    // The previous value is kept so the destructor can restore it; a variable that was unset is
    // unset again.
    if (const char* previous = std::getenv(name))
        m_previous = previous;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (m_previous)
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<QJsonObject> JsonLines(const std::string& text)
{
    std::vector<QJsonObject> objects;
    std::istringstream lines(text);
    // A line that is no object still pushes an empty object, so the result has one object for each
    // line read, empty lines included.
    for (std::string line; std::getline(lines, line);) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_TRUE(document.isObject()) << "not a JSON object: " << line << " (" << error.errorString().toStdString()
                                         << ")";
        objects.push_back(document.object());
    }
    return objects;
}

CliTest::~CliTest()
{
    // Held ports close first, then the links, and only then the simulators the links point at.
    heldPorts.clear();
    links.clear();
    modules.clear();
}

sim::ModuleSimulator& CliTest::addModule(const std::string& portName, sim::Options options, int commandsBeforeFaults)
{
    // The callback is made before the simulator exists, so it captures a shared slot that is
    // filled in once the simulator is built.
    auto module = std::make_shared<sim::ModuleSimulator*>(nullptr);
    if (commandsBeforeFaults > 0) {
        options.onCommand
            = [module, faults = options.faults, left = commandsBeforeFaults](const sim::Command&) mutable {
                  // Example: with 2, the first command passes without faults and the callback for
                  // the second sets them; left then goes negative and never reaches zero again, so
                  // the faults are set once.
                  if (--left == 0)
                      (*module)->setFaults(faults);
              };
        // The faults are cleared from the options, so the module starts without them.
        options.faults = {};
    }
    modules.push_back(std::make_unique<sim::ModuleSimulator>(std::move(options)));
    *module = modules.back().get();
    EXPECT_TRUE(modules.back()->start()) << modules.back()->startError().message();
    links.push_back(std::make_unique<sim::PortLink>(portName, modules.back()->devicePath()));
    linkedNames.push_back(portName);
    return *modules.back();
}

void CliTest::linkMissing(const std::string& portName)
{
    links.push_back(std::make_unique<sim::PortLink>(portName, (configHome.path() / "no-such-device").string()));
    linkedNames.push_back(portName);
}

void CliTest::linkTheRestMissing()
{
    // Only COM1 through COM12 are covered here.
    for (int number = 1; number <= 12; ++number) {
        const std::string name = "COM" + std::to_string(number);
        if (std::find(linkedNames.begin(), linkedNames.end(), name) == linkedNames.end())
            linkMissing(name);
    }
}

void CliTest::holdOpen(const std::string& portName)
{
    heldPorts.push_back(std::make_unique<SerialPort>());
    EXPECT_TRUE(heldPorts.back()->open(LocatePort(QString::fromStdString(portName)))) << "cannot hold " << portName;
}

std::unique_ptr<ChildProcess> CliTest::start(const std::vector<std::string>& arguments)
{
    return std::make_unique<ChildProcess>(TAVRIN_CLI_PATH, arguments);
}

CliRun CliTest::finish(ChildProcess& child, std::chrono::milliseconds timeout)
{
    CliRun result;
    // Output is copied after the wait, since waitForExit collects the last of what the child
    // wrote.
    result.status = child.waitForExit(timeout);
    result.out = child.standardOutput();
    result.err = child.standardError();
    return result;
}

CliRun CliTest::run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout,
                    ChildProcess::ErrorTo errorTo)
{
    ChildProcess child(TAVRIN_CLI_PATH, arguments, errorTo);
    return finish(child, timeout);
}

CliRun CliTest::runInShell(const std::string& script, const std::vector<std::string>& arguments,
                           std::chrono::milliseconds timeout)
{
    // bash -c takes the word after the script as $0, so the script starts the CLI as "$0" "$@"
    // with the arguments that follow.
    std::vector<std::string> shellArguments{"-c", script, TAVRIN_CLI_PATH};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    ChildProcess child("/bin/bash", shellArguments);
    return finish(child, timeout);
}

std::size_t CliTest::bytesReceived()
{
    std::size_t count = 0;
    for (const auto& module : modules)
        count += module->activity().received().size();
    return count;
}

std::string ConfigText(const sim::ModuleSimulator& module)
{
    return BytesToHex(module.configuration());
}

ModuleConfig ConfigFromText(const std::string& text)
{
    // The config is value-initialized, so it starts all zero before HexToBytes writes into it.
    ModuleConfig config{};
    HexToBytes(text, config, kConfigTextLength);
    return config;
}

sim::Options Holding(const char* text)
{
    sim::Options options;
    options.config = ConfigFromText(text);
    return options;
}

std::vector<sim::CommandKind> CommandsSeen(sim::ModuleSimulator& module)
{
    std::vector<sim::CommandKind> kinds;
    for (const sim::CommandSeen& command : module.activity().commands())
        kinds.push_back(command.kind);
    return kinds;
}
