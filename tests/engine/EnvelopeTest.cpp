/*
 * Tests set raw parameters, play notes through runBlock, then step a copy of a voice's ampEnv.
 * This lets the checks read levels without moving the voice's own envelope. Expected values are
 * times multiplied out at the sample rate.
 */
#include "support/EngineTestUtils.h"

#include <gtest/gtest.h>

namespace
{
using namespace testutils;

// Steps a copy of a voice's envelope on from its present state.
std::vector<float> envelopeFrom (const LumivoxAudioProcessor& p, int voice, int samples)
{
    auto copy = p.getVoice (voice).ampEnv;
    std::vector<float> levels;
    for (int i = 0; i < samples; ++i)
        levels.push_back (copy.getNextSample());
    return levels;
}

int samplesUntilIdle (const LumivoxAudioProcessor& p, int voice)
{
    auto copy = p.getVoice (voice).ampEnv;
    int count = 0;
    // The 10 million sample cap ends the count even if the envelope never goes idle.
    while (copy.isActive() && count < 10'000'000)
    {
        copy.getNextSample();
        ++count;
    }
    return count;
}

TEST (Envelope, ShortestAttackStillRampsOver23Samples)
{
    auto p = makePreparedProcessor (44100.0);
    setRaw (*p, "amp_attack", 0.0005f);
    setRaw (*p, "amp_sustain", 100.0f);
    runBlock (*p, 0, noteOn (60));

    const auto levels = envelopeFrom (*p, 0, 30);
    // A 0.0005 s attack at 44100 Hz lasts 22.05 samples. Each step adds 1 / 22.05, and the level
    // first reaches 1 on the 23rd sample, where it holds exactly.
    EXPECT_NEAR (levels[0], 1.0f / 22.05f, 1e-6f);
    EXPECT_LT (levels[21], 1.0f);
    EXPECT_FLOAT_EQ (levels[22], 1.0f);
}

TEST (Envelope, FirstNoteOfAFreshProcessorAttacksFromSilence)
{
    LumivoxAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    setRaw (p, "amp_attack", 0.01f);
    runBlock (p, 0, noteOn (60));
    // 0.01 s at 44100 Hz is 441 samples, so a first level of 1 / 441 means the ramp began at 0.
    EXPECT_NEAR (envelopeFrom (p, 0, 1)[0], 1.0f / 441.0f, 1e-6f);
}

TEST (Envelope, ReleaseFromAboveSustainFallsAtTheSustainSlope)
{
    auto p = makePreparedProcessor (44100.0);
    setRaw (*p, "amp_attack", 1.0f);
    setRaw (*p, "amp_sustain", 50.0f);
    setRaw (*p, "amp_release", 0.1f);
    runBlock (*p, 0, noteOn (60));
    for (int i = 0; i < 70; ++i)
        runBlock (*p, 504); // 35280 samples: the attack is at 0.8
    // The expected count works out to 0.8 / 0.5 × 0.1 × 44100 = 7056 samples, allowed to be off by
    // 5.
    runBlock (*p, 0, noteOff (60));

    // From level L the release lasts L / sustain × release: 0.8 / 0.5 × 0.1 s.
    EXPECT_NEAR (samplesUntilIdle (*p, 0), 0.8 / 0.5 * 0.1 * 44100, 5.0);
}

TEST (Envelope, ZeroSustainSilencesTheNoteInTheBlockOfItsNoteOff)
{
    auto p = makePreparedProcessor();
    setRaw (*p, "amp_sustain", 0.0f);
    setRaw (*p, "amp_decay", 5.0f);
    runBlock (*p, 2000, noteOn (60));
    const auto out = runBlock (*p, 256, noteOff (60, 128));
    EXPECT_EQ (out.energy(), 0.0);
    // No active voices means the voice was freed within the 256-sample block.
    EXPECT_EQ (activeVoiceCount (*p), 0);
}

TEST (Envelope, StolenVoiceAttacksFromItsPresentLevel)
{
    auto p = makePreparedProcessor (44100.0);
    setRaw (*p, "amp_attack", 0.5f);
    setRaw (*p, "amp_release", 8.0f);
    p->prepareToPlay (44100.0, 512);
    for (int i = 0; i < 8; ++i)
        runBlock (*p, 441 * 10, noteOn (60 + i)); // voice 0 is 8 × 0.1 s into its attack

    const float before = envelopeFrom (*p, 0, 1)[0];
    // The eight earlier notes are still sounding through their 8 s release, so this ninth note
    // takes voice 0, as the next check asserts.
    runBlock (*p, 0, noteOn (90));
    const float after = envelopeFrom (*p, 0, 1)[0];
    EXPECT_EQ (p->getVoice (0).noteNumber, 90);
    EXPECT_GT (before, 0.5f);
    // The level after the steal is within 2e-4 of the level before, so the new note's attack
    // starts there rather than at 0.
    EXPECT_NEAR (after, before, 2e-4f);
}
} // namespace
