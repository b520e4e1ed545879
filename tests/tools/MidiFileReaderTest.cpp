/*
 * Tests the standard MIDI file reader on byte images built with SmfTrack, smfHeader and smfChunk.
 * One file exercises running status, meta and system exclusive events, tempo collection, skipped
 * chunks and a RIFF RMID wrapper. A table of broken files checks three things: the reported
 * problem kind, a fragment of the one-line detail, and that a failed read leaves no events or
 * tempos behind. The last test checks which time divisions count as usable.
 */
#include "SmfBuilder.h"
#include "tools/lumivox-render/MidiFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Concatenates byte pieces in the given order; used to assemble headers, chunks and wrappers.
Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

Bytes text (const std::string& s) { return Bytes (s.begin(), s.end()); }

// Drops the last count bytes to make a cut-short file; count must not exceed the size.
Bytes withoutLast (Bytes bytes, std::size_t count)
{
    bytes.resize (bytes.size() - count);
    return bytes;
}

// A format 0 file whose one track holds exactly these bytes (no end-of-track event added).
Bytes singleTrack (const Bytes& body) { return join ({ smfHeader (0, 1, 96), smfChunk ("MTrk", body) }); }

// Adapts a byte vector to readMidiFile's pointer-and-length interface.
MidiFileReadResult read (const Bytes& bytes, MidiFileContent& content)
{
    return readMidiFile (bytes.data(), bytes.size(), content);
}

using Event = std::tuple<std::uint64_t, int, int, int>; // tick, status, data 1, data 2 (0 when absent)

// A two-byte message reports 0 as its second data byte, so every tuple has the same shape and
// lists compare directly.
std::vector<Event> eventsOf (const MidiFileContent& content)
{
    std::vector<Event> events;
    for (const auto& e : content.events)
        events.emplace_back (e.tick, e.bytes[0], e.bytes[1], e.size == 3 ? e.bytes[2] : 0);
    return events;
}
} // namespace

TEST (MidiFileReader, ReadsEveryTrackInTheFilesOwnOrder)
{
    // Track 1: running status (also across a system exclusive message and a meta event, as
    // files written for the framework's reader have it), one-byte messages, a note that
    // starts and ends on one tick, and tempo events of which only the well-formed ones count.
    const auto track1 = SmfTrack().tempo (0, 400000)
                            .event (0, { 0x90, 60, 100 }).event (0, { 62, 90 })
                            .event (10, { 0xf0, 0x03, 0x7e, 0x7f, 0xf7 }).event (10, { 64, 80 })
                            .event (20, { 0xff, 0x01, 0x02, 'h', 'i' }).event (20, { 64, 0 })
                            .event (30, { 0xc1, 5 }).event (30, { 6 })
                            .event (40, { 0xff, 0x51, 0x02, 0x07, 0xa1 }).event (40, { 0xff, 0x51, 0x03, 0, 0, 0 })
                            .noteOn (40, 1, 70).noteOff (40, 1, 70)
                            .event (50, { 0xf7, 0x01, 0xf8 }).tempo (50, 300000);
    // Track 2's ticks count from 0 again, and its last event sits at tick 0x0fffffff.
    const auto track2 = SmfTrack().event (5, { 0xe2, 0x00, 0x40 }).event (0x0fffffff, { 0xb2, 123, 0 });

    // A header longer than six bytes, and a chunk of an unknown kind between the tracks:
    // both are skipped, as the format asks.
    const auto file = join ({ smfHeader (1, 2, 96, 8), track1.chunk(), smfChunk ("XFIH", text ("abc")), track2.chunk() });

    MidiFileContent content;
    const auto result = read (file, content);
    ASSERT_TRUE (result.ok()) << result.detail;

    EXPECT_EQ (content.format, 1);
    EXPECT_EQ (content.trackCount, 2);
    EXPECT_EQ (content.division, 96);

    // Events are listed track by track, not merged by tick, so track 2's tick 5 follows track 1's
    // tick 40. Running status turns the bare data pairs into 0x90 and 0xc1 messages. The 0xf7
    // escape holding 0xf8 is not recorded as an event, and a note-on with velocity 0 stays a 0x90.
    const std::vector<Event> expected {
        { 0, 0x90, 60, 100 }, { 0, 0x90, 62, 90 }, { 10, 0x90, 64, 80 }, { 20, 0x90, 64, 0 },
        { 30, 0xc1, 5, 0 }, { 30, 0xc1, 6, 0 }, { 40, 0x90, 70, 100 }, { 40, 0x80, 70, 0 },
        { 5, 0xe2, 0x00, 0x40 }, { 0x0fffffffu, 0xb2, 123, 0 },
    };
    EXPECT_EQ (eventsOf (content), expected);

    // Only the tempo events at ticks 0 and 50 count. The one at tick 40 with two data bytes is
    // dropped, and so is the one there with zero microseconds.
    ASSERT_EQ (content.tempos.size(), 2u);
    EXPECT_EQ (content.tempos[0].tick, 0u);
    EXPECT_EQ (content.tempos[0].microsecondsPerQuarter, 400000u);
    EXPECT_EQ (content.tempos[1].tick, 50u);
    EXPECT_EQ (content.tempos[1].microsecondsPerQuarter, 300000u);

    // The same file inside a RIFF "RMID" wrapper (with a chunk after it) reads the same.
    auto riffBody = join ({ text ("RMID"), text ("data") });
    // RIFF chunk sizes are four bytes, least significant byte first.
    for (int i = 0; i < 4; ++i)
        riffBody.push_back ((std::uint8_t) (file.size() >> (8 * i)));
    // A chunk of odd length is followed by one pad byte, so the LIST chunk after it starts on an
    // even offset as RIFF requires.
    riffBody = join ({ riffBody, file, Bytes (file.size() & 1, 0), text ("LIST"), { 4, 0, 0, 0 }, text ("INFO") });
    Bytes riff = text ("RIFF");
    for (int i = 0; i < 4; ++i)
        riff.push_back ((std::uint8_t) (riffBody.size() >> (8 * i)));
    riff = join ({ riff, riffBody });

    MidiFileContent wrapped;
    ASSERT_TRUE (read (riff, wrapped).ok());
    EXPECT_EQ (eventsOf (wrapped), expected);
    EXPECT_EQ (wrapped.tempos.size(), 2u);
}

