// The record of the terminal's traffic: what comes back for a mark, and what the bounds drop.
#include "terminal/TrafficRecord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using Direction = TrafficRecord::Direction;
using Chunk = TrafficRecord::Chunk;

// For gtest's messages; in the namespace of Chunk, where gtest looks.
void PrintTo(const Chunk& chunk, std::ostream* os)
{
    *os << (chunk.direction == Direction::In ? "in " : "out ") << chunk.time.time_since_epoch().count() << " \""
        << chunk.bytes.toStdString() << '"';
}

namespace {

// A default time point, the clock's epoch, so each expected time is a plain offset and PrintTo
// shows it as a small count.
const TrafficRecord::Clock::time_point kStart{};

// A chunk that passed the given number of milliseconds after the start.
struct Passed {
    Direction direction;
    QByteArray bytes;
    // Milliseconds after kStart; ChunkOf turns {Out, "xyz", 5} into a chunk stamped kStart + 5 ms.
    int ms;
};

// Chunk's fields go direction, time, bytes, unlike Passed's direction, bytes, ms.
Chunk ChunkOf(const Passed& passed)
{
    return {passed.direction, kStart + std::chrono::milliseconds(passed.ms), passed.bytes};
}

struct RecordCase {
    const char* name;
    // The first figure limits kept bytes and the second kept chunks, as the cases below bear out:
    // {5, 100} cuts bytes, {100, 2} drops chunks.
    TrafficRecord::Bound bound;
    std::vector<Passed> passed;
    // A byte count from the first byte ever appended; after "ab" the mark between chunks is 2.
    TrafficRecord::Mark from;
    std::vector<Passed> since;
    // Mark of the first byte still held: with bound 5, "ab", "cd", "ef" is six bytes, one is cut,
    // so 1.
    TrafficRecord::Mark oldest;
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrafficRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(TrafficRecordTest, GivesTheChunksSinceAMarkWithinItsBounds)
{
    const RecordCase& c = GetParam();
    TrafficRecord record(c.bound);
    // Summed over every chunk, empty and dropped ones included, to check that mark() still counts
    // bytes the record no longer holds.
    TrafficRecord::Mark passedBytes = 0;
    for (const Passed& passed : c.passed) {
        const Chunk chunk = ChunkOf(passed);
        // The explicit time makes each kept chunk equal to ChunkOf of its entry, so whole chunks
        // can be compared.
        record.append(chunk.direction, chunk.bytes, chunk.time);
        passedBytes += static_cast<TrafficRecord::Mark>(passed.bytes.size());
    }
    std::vector<Chunk> expected;
    for (const Passed& passed : c.since)
        expected.push_back(ChunkOf(passed));

    EXPECT_EQ(record.since(c.from), expected);
    EXPECT_EQ(record.oldest(), c.oldest);
    // Marks count every byte that passed, dropped or kept.
    EXPECT_EQ(record.mark(), passedBytes);
}

// The default Bound; the cases using it expect nothing dropped, holding at most seven bytes in
// three chunks.
constexpr TrafficRecord::Bound kRoomy{};
constexpr auto In = Direction::In;
constexpr auto Out = Direction::Out;

// In FromAPlaceInACutChunkItsRest, five bytes meet a three-byte bound: "ab" goes, oldest is 2, and
// mark 3 falls inside "cd", giving "d" with the chunk's own time 0, then "e".
// FromADroppedPlaceWhatIsKept asks from 1, before the oldest, and gets everything kept.
INSTANTIATE_TEST_SUITE_P(
    Records, TrafficRecordTest,
    testing::Values(
        RecordCase{"NothingPassed", kRoomy, {}, 0, {}, 0},
        RecordCase{"BothWaysInOrder",
                   kRoomy,
                   {{In, "ab", 0}, {Out, "xyz", 5}, {In, "c", 7}},
                   0,
                   {{In, "ab", 0}, {Out, "xyz", 5}, {In, "c", 7}},
                   0},
        RecordCase{"FromAMarkBetweenChunks",
                   kRoomy,
                   {{In, "ab", 0}, {Out, "xyz", 5}, {In, "c", 7}},
                   2,
                   {{Out, "xyz", 5}, {In, "c", 7}},
                   0},
        RecordCase{"FromAMarkInsideAChunk", kRoomy, {{In, "ab", 0}, {In, "cde", 3}}, 3, {{In, "de", 3}}, 0},
        RecordCase{"FromTheLastMarkNothing", kRoomy, {{In, "ab", 0}, {Out, "c", 1}}, 3, {}, 0},
        // Every byte value is kept, 0x00 and bytes that are no text as well.
        RecordCase{"EveryByteValue",
                   kRoomy,
                   {{In, QByteArray("\0\xFF\r\n", 4), 0}},
                   0,
                   {{In, QByteArray("\0\xFF\r\n", 4), 0}},
                   0},
        RecordCase{"EmptyChunksLeaveNoTrace", kRoomy, {{In, "", 0}, {In, "a", 1}, {Out, "", 2}}, 0, {{In, "a", 1}}, 0},
        // Past the byte bound the oldest bytes go, a chunk's head as well as whole chunks.
        RecordCase{"OverTheByteBoundCutsTheOldestChunk",
                   {5, 100},
                   {{In, "ab", 0}, {In, "cd", 1}, {Out, "ef", 2}},
                   0,
                   {{In, "b", 0}, {In, "cd", 1}, {Out, "ef", 2}},
                   1},
        RecordCase{"OverTheByteBoundDropsWholeChunks",
                   {4, 100},
                   {{In, "ab", 0}, {In, "cd", 1}, {Out, "ef", 2}},
                   0,
                   {{In, "cd", 1}, {Out, "ef", 2}},
                   2},
        RecordCase{"AChunkOverTheByteBoundKeepsItsTail", {3, 100}, {{In, "abcdef", 0}}, 0, {{In, "def", 0}}, 3},
        RecordCase{
            "AtTheByteBoundAllStays", {4, 100}, {{In, "ab", 0}, {Out, "cd", 1}}, 0, {{In, "ab", 0}, {Out, "cd", 1}}, 0},
        RecordCase{"OverTheChunkBoundDropsTheOldest",
                   {100, 2},
                   {{In, "a", 0}, {Out, "b", 1}, {In, "c", 2}},
                   0,
                   {{Out, "b", 1}, {In, "c", 2}},
                   1},
        // A mark whose bytes are gone finds what is left after it.
        RecordCase{"FromADroppedPlaceWhatIsKept",
                   {4, 100},
                   {{In, "ab", 0}, {In, "cd", 1}, {In, "ef", 2}},
                   1,
                   {{In, "cd", 1}, {In, "ef", 2}},
                   2},
        RecordCase{"FromAPlaceInACutChunkItsRest",
                   {3, 100},
                   {{In, "abcd", 0}, {In, "e", 1}},
                   3,
                   {{In, "d", 0}, {In, "e", 1}},
                   2}),
    testing::PrintToStringParamName());

TEST(TrafficRecordTest, AMarkFindsWhatPassedAfterIt)
{
    TrafficRecord record;
    record.append(Direction::In, "before");
    // Six, the mark just past "before", which since must leave out.
    const TrafficRecord::Mark emptied = record.mark();
    // before and after bracket the two appends, which stamp their chunks from Clock::now when no
    // time is given.
    const auto before = TrafficRecord::Clock::now();
    record.append(Direction::Out, "sent");
    record.append(Direction::In, "echo");
    const auto after = TrafficRecord::Clock::now();

    const std::vector<Chunk> since = record.since(emptied);
    ASSERT_EQ(since.size(), 2u);
    EXPECT_EQ(since[0].bytes, "sent");
    EXPECT_EQ(since[1].bytes, "echo");
    for (const Chunk& chunk : since) {
        EXPECT_GE(chunk.time, before);
        EXPECT_LE(chunk.time, after);
    }
    // mark() points just past the last byte, so nothing lies after it.
    EXPECT_TRUE(record.since(record.mark()).empty());
}

// The observer sees every chunk as it is appended, before the record holds it, and none
// that is empty.
TEST(TrafficRecordTest, TheObserverSeesEachChunkFirst)
{
    TrafficRecord record;
    std::vector<std::pair<Direction, QByteArray>> seen;
    std::vector<TrafficRecord::Mark> marksWhenSeen;
    // The callback captures record by reference and reads mark() inside, which is how the test
    // sees whether the chunk is already counted.
    record.setObserver([&](Direction direction, const QByteArray& bytes) {
        seen.emplace_back(direction, bytes);
        marksWhenSeen.push_back(record.mark());
    });
    record.append(Direction::Out, "ab");
    record.append(Direction::In, "");
    record.append(Direction::In, "c");

    EXPECT_EQ(seen, (std::vector<std::pair<Direction, QByteArray>>{{Direction::Out, "ab"}, {Direction::In, "c"}}));
    // 0 and then 2: "ab" is seen before its two bytes count, "c" before its one, and the empty
    // chunk calls nothing.
    EXPECT_EQ(marksWhenSeen, (std::vector<TrafficRecord::Mark>{0, 2}));
}

} // namespace
