// Runs the window's test terminal against tavrin-sim (a process of its own, so that the
// figures are the window's alone) in two ways, each for a while, and prints the event
// loop's longest stall and the share of one core the process used:
//   stream: the module sends without a pause at 115200 baud, Display Time on;
//   echo:   AutoRepeat sends forty bytes every second at 1200 baud and the module echoes them;
//   hexcap: the stream again, shown as hex and captured raw to a file; it also checks that
//           the file holds exactly the bytes that came, in order;
//   fast:   AutoRepeat sends forty bytes every 100 ms at 115200 baud; it also counts the
//           showings that were not one whole echo under its own stamp.
// Each run then ends as a user would end it, with a click that arrives at any moment of a
// tick: Open/Close, and after reopening, Exit. It prints how long each click took from
// arriving to having done its work.
//
// Where a stall comes from: for each run it prints the slowest event handling of the
// window (the longest the program itself held its loop), what the thread did over the
// longest stall, and the events handled in it. Beside it runs timer_lateness, a plain
// sleeper on each processor; when those were late at the same moment, the machine held
// everything up, not the window.
//
// Usage: terminal_stream_benchmark [seconds per run] [run...]   (default 60, every run)

#include "app/ConfigDialog.h"
#include "app/FileChoice.h"
#include "app/MessageBox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventLoopStallProbe.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/TimedApplication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int k1200 = 0;
constexpr int k115200 = 9;

