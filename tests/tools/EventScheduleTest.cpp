/*
 * Tests conversion of MIDI ticks to sample positions and the filtering of a parsed file into a
 * render schedule. The helpers build a MidiFileContent from a division, a tempo list and hand-made
 * events. TempoMap::sampleAt is checked against exact rational positions. scheduleEvents is
 * checked for which messages survive, their order, the channel mask it gets and the longest render
 * it allows, with tooLong and lastEventSeconds reporting a refused file.
 */
#include "tools/lumivox-render/EventSchedule.h"
#include "tools/lumivox-render/TempoMap.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace
{
MidiFileContent timedBy (std::uint16_t division, std::vector<MidiFileTempo> tempos = {})
{
    MidiFileContent content;
    content.division = division;
    content.tempos = std::move (tempos);
    return content;
}

MidiFileEvent message (std::uint64_t tick, std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0)
{
    // Program change (0xC0 to 0xCF) and channel pressure (0xD0 to 0xDF) carry one data byte, so
    // their third byte is zeroed and the size is 2. Every other status gets three bytes.
    const bool twoBytes = status >= 0xc0 && status < 0xe0;
    return { tick, { status, data1, twoBytes ? std::uint8_t (0) : data2 }, std::uint8_t (twoBytes ? 2 : 3) };
}

using Scheduled = std::tuple<std::int64_t, int, int, int>; // sample, status, data 1, data 2

// Flattens the schedule into tuples so EXPECT_EQ can compare whole lists and print them on
// failure.
std::vector<Scheduled> contentsOf (const EventSchedule& schedule)
{
    std::vector<Scheduled> events;
    for (const auto& e : schedule.events)
        events.emplace_back (e.sample, e.bytes[0], e.bytes[1], e.bytes[2]);
    return events;
}

// Passed as the render limit when a test is not about length, so no position counts as too long.
constexpr std::int64_t noLimit = std::numeric_limits<std::int64_t>::max();
} // namespace

