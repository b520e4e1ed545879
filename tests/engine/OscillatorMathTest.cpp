/*
 * Checks the small pure functions behind unison spread, PolyBLEP, LFO shapes and cutoff math
 * against values worked out by hand at chosen inputs.
 */
#include "engine/FilterCutoff.h"
#include "engine/LfoShapes.h"
#include "engine/PolyBlep.h"
#include "engine/UnisonSpread.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<float> spread (int count, float exponent)
{
    // The 24 slots start at 99, so any slot the call leaves alone still reads 99.
    std::vector<float> out (24, 99.0f);
    computeSpread (count, exponent, out.data());
    return out;
}

TEST (UnisonSpread, PositionsRunSymmetricallyFromMinusOneToOne)
{
    const auto seven = spread (7, 1.0f);
    // Linear positions are -1 + 2k / (count - 1), so for 7 saws the step is 1/3.
    const float expected[] = { -1.0f, -2.0f / 3, -1.0f / 3, 0.0f, 1.0f / 3, 2.0f / 3, 1.0f };
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR (seven[(size_t) k], expected[k], 1e-6f) << k;
    EXPECT_EQ (seven[3], 0.0f);   // the centre saw of an odd stack sits exactly in the middle
    EXPECT_EQ (seven[7], 99.0f);  // nothing written past the count

    const auto eight = spread (8, 1.0f);
    // For 8 saws, index 4 is -1 + 8/7 = 1/7.
    EXPECT_NEAR (eight[8 / 2], 1.0f / 7, 1e-6f); // an even stack's centre saw is just above the middle

    const auto curved = spread (5, 2.0f);
    // With exponent 2, index 1's linear -0.5 becomes -(0.5²) = -0.25, keeping its sign, and with
    // exponent 0.5 index 3's 0.5 becomes √0.5.
    EXPECT_NEAR (curved[1], -0.25f, 1e-6f); // an exponent above 1 pulls the inner saws inward
    EXPECT_NEAR (spread (5, 0.5f)[3], std::sqrt (0.5f), 1e-6f);

    EXPECT_EQ (spread (1, 1.0f)[0], 0.0f);
    EXPECT_EQ (spread (0, 1.0f)[0], 99.0f);
}

TEST (PolyBlep, CorrectsOnlyTheSamplesNextToTheJump)
{
    const float dt = 0.1f;
    // With dt 0.1, t = 0.05 is half a step after the jump, giving 2(0.5) - 0.5² - 1 = -0.25. t =
    // 0.95 is half a step before it and gives the mirror value 0.25.
    EXPECT_FLOAT_EQ (polyBlep (0.0f, dt), -1.0f);
    EXPECT_NEAR (polyBlep (0.05f, dt), -0.25f, 1e-6f);
    EXPECT_NEAR (polyBlep (0.95f, dt), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ (polyBlep (0.5f, dt), 0.0f);
    EXPECT_FLOAT_EQ (polyBlep (0.5f, 0.0f), 0.0f);
}

TEST (Lfo, WaveformsHaveTheirShapes)
{
    struct Case { LfoWaveform wave; float phase, expected; };
    const Case cases[] = {
        { LfoWaveform::sine, 0.25f, 1.0f },     { LfoWaveform::sine, 0.75f, -1.0f },
        { LfoWaveform::triangle, 0.0f, 1.0f },  { LfoWaveform::triangle, 0.5f, -1.0f },
        { LfoWaveform::triangle, 0.25f, 0.0f }, { LfoWaveform::square, 0.49f, 1.0f },
        { LfoWaveform::square, 0.5f, -1.0f },   { LfoWaveform::sampleAndHold, 0.3f, 0.42f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (lfoValue ((int) c.wave, c.phase, 0.42f), c.expected, 1e-6f) << (int) c.wave << " at " << c.phase;
}

TEST (FilterCutoff, KeyTrackingFollowsTheNoteAroundMiddleC)
{
    // 523.25 Hz is one octave above middle C, so full tracking doubles 1000 Hz. Half tracking
    // needs two octaves, 1046.5 Hz, for the same doubling.
    EXPECT_NEAR (keyTrackedCutoff (1000.0f, 1.0f, 523.25f), 2000.0f, 0.1f);
    EXPECT_NEAR (keyTrackedCutoff (1000.0f, 0.5f, 1046.5f), 2000.0f, 0.1f);
    EXPECT_FLOAT_EQ (keyTrackedCutoff (1000.0f, 0.0f, 1046.5f), 1000.0f);
    EXPECT_FLOAT_EQ (keyTrackedCutoff (1000.0f, 1.0f, 8.0f), keyTrackedCutoff (1000.0f, 1.0f, 20.0f));
}

TEST (FilterCutoff, ModulationStaysBetween20HzAnd045OfTheSampleRate)
{
    // The upper limit is 0.45 × 44100 = 19845 Hz, and the lower one is 20 Hz.
    EXPECT_FLOAT_EQ (modulatedCutoff (1.0f, 1.0f, 20000.0f, 3000.0f, 44100.0), 19845.0f);
    EXPECT_FLOAT_EQ (modulatedCutoff (-1.0f, 1.0f, 500.0f, -3000.0f, 44100.0), 20.0f);
    EXPECT_FLOAT_EQ (modulatedCutoff (0.5f, 0.5f, 1000.0f, 100.0f, 48000.0), 2600.0f);
}
} // namespace