// Posts a click on the button from another thread, so that it arrives at any moment of a
// tick, and runs the window until the click's handler has run. Gives the time from the
// post to the end of the handler.
double ClickToEffect(QAbstractButton* button)
{
    std::atomic<Clock::time_point> postedAt{};
    Clock::time_point handledAt{};
    // Connected after the window's own handler, so it runs once that has done its work.
    const QMetaObject::Connection handled = QObject::connect(button, &QAbstractButton::clicked, [&handledAt] {
        handledAt = Clock::now();
        QCoreApplication::exit();
    });
    std::thread user([&postedAt, button] {
        std::this_thread::sleep_for(std::chrono::milliseconds(850));
        postedAt = Clock::now();
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    user.join();
    QObject::disconnect(handled);
    return Milliseconds(handledAt - postedAt.load()).count();
}

// Seconds of the system's monotonic clock, as timer_lateness prints them and as perf's
// timestamps are with -k mono.
double MonotonicSeconds(Clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// How late timer_lateness's plain sleepers were: at most, and in the span.
struct MachineLateness {
    double longestMs = 0;
    double withinMs = 0;
};

MachineLateness ReadLateness(const std::string& output, double from, double to)
{
    MachineLateness lateness;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind;
        int cpu = 0;
        fields >> kind >> cpu;
        if (kind == "cpu") {
            std::string word;
            double ms = 0;
            fields >> word >> ms;
            lateness.longestMs = std::max(lateness.longestMs, ms);
        } else if (kind == "late") {
            double due = 0;
            double woke = 0;
            fields >> due >> woke;
            if (woke > from && due < to)
                lateness.withinMs = std::max(lateness.withinMs, 1000.0 * (woke - due));
        }
    }
    return lateness;
}

// What the loop handled during the probe's longest stall: the rest of the stall went to
// the loop itself, or the process was not running.
void PrintWhatStalled(const EventLoopStallProbe& probe, const TimedApplication::Span& span,
                      const MachineLateness& machine, const char* runName)
{
    const TimedApplication::Handling& slowest
        = static_cast<const TimedApplication*>(QCoreApplication::instance())->slowest();
    std::printf("%-6s   the window's slowest event handling: %.2f ms, %s\n", runName,
                Milliseconds(slowest.end - slowest.start).count(), Describe(slowest).constData());
    std::printf("%-6s   the machine: plain 5 ms sleepers came up to %.2f ms late, up to %.2f ms during the "
                "longest stall\n",
                runName, machine.longestMs, machine.withinMs);
    std::printf("%-6s   the longest stall: from %.6f s to %.6f s\n", runName, MonotonicSeconds(probe.longestStart()),
                MonotonicSeconds(probe.longestEnd()));
    const EventLoopStallProbe::ThreadUsage& usage = probe.usageOverLongest();
    std::printf("%-6s   over the longest stall and the look before: the main thread ran %.2f ms, slept %ld "
                "times, was taken off %ld times, took %ld page faults\n",
                runName, static_cast<double>(usage.cpu.count()) / 1000.0, usage.voluntarySwitches, usage.forcedSwitches,
                usage.pageFaults);
    std::printf("%-6s   during the longest stall: %zu events handled in %.2f ms", runName, span.handlings,
                static_cast<double>(span.busy.count()) / 1000.0);
    for (const TimedApplication::Handling& handling : span.slowest)
        std::printf("; %s %.2f ms", Describe(handling).constData(),
                    Milliseconds(handling.end - handling.start).count());
    std::printf("\n");
}

// Runs the window for a while.
void RunFor(std::chrono::milliseconds time)
{
    QTimer::singleShot(time, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
}

struct Run {
    const char* name;
    std::vector<std::string> simulatorOptions;
    int baudEntry;
    bool autoRepeat;
    const char* sendText;
    bool hexAndCapture = false;
    std::chrono::milliseconds period{1000};
};

// The bytes the window took from the port in this session.
QByteArray Received(const ConfigDialog& dialog)
{
    QByteArray bytes;
    for (const TrafficRecord::Chunk& chunk : dialog.traffic().since(0)) {
        if (chunk.direction == TrafficRecord::Direction::In)
            bytes += chunk.bytes;
    }
    return bytes;
}

void Measure(const Run& run, int seconds)
{
    ScopedConfigHome configHome;
    std::vector<std::string> arguments{"--link", "COM1"};
    arguments.insert(arguments.end(), run.simulatorOptions.begin(), run.simulatorOptions.end());
    ChildProcess simulator(TAVRIN_SIM_PATH, arguments);
    if (!simulator.readLine(std::chrono::seconds(5)) || !simulator.readLine(std::chrono::seconds(5))) {
        std::fprintf(stderr, "tavrin-sim did not start: %s\n", simulator.standardError().c_str());
        std::exit(1);
    }

    int messages = 0;
    SetMessageObserver([&messages](QMessageBox& box) {
        ++messages;
        QTimer::singleShot(0, &box, &QMessageBox::accept);
    });
    ConfigDialog dialog;
    dialog.show();
    const MainControls& controls = dialog.controls();
    controls.baud->setCurrentIndex(run.baudEntry);
    dialog.OnSelchangeConfigList();
    controls.sendText->setPlainText(QString::fromUtf8(run.sendText));
    const TerminalMenus& menus = dialog.terminalMenus();
    for (QAction* period : menus.periods) {
        if (period->data().toLongLong() == run.period.count())
            period->trigger();
    }
    const QString capturePath = QString::fromStdString((configHome.path() / "capture.bin").string());
    if (run.hexAndCapture) {
        menus.showAsHex->trigger();
        SetFileChooser([&capturePath](const QString&, const QStringList&) { return FileChoice{capturePath, 1}; });
        menus.capture->trigger();
        SetFileChooser(nullptr);
    }
    QCheckBox* autoRepeat = controls.autoRepeat;
    QCheckBox* commTest = controls.commTest;
    QPushButton* openClose = controls.openClose;
    QPushButton* exitButton = controls.exit;
    commTest->click();
    if (autoRepeat->isChecked() != run.autoRepeat)
        autoRepeat->click();
    if (!commTest->isChecked()) {
        std::fprintf(stderr, "the window did not enter the test mode\n");
        std::exit(1);
    }

    long showings = 0;
    long brokenEchoes = 0;
    QPlainTextEdit* receiveBox = controls.receiveText;
    const QRegularExpression wholeEchoes(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:<--\\d\\d:\\d\\d:\\d\\d-->\n%1)+")
                                                .arg(QRegularExpression::escape(QString::fromUtf8(run.sendText)))));
    QObject::connect(receiveBox->document(), &QTextDocument::contentsChanged, [&] {
        ++showings;
        if (run.autoRepeat && !wholeEchoes.match(receiveBox->toPlainText()).hasMatch())
            ++brokenEchoes;
    });

    // The first second settles; the measure covers the rest.
    RunFor(std::chrono::seconds(1));

    {
        ChildProcess reference(TAVRIN_TIMER_LATENESS_PATH, {});
        if (!reference.readLine(std::chrono::seconds(5))) {
            std::fprintf(stderr, "timer_lateness did not start\n");
            std::exit(1);
        }
        static_cast<TimedApplication*>(QCoreApplication::instance())->forgetSlowest();
        EventLoopStallProbe probe;
        TimedApplication::Span stalled;
        probe.onNewLongest([&probe, &stalled] {
            stalled = static_cast<const TimedApplication*>(QCoreApplication::instance())
                          ->handledWithin(probe.longestStart(), probe.longestEnd());
        });
        const double cpuBefore = ProcessCpuSeconds();
        const Clock::time_point start = Clock::now();
        showings = 0;
        RunFor(std::chrono::seconds(seconds));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = ProcessCpuSeconds() - cpuBefore;

        std::printf("%-6s %3d s: longest stall %6.2f ms over %ld looks, CPU %5.2f %% of one core, "
                    "%ld showings, %d messages\n",
                    run.name, seconds, static_cast<double>(probe.longest().count()) / 1000.0, probe.looks(),
                    100.0 * cpu / elapsed, showings, messages);
        reference.sendSignal(SIGTERM);
        reference.waitForExit(std::chrono::seconds(5));
        PrintWhatStalled(probe, stalled,
                         ReadLateness(reference.standardOutput(), MonotonicSeconds(probe.longestStart()),
                                      MonotonicSeconds(probe.longestEnd())),
                         run.name);
        if (run.autoRepeat)
            std::printf("%-6s showings that were not whole echoes under their own stamps: %ld\n", run.name,
                        brokenEchoes);
    }
    if (run.hexAndCapture) {
        QFile capture(capturePath);
        const bool read = capture.open(QIODevice::ReadOnly);
        const QByteArray captured = capture.readAll();
        const QByteArray received = Received(dialog);
        std::printf("%-6s capture: %lld bytes, %s the %lld bytes received\n", run.name,
                    static_cast<long long>(captured.size()),
                    read && captured == received ? "in order and the same as" : "NOT the same as",
                    static_cast<long long>(received.size()));
    }

    const double closeMs = ClickToEffect(openClose);
    openClose->click();
    commTest->click();
    if (!commTest->isChecked()) {
        std::fprintf(stderr, "the window did not enter the test mode again\n");
        std::exit(1);
    }
    RunFor(std::chrono::seconds(1));
    const double exitMs = ClickToEffect(exitButton);
    std::printf("%-6s click to effect: Open/Close %6.2f ms, Exit %6.2f ms\n", run.name, closeMs, exitMs);
    std::fflush(stdout);
    SetMessageObserver(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    // Exit hides the window; the next run needs the event loop still.
    QApplication::setQuitOnLastWindowClosed(false);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    const std::vector<Run> runs{
        {"stream", {"--stream"}, k115200, false, ""},
        {"echo", {}, k1200, true, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"},
        {"hexcap", {"--stream"}, k115200, false, "", true},
        {"fast", {}, k115200, true, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", false, std::chrono::milliseconds(100)},
    };
    const std::vector<std::string> chosen(argv + std::min(argc, 2), argv + argc);
    for (const Run& run : runs) {
        if (chosen.empty() || std::find(chosen.begin(), chosen.end(), run.name) != chosen.end())
            Measure(run, seconds);
    }
    return 0;
}