TEST (MidiFileReader, RefusesBrokenFilesWithTheReason)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        MidiFileProblem problem;
        std::string detail; // a part of it
    };

    // A well-formed track chunk, reused wherever a case needs valid tracks next to the fault under
    // test.
    const auto note = SmfTrack().noteOn (0, 1, 60).noteOff (96, 1, 60).chunk();

    // Byte offsets in the details count from the file's start. The header chunk fills bytes 0 to
    // 13 and the track's eight-byte chunk header follows, so the body given to singleTrack starts
    // at byte 22. Byte 22 is the overlong delta time, byte 23 the meta status, and byte 25 the
    // 0x80 inside a note-on. The tooLarge case expects that problem rather than notMidi for its
    // zero bytes, so size is judged before content.
    const Case cases[] = {
        { "empty", {}, MidiFileProblem::notMidi, "" },
        { "text", text ("C E G, then A minor\n"), MidiFileProblem::notMidi, "" },
        { "a WAV file", join ({ text ("RIFF"), { 4, 0, 0, 0 }, text ("WAVE") }), MidiFileProblem::notMidi, "" },
        { "RMID whose data chunk runs past the end", join ({ text ("RIFFxxxxRMIDdata"), { 0xff, 0, 0, 0 }, smfHeader (0, 1, 96) }),
          MidiFileProblem::notMidi, "" },
        { "only the header's name", text ("MThd"), MidiFileProblem::damaged, "header chunk is cut short" },
        { "header shorter than six bytes", join ({ smfHeader (0, 1, 96, 4), note }), MidiFileProblem::damaged, "shorter than six bytes" },
        { "header cut short", withoutLast (smfHeader (0, 1, 96), 2), MidiFileProblem::damaged,
          "header chunk is cut short" },
        { "unknown format", join ({ smfHeader (3, 1, 96), note }), MidiFileProblem::damaged, "unknown format 3" },
        { "format 0 with two tracks", join ({ smfHeader (0, 2, 96), note, note }), MidiFileProblem::damaged,
          "must have one track, its header announces 2" },
        { "track cut short", withoutLast (singleTrack ({ 0, 0x90, 60, 100 }), 1),
          MidiFileProblem::damaged, "byte 14: a chunk announces 4 bytes but only 3 are left" },
        { "fewer tracks than announced", join ({ smfHeader (1, 2, 96), note }), MidiFileProblem::damaged,
          "announces 2 tracks but the file holds only 1" },
        { "more tracks than announced", join ({ smfHeader (1, 1, 96), note, note }), MidiFileProblem::damaged,
          "more tracks than the 1 its header announces" },
        { "stray bytes after the last chunk", join ({ smfHeader (0, 1, 96), note, { 0, 0, 0 } }), MidiFileProblem::damaged,
          "3 stray bytes after the last chunk" },
        { "zeros after the last chunk", join ({ smfHeader (0, 1, 96), note, Bytes (8, 0) }), MidiFileProblem::damaged,
          "8 stray bytes after the last chunk" },
        { "delta time of five bytes", singleTrack ({ 0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100 }), MidiFileProblem::damaged,
          "track 1, byte 22: a delta time is cut short or longer than four bytes" },
        { "delta time cut short", singleTrack ({ 0x81 }), MidiFileProblem::damaged, "delta time is cut short" },
        { "delta time without its event", singleTrack ({ 0x00 }), MidiFileProblem::damaged, "without its event" },
        { "meta event cut after its status", singleTrack ({ 0x00, 0xff }), MidiFileProblem::damaged, "meta event is cut short" },
        { "meta event longer than its track", singleTrack ({ 0x00, 0xff, 0x01, 0x10, 'a' }), MidiFileProblem::damaged,
          "track 1, byte 23: a meta event runs past the end of its track" },
        { "meta length of five bytes", singleTrack ({ 0x00, 0xff, 0x01, 0xff, 0xff, 0xff, 0xff, 0x7f }), MidiFileProblem::damaged,
          "meta event runs past" },
        { "system exclusive longer than its track", singleTrack ({ 0x00, 0xf0, 0x05, 0x01, 0xf7 }), MidiFileProblem::damaged,
          "system exclusive message runs past" },
        { "data byte before any status", singleTrack ({ 0x00, 0x3c, 0x40 }), MidiFileProblem::damaged,
          "data byte comes before any status byte" },
        { "system common message", singleTrack ({ 0x00, 0xf4 }), MidiFileProblem::damaged, "0xF4 cannot stand in a MIDI file" },
        { "real-time message", singleTrack ({ 0x00, 0x90, 60, 100, 0x00, 0xf8 }), MidiFileProblem::damaged, "0xF8 cannot stand" },
        { "status byte inside a message", singleTrack ({ 0x00, 0x90, 0x3c, 0x80, 0x00 }), MidiFileProblem::damaged,
          "track 1, byte 25: a channel message has 0x80 where a data byte belongs" },
        { "channel message cut short", singleTrack ({ 0x00, 0x90, 0x3c }), MidiFileProblem::damaged,
          "channel message is cut short by the end of its track" },
        { "division of 0", join ({ smfHeader (0, 1, 0), note }), MidiFileProblem::unusableDivision, "" },
        { "23 frames per second", join ({ smfHeader (0, 1, 0xe928), note }), MidiFileProblem::unusableDivision, "" },
        { "no ticks per frame", join ({ smfHeader (0, 1, 0xe700), note }), MidiFileProblem::unusableDivision, "" },
        { "far too large", Bytes (largestMidiFileBytes + 1, 0), MidiFileProblem::tooLarge, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MidiFileContent content;
        content.events.push_back ({ 1, { 0x90, 1, 1 }, 3 }); // left over from elsewhere: must not survive

        const auto result = read (c.bytes, content);

        EXPECT_EQ (result.problem, c.problem);
        // Searching for an empty fragment always finds it at position 0, so cases with an empty
        // detail test only the problem kind.
        EXPECT_NE (result.detail.find (c.detail), std::string::npos) << result.detail;
        // The detail must hold no line break, so that it can be quoted inside a one-line message.
        EXPECT_EQ (result.detail.find ('\n'), std::string::npos);
        // Content left from before the read must be cleared on every failure, not only replaced on
        // success.
        EXPECT_TRUE (content.events.empty() && content.tempos.empty());
    }
}

TEST (MidiFileReader, UsableDivisions)
{
    // Positive divisions up to 0x7fff are ticks per quarter. With the top bit set, the high byte
    // is minus the frames per second: 0xe8, 0xe7, 0xe3 and 0xe2 are 24, 25, 29 (for 29.97) and 30
    // frames, and each also needs a nonzero tick count in the low byte. 0xe901 is 23 frames,
    // 0xe200 has no ticks, and 0x8001 and 0xff01 are -128 and -1 frames.
    const std::pair<int, bool> cases[] = {
        { 1, true }, { 96, true }, { 0x7fff, true }, { 0, false },
        { 0xe828, true }, { 0xe728, true }, { 0xe304, true }, { 0xe250, true }, // 24, 25, 29.97, 30 frames
        { 0xe901, false }, { 0xe200, false }, { 0x8001, false }, { 0xff01, false },
    };

    for (const auto& [division, usable] : cases)
        EXPECT_EQ (isUsableDivision ((std::uint16_t) division), usable) << std::hex << division;
}