// Exact sample positions: a tick that falls exactly halfway between two samples goes to the
// later one, whatever came before it (the first two cases came out one sample early when
// the times were summed in floating point).
TEST (TempoMap, SamplePositionsAreExactWithHalvesRoundedUp)
{
    struct Case
    {
        const char* what;
        MidiFileContent content;
        std::uint64_t tick;
        std::uint32_t rate;
        std::uint64_t expected;
    };

    // First case worked through: 120 bpm is 500000 µs per quarter, so tick 112 at 192 per quarter
    // is 112 × 500000 / 192 µs. At 44100 Hz that is exactly 12862.5 samples, rounded up to 12863.
    // For SMPTE divisions the high byte is minus the frame rate and the low byte the ticks per
    // frame, so 0xe728 is 25 × 40 = 1000 ticks a second and tick 5 is 220.5 samples.
    const Case cases[] = {
        { "192 per quarter, 120 bpm: 12862.5", timedBy (192), 112, 44100, 12863 },
        { "96 per quarter, 120 bpm: 31237.5", timedBy (96), 136, 44100, 31238 },
        { "not a tie: 13092.1875", timedBy (96), 57, 44100, 13092 },
        { "just below a half: 781257.49998", timedBy (480, { { 0, 499999 } }), 17007, 44100, 781257 },
        { "just above a half: 406224.50005", timedBy (480, { { 0, 499999 } }), 8843, 44100, 406225 },
        { "after a tempo change: 26827.5", timedBy (96, { { 0, 600000 }, { 96, 400000 } }), 98, 44100, 26828 },
        { "tempo changes in any order and track", timedBy (96, { { 96, 400000 }, { 0, 600000 } }), 98, 44100, 26828 },
        { "of two changes at one tick the later holds", timedBy (96, { { 0, 1000000 }, { 0, 600000 }, { 96, 900000 }, { 96, 400000 } }),
          98, 44100, 26828 },
        { "a change at the tick itself does not count yet", timedBy (96, { { 98, 100 } }), 98, 48000, 24500 },
        { "far into a long file: 3103261618234987912.5", timedBy (8), (1ull << 50) + 2, 44100, 3103261618234987913ull },
        { "SMPTE 25 frames of 40 ticks: 220.5", timedBy (0xe728), 5, 44100, 221 },
        { "SMPTE 30 frames of 80 ticks: 73.5", timedBy (0xe250), 4, 44100, 74 },
        { "SMPTE 29.97 frames of 4 ticks: 73573.5", timedBy (0xe304), 200, 44100, 73574 },
        { "SMPTE 24 frames of 2 ticks, one second", timedBy (0xe802), 48, 96000, 96000 },
        { "tick 0", timedBy (96, { { 0, 1 } }), 0, 384000, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Compared as a boolean, so the check needs only operator== on WideCount.
        EXPECT_TRUE (TempoMap (c.content).sampleAt (c.tick, c.rate) == (WideCount) c.expected);
    }
}

TEST (EventSchedule, KeepsOnlyWhatTheSynthActsOnInTheFilesOrder)
{
    MidiFileContent content = timedBy (96); // a tick is 250 samples at 48 kHz
    content.events = {
        // track 1
        message (0, 0x90, 60, 100), message (0, 0xb0, 64, 127), message (0, 0xc0, 5), message (10, 0xe0, 0, 64),
        message (10, 0x80, 60, 0), message (10, 0x90, 62, 90), message (20, 0xd0, 100), message (20, 0xa0, 62, 30),
        message (20, 0xb0, 1, 40), message (20, 0xb0, 121, 0), message (20, 0x90, 62, 0), message (30, 0xb0, 123, 0),
        message (30, 0xb0, 120, 0), message (40, 0x92, 64, 80), message (40, 0xe0, 0, 0),
        // track 2: its events at tick 10 go after track 1's
        message (10, 0x91, 67, 70), message (10, 0xb1, 7, 100), message (50, 0xb1, 64, 0),
    };

    // The mask 0xffff selects all sixteen channels. Of track 1 only note-ons, note-offs and
    // controllers 123 and 120 remain; pitch bend, program change, pressure, aftertouch and the
    // other controllers are dropped. Events at one sample keep the order they have in
    // content.events.
    const auto all = scheduleEvents (content, 48000, 0xffff, noLimit);
    EXPECT_FALSE (all.tooLong);
    const std::vector<Scheduled> expected {
        { 0, 0x90, 60, 100 }, { 2500, 0x80, 60, 0 }, { 2500, 0x90, 62, 90 }, { 2500, 0x91, 67, 70 },
        { 5000, 0x90, 62, 0 }, { 7500, 0xb0, 123, 0 }, { 7500, 0xb0, 120, 0 }, { 10000, 0x92, 64, 80 },
    };
    EXPECT_EQ (contentsOf (all), expected);
    EXPECT_EQ (all.lastEventSample(), 10000);

    // Bit n of the mask selects channel n + 1, so bit 1 keeps only 0x91 and bit 2 only 0x92.
    const auto channelTwo = scheduleEvents (content, 48000, 1u << 1, noLimit);
    EXPECT_EQ (contentsOf (channelTwo), (std::vector<Scheduled> { { 2500, 0x91, 67, 70 } }));

    const auto channelThree = scheduleEvents (content, 48000, 1u << 2, noLimit);
    EXPECT_EQ (contentsOf (channelThree), (std::vector<Scheduled> { { 10000, 0x92, 64, 80 } }));
    EXPECT_TRUE (channelThree.events[0].isNoteOn());
    // Index 4 is the 0x90 message with velocity 0 at tick 20.
    EXPECT_FALSE (all.events[4].isNoteOn()) << "velocity 0 is a note-off";
}

TEST (EventSchedule, AnEventPastTheLongestRenderIsRefusedHoweverFarItLies)
{
    auto noteAt = [] (std::uint16_t division, std::vector<MidiFileTempo> tempos, std::uint64_t tick)
    {
        auto content = timedBy (division, std::move (tempos));
        content.events = { message (0, 0x90, 60, 100), message (tick, 0x80, 60, 0) };
        return content;
    };

    // 120 bpm at 96 per quarter: tick 192 is one second.
    const auto atLimit = scheduleEvents (noteAt (96, {}, 192), 48000, 0xffff, 48000);
    // A note-off landing exactly on the limit, 192 × 250 = 48000 samples, is still accepted, so
    // the limit is inclusive.
    EXPECT_FALSE (atLimit.tooLong);
    EXPECT_EQ (atLimit.lastEventSample(), 48000);

    // One tick more is 48250 samples. The whole schedule is refused and its events cleared, and
    // the time of the offending event is still reported in seconds.
    const auto beyond = scheduleEvents (noteAt (96, {}, 193), 48000, 0xffff, 48000);
    EXPECT_TRUE (beyond.tooLong);
    EXPECT_TRUE (beyond.events.empty());
    EXPECT_NEAR (beyond.lastEventSeconds, 193.0 / 192.0, 1.0e-9);

    // Slowest tempo, one tick per quarter, a tick count no file can exceed: the position is
    // far past 64 bits of samples, and still refused, never wrapped round to a small one.
    const auto astronomical = scheduleEvents (noteAt (1, { { 0, 0xffffff } }, 1ull << 54), 384000, 0xffff, noLimit);
    // 0xffffff µs is about 16.8 s a quarter, so 2^54 ticks lie near 3 × 10^17 s. That is about 1.2
    // × 10^23 samples at 384 kHz, far past the int64 range.
    EXPECT_TRUE (astronomical.tooLong);
    EXPECT_GT (astronomical.lastEventSeconds, 1.0e17);

    // Ignored messages lie anywhere without counting.
    auto lateBend = noteAt (96, {}, 192);
    // A pitch bend at tick 2^40 is never scheduled, so its position does not trip the limit.
    lateBend.events.push_back (message (1ull << 40, 0xe0, 0, 64));
    EXPECT_FALSE (scheduleEvents (lateBend, 48000, 0xffff, 48000).tooLong);
}
