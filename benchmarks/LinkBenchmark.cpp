// tavrin-cli link against two simulated modules on one air, the figures of a link test:
//  - goodput, as fast as the link carries, against each direction's ceiling (the slower
//    UART and the air): one way at least 0.95 of it; both ways, with equal and with unequal
//    UARTs, each direction and the two together against the air; no ratio above 1.00;
//  - the tool's own latency: the median measured latency less what the simulated line and
//    air take for a packet sent on its own (at most 2 ms);
//  - with a set loss rate, the measured loss against the rate, within the binomial margin.
//
// Usage: link_benchmark [count]

#include "sim/Air.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedConfigHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Two modules on one air, linked as COM1 and COM2, at the configurations given.
class TwoModules {
public:
    TwoModules(const sim::AirOptions& air, const char* firstConfig, const char* secondConfig = nullptr)
        : m_air(air)
    {
        for (const auto& [name, configText] :
             {std::pair{"COM1", firstConfig}, std::pair{"COM2", secondConfig ? secondConfig : firstConfig}}) {
            sim::Options options;
            for (std::size_t i = 0; i < options.config.size(); ++i)
                options.config[i]
                    = static_cast<std::uint8_t>(std::stoi(std::string(configText + 2 * i, 2), nullptr, 16));
            options.air = &m_air;
            m_modules.push_back(std::make_unique<sim::ModuleSimulator>(options));
            if (!m_modules.back()->start()) {
                std::fprintf(stderr, "no pseudo-terminal\n");
                std::exit(1);
            }
            m_links.push_back(std::make_unique<sim::PortLink>(name, m_modules.back()->devicePath()));
        }
    }
    ~TwoModules()
    {
        m_links.clear();
        m_modules.clear();
    }

private:
    sim::Air m_air;
    std::vector<std::unique_ptr<sim::ModuleSimulator>> m_modules;
    std::vector<std::unique_ptr<sim::PortLink>> m_links;
};

// Each direction's record of a link test; a message and exit when there is none.
std::vector<QJsonObject> LinkRecords(const std::vector<std::string>& options)
{
    std::vector<std::string> arguments{"link", "COM1", "COM2", "--json", "--max-loss", "100"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ChildProcess child(TAVRIN_CLI_PATH, arguments);
    const std::optional<int> status = child.waitForExit(600s);
    std::vector<QJsonObject> records;
    for (const QByteArray& line : QByteArray::fromStdString(child.standardOutput()).split('\n')) {
        if (!line.isEmpty())
            records.push_back(QJsonDocument::fromJson(line).object());
    }
    if (status != 0 || records.empty()) {
        std::fprintf(stderr, "tavrin-cli failed (%d):\n%s%s", status.value_or(-1), child.standardOutput().c_str(),
                     child.standardError().c_str());
        std::exit(1);
    }
    return records;
}

QJsonObject Link(const std::vector<std::string>& options)
{
    return LinkRecords(options).front();
}

// Both ways as fast as the link carries: each direction against its ceiling, and the two
// together against the air's. Whether every ratio is at most 1.
bool BothWays(const char* name, const char* firstConfig, const char* secondConfig, const std::string& count)
{
    const TwoModules modules({}, firstConfig, secondConfig);
    const std::vector<QJsonObject> records = LinkRecords({"--both", "--count", count});
    bool within = true;
    for (const QJsonObject& record : records) {
        const double ratio = record["goodput"].toDouble() / record["limit"].toDouble();
        std::printf("  %s → %s: %.0f of %.0f bytes/s (%.3f)%s\n", qPrintable(record["from"].toString()),
                    qPrintable(record["to"].toString()), record["goodput"].toDouble(), record["limit"].toDouble(),
                    ratio, record["limitShared"].toBool() ? ", the air shared" : "");
        within = within && ratio <= 1;
    }
    const QJsonObject both = records.front()["bothDirections"].toObject();
    const double ratio = both["goodput"].toDouble() / both["limit"].toDouble();
    std::printf("  %s, both directions: %.0f of the air's %.0f bytes/s (%.3f)\n", name, both["goodput"].toDouble(),
                both["limit"].toDouble(), ratio);
    return within && ratio <= 1;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const ScopedConfigHome configHome;
    const std::string countText = std::to_string(count);
    bool passed = true;

    {
        // The defaults: 9600 8N1 on both UARTs, 9600 bits a second on the air.
        const TwoModules modules({}, "046E0004080001");
        const QJsonObject record = Link({"--count", countText});
        const double ratio = record["goodput"].toDouble() / record["limit"].toDouble();
        std::printf("goodput, %d packets of 32 bytes one way as fast as the link carries: %.0f of %.0f bytes/s "
                    "(%.3f)\n",
                    count, record["goodput"].toDouble(), record["limit"].toDouble(), ratio);
        passed = passed && ratio >= 0.95 && ratio <= 1;

        // Each packet alone on the line and the air: what the simulation takes for it is the
        // packet on the sending UART, the pause that ends it, its air time, the latency and
        // the packet on the receiving UART.
        const QJsonObject alone = Link({"--count", std::to_string(std::min(count, 100)), "--interval", "150"});
        const sim::AirOptions air;
        const double byteMs = 10 / 9.6;
        const double simulated = 32 * byteMs + static_cast<double>(air.pauseBytes) * byteMs
            + 32 * 8 * 1000.0 / static_cast<double>(air.airRate) + static_cast<double>(air.latency.count())
            + 32 * byteMs;
        const QJsonObject latency = alone["latencyMs"].toObject();
        const double own = latency["median"].toDouble() - simulated;
        std::printf("latency, packets alone: median %.2f ms, p95 %.2f ms, max %.2f ms; simulated %.2f ms; the "
                    "tool's own at the median %.2f ms\n",
                    latency["median"].toDouble(), latency["p95"].toDouble(), latency["max"].toDouble(), simulated, own);
        passed = passed && own <= 2;
    }
    std::printf("goodput, %d packets of 32 bytes each way as fast as the link carries:\n", count);
    passed = BothWays("9600 and 9600", "046E0004080001", "046E0004080001", countText) && passed;
    passed = BothWays("9600 and 19200", "046E0004080001", "046E0005080001", countText) && passed;
    {
        // A set loss at 115200 baud and a quick air, each packet its own packet on the air.
        sim::AirOptions air;
        air.airRate = 500000;
        air.latency = 1ms;
        air.lossPercent = 10;
        air.seed = 2026;
        const TwoModules modules(air, "046E000A080001");
        const QJsonObject record = Link({"--count", countText, "--interval", "3", "--air-rate", "0"});
        const double p = air.lossPercent / 100;
        const double margin = 3 * std::sqrt(static_cast<double>(count) * p * (1 - p));
        const double lost = count - record["received"].toDouble();
        std::printf("loss at %.0f %% on the air: %.0f of %d lost (%.1f %%), expected %.0f within %.1f (3 sigma)\n",
                    air.lossPercent, lost, count, record["lossPercent"].toDouble(), count * p, margin);
        passed = passed && std::abs(lost - count * p) <= margin;
    }
    std::printf("%s\n", passed ? "all figures within their bounds" : "A FIGURE IS OUT OF ITS BOUND");
    return passed ? 0 : 1;
}
