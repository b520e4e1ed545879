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
// a block at every event so that nothing is moved, whatever the block size.
TEST_F (RenderToolTest, EveryNoteStartsExactlyOnItsOwnSample)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> midi;
        juce::StringArray extraArgs;
        double noteSeconds;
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

    const Case cases[] = {
        { "tempo change, 48 kHz, blocks of 512", tempoChanged, { "--rate", "48000", "--block", "512" }, 1.0 },
        { "tempo change, 44.1 kHz, blocks of 300", tempoChanged, { "--rate", "44100", "--block", "300" }, 1.0 },
        { "tempo change, one block of 65536", tempoChanged, { "--rate", "48000", "--block", "65536" }, 1.0 },
        { "channel filter", twoChannels, { "--rate", "48000", "--channels", "2" }, 0.75 },
        { "damaged meta events", damagedMeta, { "--rate", "48000" }, 0.5 },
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

        EXPECT_EQ (wav->firstNonZeroFrame(), framesAt (c.noteSeconds, wav->sampleRate));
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
