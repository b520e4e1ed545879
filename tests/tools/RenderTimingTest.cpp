#include "RenderToolRunner.h"
#include "SmfBuilder.h"
#include "WavReader.h"

#include <cmath>

namespace
{
constexpr int ppq = 96; // at the default 120 bpm a tick is 1/192 s

std::int64_t framesAt (double seconds, int rate) { return (std::int64_t) std::llround (seconds * rate); }
} // namespace

// The synth applies a block's events at the block's first sample; the renderer has to start
// a block at every event so that nothing is moved, whatever the block size. Times are exact:
// a note exactly halfway between two samples starts on the later one.
TEST_F (RenderToolTest, EveryNoteStartsExactlyOnItsOwnSample)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> midi;
        juce::StringArray extraArgs;
        std::int64_t noteFrame;
    };

    // Format 1: the tempo map in track 0, the note in track 1. Half a second at 120 bpm,
    // then 240 bpm: the note at tick 288 sounds at 0.5 + 192 ticks * 0.25 s / 96 = 1.000 s
    // (1.5 s if the tempo change were missed).
    const auto tempoChanged = makeSmf (1, ppq, { SmfTrack().tempo (0, 500000).tempo (96, 250000),
                                                 SmfTrack().noteOn (288, 1, 57).noteOff (384, 1, 57) });

    // Only channel 2 is played: its note at 0.75 s is the first sound, not channel 1's at 0.25 s.
    const auto twoChannels = makeSmf (0, ppq, { SmfTrack().noteOn (48, 1, 60).noteOn (144, 2, 64)
                                                          .noteOff (192, 1, 60).noteOff (192, 2, 64) });

    // A tempo event cut to two data bytes is passed over: 120 bpm stays, the note is at 0.5 s.
    // Time and key signatures of the wrong length are not needed and change nothing.
    const auto damagedMeta = makeSmf (0, ppq, { SmfTrack().event (0, { 0xff, 0x51, 0x02, 0x03, 0xd0 })
                                                          .event (0, { 0xff, 0x58, 0x00 })
                                                          .event (48, { 0xff, 0x59, 0x01, 0x07 })
                                                          .noteOn (96, 1, 60).noteOff (144, 1, 60) });

    // Exactly halfway between two samples at 44.1 kHz: 12862.5 (192 per quarter, 120 bpm),
    // 26827.5 (after a change from 100 to 150 bpm), 220.5 (SMPTE, 25 frames of 40 ticks).
    const auto halfway = makeSmf (0, 192, { SmfTrack().noteOn (112, 1, 60).noteOff (300, 1, 60) });
    const auto halfwayAfterChange = makeSmf (0, ppq, { SmfTrack().tempo (0, 600000).tempo (96, 400000)
                                                                 .noteOn (98, 1, 60).noteOff (200, 1, 60) });
    const auto halfwaySmpte = makeSmf (0, 0xe728, { SmfTrack().noteOn (5, 1, 60).noteOff (500, 1, 60) });

    const Case cases[] = {
        { "tempo change, 48 kHz, blocks of 512", tempoChanged, { "--rate", "48000", "--block", "512" }, 48000 },
        { "tempo change, 44.1 kHz, blocks of 300", tempoChanged, { "--rate", "44100", "--block", "300" }, 44100 },
        { "tempo change, one block of 65536", tempoChanged, { "--rate", "48000", "--block", "65536" }, 48000 },
        { "channel filter", twoChannels, { "--rate", "48000", "--channels", "2" }, 36000 },
        { "damaged meta events", damagedMeta, { "--rate", "48000" }, 24000 },
        { "halfway", halfway, { "--rate", "44100" }, 12863 },
        { "halfway after a tempo change", halfwayAfterChange, { "--rate", "44100", "--block", "64" }, 26828 },
        { "halfway in SMPTE time", halfwaySmpte, { "--rate", "44100", "--block", "100" }, 221 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeBytes (file ("in.mid"), c.midi);
        auto args = juce::StringArray { "in.mid", "-o", "out.wav", "--bits", "32f", "--seed", "5", "--quiet",
                                        "--set", "amp_attack=0.0005" };
        args.addArray (c.extraArgs);

        const auto result = run (args);
        ASSERT_EQ (result.exitCode, 0) << result.err;
        const auto wav = readWav (file ("out.wav"));
        ASSERT_TRUE (wav.has_value());

        EXPECT_EQ (wav->firstNonZeroFrame(), c.noteFrame);
    }
}

