#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

// An application that times every event its event loop hands out, so that a benchmark can
// say what ran while the loop was held up. Only the outermost handling counts: what an
// event's handler sends on is part of its time. It keeps the last few thousand handlings.
class TimedApplication : public QApplication {
public:
    using Clock = std::chrono::steady_clock;

    // One event's handling.
    struct Handling {
        Clock::time_point start;
        Clock::time_point end;
        QEvent::Type type = QEvent::None;
        const char* receiverClass = nullptr;
        const char* parentClass = nullptr; // none for an object without a parent
        int timerInterval = -1;            // for a QTimer, which one it was
    };

    // What the loop handled within a span of time.
    struct Span {
        std::size_t handlings = 0;
        std::chrono::microseconds busy{}; // the part of the span spent handling events
        std::vector<Handling> slowest;    // slowest first
    };

    TimedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The handlings kept that overlap the span, with the slowest few.
    Span handledWithin(Clock::time_point from, Clock::time_point to) const;

    // The slowest handling since the last forget: the longest the program held its loop.
    const Handling& slowest() const { return m_slowest; }
    void forgetSlowest() { m_slowest = {}; }

private:
    static constexpr std::size_t kKept = 8192;

    std::array<Handling, kKept> m_handlings{};
    std::size_t m_next = 0;
    Handling m_slowest;
    int m_depth = 0;
};

// "Timer to QTimer of 850 ms", "SockAct to QSocketNotifier in QSerialPort", and so on.
QByteArray Describe(const TimedApplication::Handling& handling);
