// Runs the window's test terminal for a long while, with AutoRepeat and Display Time,
// against the simulated module echoing on COM1, and prints the memory the process holds
// (VmRSS) at the start, every minute and at the end, with the ticks that brought data.
//
// Usage: terminal_soak [seconds]   (default 600)

#include "app/ConfigDialog.h"
#include "app/MessageBox.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ScopedConfigHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long VmRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

    ScopedConfigHome configHome;
    sim::ModuleSimulator module;
    if (!module.start()) {
        std::fprintf(stderr, "simulator: %s\n", module.startError().message().c_str());
        return 1;
    }
    sim::PortLink link("COM1", module.devicePath());

    int messages = 0;
    SetMessageObserver([&messages](QMessageBox& box) {
        ++messages;
        QTimer::singleShot(0, &box, &QMessageBox::accept);
    });

    ConfigDialog dialog;
    dialog.show();
    // AutoRepeat and Display Time are checked at start-up.
    QCheckBox* commTest = dialog.controls().commTest;
    commTest->click();
    if (!commTest->isChecked()) {
        std::fprintf(stderr, "the window did not enter the test mode\n");
        return 1;
    }

    long ticksWithData = 0;
    QPlainTextEdit* receiveBox = dialog.controls().receiveText;
    QObject::connect(receiveBox->document(), &QTextDocument::contentsChanged, [&ticksWithData] { ++ticksWithData; });

    // The simulator's record of what it got would grow with the run: count it and let it go.
    std::size_t bytesToModule = 0;
    QTimer recordTrimmer;
    QObject::connect(&recordTrimmer, &QTimer::timeout, [&] {
        bytesToModule += module.activity().received().size();
        module.activity().clear();
    });
    recordTrimmer.start(10'000);

    const auto start = std::chrono::steady_clock::now();
    const long startKb = VmRssKb();
    std::printf("start: VmRSS %ld kB, running %d s\n", startKb, seconds);
    std::fflush(stdout);

    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        std::printf("%5lld s: VmRSS %ld kB, ticks with data %ld\n", static_cast<long long>(elapsed.count()), VmRssKb(),
                    ticksWithData);
        std::fflush(stdout);
    });
    progress.start(60'000);

    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();

    bytesToModule += module.activity().received().size();
    const long endKb = VmRssKb();
    std::printf("end: VmRSS %ld kB (%+ld kB), ticks with data %ld in %d s, bytes to the module %zu, messages %d\n",
                endKb, endKb - startKb, ticksWithData, seconds, bytesToModule, messages);
    return 0;
}