// The synth acts on note-on, note-off and controllers 120 and 123 only. Every other message
// must leave the render as it was, to the byte: the blocks (a voice that falls silent inside
// a block runs on to that block's end), the tail and the length.
TEST_F (RenderToolTest, MessagesTheSynthIgnoresChangeNothing)
{
    auto performance = [] (bool withIgnoredMessages)
    {
        SmfTrack track;
        auto ignored = [&] (std::uint32_t tick, std::initializer_list<std::uint8_t> bytes)
        {
            if (withIgnoredMessages)
                track.event (tick, bytes);
        };

        ignored (0, { 0xc0, 12 });             // program change
        track.noteOn (0, 1, 48).noteOn (0, 1, 55);
        ignored (3, { 0xe0, 0x00, 0x50 });     // pitch bend
        ignored (7, { 0xb0, 64, 127 });        // sustain pedal down
        ignored (11, { 0xd0, 90 });            // channel pressure
        track.noteOff (19, 1, 48);
        ignored (21, { 0xa0, 55, 40 });        // polyphonic pressure
        ignored (22, { 0xb0, 1, 70 });         // modulation wheel
        track.noteOff (23, 1, 55);
        ignored (25, { 0xb0, 121, 0 });        // reset all controllers
        ignored (26, { 0xb0, 64, 0 });         // sustain pedal up, while the voices are releasing
        ignored (27, { 0xb0, 7, 90 });         // volume
        track.noteOn (40, 1, 60);
        ignored (41, { 0xe0, 0x7f, 0x7f });
        track.noteOff (52, 1, 60);
        ignored (53, { 0xb0, 10, 0 });         // pan, in the release tail
        ignored (400, { 0xe0, 0x00, 0x40 });   // long after the sound has ended
        return makeSmf (0, ppq, { track });
    };

    writeBytes (file ("plain.mid"), performance (false));
    writeBytes (file ("busy.mid"), performance (true));

    for (const auto* block : { "512", "4096" })
    {
        SCOPED_TRACE (juce::String ("blocks of ") + block);
        for (const auto* name : { "plain", "busy" })
        {
            const auto result = run ({ juce::String (name) + ".mid", "-o", juce::String (name) + ".wav", "--seed", "7", "--quiet",
                                       "--bits", "32f", "--block", block, "--set", "amp_release=0.02", "--set", "amp_attack=0.0005" });
            ASSERT_EQ (result.exitCode, 0) << result.err;
        }

        juce::MemoryBlock plain, busy;
        ASSERT_TRUE (file ("plain.wav").loadFileAsData (plain) && file ("busy.wav").loadFileAsData (busy));
        EXPECT_GT (readWav (file ("plain.wav"))->peak(), 0.01f);
        EXPECT_EQ (readWav (file ("busy.wav"))->frames(), readWav (file ("plain.wav"))->frames());
        EXPECT_TRUE (plain == busy);
    }
}

TEST_F (RenderToolTest, TailEndsWhenTheVoicesAreIdleOrAtTheTailLimit)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> midi;
        juce::StringArray extraArgs;
        double shortestSeconds, longestSeconds;
    };

    constexpr int block = 512;
    constexpr double blockSeconds = block / 48000.0;

    const auto releasedAtHalfSecond = makeSmf (0, ppq, { SmfTrack().noteOn (0, 1, 60).noteOff (96, 1, 60) });

    // On and off on one tick, in that order in the file: the note must not hang.
    const auto zeroLength = makeSmf (0, ppq, { SmfTrack().noteOn (0, 1, 60).noteOff (0, 1, 60) });

    const auto neverReleased = makeSmf (0, ppq, { SmfTrack().noteOn (0, 1, 60) });
    const auto noNotes = makeSmf (0, ppq, { SmfTrack().tempo (0, 400000) });

    const Case cases[] = {
        { "release of 0.1 s after 0.5 s", releasedAtHalfSecond, { "--set", "amp_release=0.1" }, 0.6 - blockSeconds, 0.6 + blockSeconds },
        { "zero-length note", zeroLength, {}, 0.0, 2 * blockSeconds },
        { "note never released", neverReleased, { "--tail", "0.5" }, 0.5, 0.5 },
        { "no notes at all", noNotes, { "--tail", "1.5" }, 1.5, 1.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeBytes (file ("in.mid"), c.midi);
        auto args = juce::StringArray { "in.mid", "-o", "out.wav", "--bits", "32f", "--seed", "9", "--quiet",
                                        "--block", juce::String (block) };
        args.addArray (c.extraArgs);

        const auto result = run (args);
        ASSERT_EQ (result.exitCode, 0) << result.err;
        const auto wav = readWav (file ("out.wav"));
        ASSERT_TRUE (wav.has_value());

        EXPECT_GE (wav->frames(), framesAt (c.shortestSeconds, 48000));
        EXPECT_LE (wav->frames(), framesAt (c.longestSeconds, 48000));
    }

    // The idle ones must have sounded at all for their short length to mean anything.
    writeBytes (file ("in.mid"), releasedAtHalfSecond);
    ASSERT_EQ (run ({ "in.mid", "-o", "out.wav", "--bits", "32f", "--quiet" }).exitCode, 0);
    EXPECT_GT (readWav (file ("out.wav"))->peak(), 0.01f);
}

