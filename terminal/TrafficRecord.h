#pragma once

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The test terminal's traffic in both directions, chunk by chunk as it passed, byte for
// byte: the receive box shows text only and cuts it at 0x00, views of the raw bytes read
// them here. Bounded: past the bound the oldest bytes are dropped.
//
// A mark is a place in the session's traffic, the count of bytes that passed before it.
// Taken when the receive box is emptied, it finds the bytes since then.
class TrafficRecord {
public:
    using Clock = std::chrono::steady_clock;
    using Mark = std::uint64_t;

    enum class Direction { In, Out };

    struct Chunk {
        Direction direction;
        // When the terminal took the bytes from the port, or gave them to it.
        Clock::time_point time;
        QByteArray bytes;

        bool operator==(const Chunk&) const = default;
    };

    // The receive box starts over past 500 bytes, so the bytes since it was last emptied
    // are those of a tick or two: some kilobytes even at 115200 baud. A mebibyte leaves room
    // for faster lines and for bytes the box never shows. The chunk bound keeps a slow line,
    // a byte per chunk, from spending far more on bookkeeping than on bytes.
    struct Bound {
        qsizetype bytes = qsizetype{1} << 20;
        std::size_t chunks = std::size_t{1} << 16;
    };

    TrafficRecord() = default;
    explicit TrafficRecord(Bound bound)
        : m_bound(bound)
    {
    }

    void append(Direction direction, const QByteArray& bytes, Clock::time_point time = Clock::now());

    // Called with every chunk as it is appended, before anything else sees it.
    using Observer = std::function<void(Direction direction, const QByteArray& bytes)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // The place right after the last byte so far.
    Mark mark() const { return m_end; }
    // The place of the oldest byte still kept.
    Mark oldest() const { return m_chunks.empty() ? m_end : m_chunks.front().at; }
    // The chunks from the mark on, in order; of a mark older than the oldest byte kept, all
    // that is kept.
    std::vector<Chunk> since(Mark mark) const;

private:
    struct Placed {
        Mark at;
        Chunk chunk;
    };

    void dropOldest();

    Bound m_bound;
    Observer m_observer;
    std::deque<Placed> m_chunks;
    qsizetype m_bytes = 0;
    Mark m_end = 0;
};