TEST_F (RenderToolTest, SameSeedGivesTheSameBytes)
{
    writeBytes (file ("in.mid"), makeSmf (0, ppq, { SmfTrack().noteOn (0, 1, 48).noteOn (0, 1, 55).noteOn (24, 1, 64)
                                                              .noteOff (192, 1, 48).noteOff (192, 1, 55).noteOff (192, 1, 64) }));

    for (const auto* name : { "a.wav", "b.wav" })
        ASSERT_EQ (run ({ "in.mid", "-o", name, "--seed", "42", "--preset", "Wide Pad", "--quiet" }).exitCode, 0);
    ASSERT_EQ (run ({ "in.mid", "-o", "c.wav", "--seed", "43", "--preset", "Wide Pad", "--quiet" }).exitCode, 0);

    juce::MemoryBlock a, b, c;
    ASSERT_TRUE (file ("a.wav").loadFileAsData (a) && file ("b.wav").loadFileAsData (b) && file ("c.wav").loadFileAsData (c));
    EXPECT_TRUE (a == b);
    EXPECT_FALSE (a == c) << "another seed gives another render";
    EXPECT_GT (readWav (file ("a.wav"))->peak(), 0.01f);
}

TEST_F (RenderToolTest, IntegerFilesWarnWhenTheyClipAndFloatFilesKeepThePeak)
{
    SmfTrack chord;
    for (int note : { 36, 43, 48, 55, 60, 64, 67, 72 })
        chord.noteOn (0, 1, note, 127);
    for (int note : { 36, 43, 48, 55, 60, 64, 67, 72 })
        chord.noteOff (192, 1, note);
    writeBytes (file ("chord.mid"), makeSmf (0, ppq, { chord }));

    const auto clipped = run ({ "chord.mid", "-o", "chord24.wav", "--seed", "1", "--set", "output_gain=12" });
    ASSERT_EQ (clipped.exitCode, 0) << clipped.err;
    ASSERT_EQ (clipped.errLines().size(), 1) << clipped.err;
    const auto warning = clipped.errLines()[0];
    EXPECT_TRUE (warning.contains ("warning:") && warning.contains ("samples clipped") && warning.contains ("dBFS")
                 && warning.contains ("--bits 32f") && warning.contains ("output_gain")) << warning;

    const auto floating = run ({ "chord.mid", "-o", "chord32.wav", "--seed", "1", "--set", "output_gain=12", "--bits", "32f" });
    ASSERT_EQ (floating.exitCode, 0);
    EXPECT_TRUE (floating.err.isEmpty()) << floating.err;
    EXPECT_GT (readWav (file ("chord32.wav"))->peak(), 1.0f);

    // Following the advice removes the clipping.
    const auto advised = warning.fromFirstOccurrenceOf ("--set output_gain=", false, false).upToFirstOccurrenceOf (")", false, false);
    ASSERT_TRUE (advised.isNotEmpty()) << warning;
    const auto quieter = run ({ "chord.mid", "-o", "chord24.wav", "--seed", "1", "--set", "output_gain=" + advised });
    EXPECT_EQ (quieter.exitCode, 0);
    EXPECT_TRUE (quieter.err.isEmpty()) << quieter.err;
}
