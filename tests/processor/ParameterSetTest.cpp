/*
 * Checks the processor's published parameter set against a hand-written table: identifiers,
 * display names, parameter classes, normalisable ranges, defaults and labels, in index order. It
 * then checks the choice lists, how skewed ranges map to and from 0..1, the text shown for
 * defaults, and how writes outside a range are clamped and snapped. Each test builds its own
 * processor, so no state carries from one test to the next. Values are read and written in plain
 * units through the testutils helpers.
 */
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace
{
// Which JUCE parameter class an entry must be; the first test checks it by dynamic_cast after all
// the other fields.
enum class Kind { Int, Float, Choice };

// One row of the expected table. Start, end, step and skew describe the NormalisableRange, and
// defaultValue is in plain units, not 0..1. For Choice rows the range runs over choice indices, so
// mode's 0..2 means three entries.
struct Expected
{
    const char* id;
    const char* name;
    Kind kind;
    float start, end, step, skew, defaultValue;
    const char* label;
};

// The whole parameter set, in index order.
const Expected table[] = {
    { "voices",            "Voices",          Kind::Int,    7,       24,    1,      1.0f,       7,     "" },
    { "detune",            "Detune",          Kind::Float,  0,       100,   0.01f,  1.0f,       25,    "%" },
    { "detune_curve",      "Curve",           Kind::Float,  0,       100,   0.01f,  1.0f,       50,    "%" },
    { "phase",             "Phase",           Kind::Float,  0,       100,   0.01f,  1.0f,       100,   "%" },
    { "mix",               "Mix",             Kind::Float,  0,       100,   0.01f,  1.0f,       100,   "%" },
    { "width",             "Stereo Width",    Kind::Float,  -100,    100,   0.01f,  1.0f,       70,    "%" },
    { "drift",             "Drift",           Kind::Float,  0,       100,   0.01f,  1.0f,       15,    "%" },
    { "tilt",              "Tilt",            Kind::Float,  -100,    100,   0.01f,  1.0f,       0,     "%" },
    { "mode",              "Mode",            Kind::Choice, 0,       2,     1,      1.0f,       0,     "" },
    { "osc_shape",         "Osc Shape",       Kind::Float,  0,       100,   0.01f,  1.0f,       0,     "%" },
    { "sub_level",         "Sub Level",       Kind::Float,  0,       100,   0.01f,  1.0f,       0,     "%" },
    { "filter_type",       "Filter Type",     Kind::Choice, 0,       2,     1,      1.0f,       2,     "" },
    { "filter_cutoff",     "Filter Cutoff",   Kind::Float,  20,      20000, 0.01f,  0.185895f,  80,    "Hz" },
    { "filter_keytrack",   "Key Track",       Kind::Float,  0,       100,   0.01f,  1.0f,       60,    "%" },
    { "filter_resonance",  "Resonance",       Kind::Float,  0,       100,   0.01f,  1.0f,       20,    "%" },
    { "filter_env_amount", "Filter Env",      Kind::Float,  -100,    100,   0.01f,  1.0f,       0,     "%" },
    { "amp_attack",        "Attack",          Kind::Float,  0.0005f, 5,     0.0001f, 0.3f,      0.006f, "s" },
    { "amp_decay",         "Decay",           Kind::Float,  0.0005f, 5,     0.0001f, 0.3f,      0.12f, "s" },
    { "amp_sustain",       "Sustain",         Kind::Float,  0,       100,   0.01f,  1.0f,       85,    "%" },
    { "amp_release",       "Release",         Kind::Float,  0.0005f, 8,     0.0001f, 0.3f,      0.25f, "s" },
    { "lfo_rate",          "LFO Rate",        Kind::Float,  0.02f,   20,    0.001f, 0.299851f,  2,     "Hz" },
    { "lfo_depth",         "LFO Depth",       Kind::Float,  0,       100,   0.01f,  1.0f,       0,     "%" },
    { "lfo_waveform",      "LFO Waveform",    Kind::Choice, 0,       3,     1,      1.0f,       0,     "" },
    { "lfo_destination",   "LFO Destination", Kind::Choice, 0,       3,     1,      1.0f,       0,     "" },
    { "output_gain",       "Output",          Kind::Float,  -24,     12,    0.01f,  1.0f,       -6,    "dB" },
};

TEST (ParameterSet, HasEveryParameterInOrderWithItsRangeDefaultAndLabel)
{
    LumivoxAudioProcessor processor;
    const auto& params = processor.getParameters();
    // A count mismatch stops the test here, so the index loop below never reads past the end of
    // the table.
    ASSERT_EQ (params.size(), (int) std::size (table));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& e = table[i];
        // Names the parameter in every failure message raised during this iteration.
        SCOPED_TRACE (e.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), juce::String (e.id));
        // The ID list in ParamIDs must follow the processor's order, so index i names the same
        // parameter in both.
        EXPECT_EQ (juce::String (ParamIDs::all[i]), juce::String (e.id));
        EXPECT_EQ (ranged->getName (100), juce::String (e.name));
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), juce::String (e.label));

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.start);
        EXPECT_FLOAT_EQ (range.end, e.end);
        EXPECT_FLOAT_EQ (range.interval, e.step);
        // The table holds skews rounded to six figures, so they are compared with a tolerance
        // instead of FLOAT_EQ.
        EXPECT_NEAR (range.skew, e.skew, 1e-5f);
        EXPECT_FALSE (range.symmetricSkew);

        // The default is checked twice: as the plain value a fresh processor holds, and as the
        // parameter's own normalised default converted back to plain units.
        EXPECT_FLOAT_EQ (testutils::getRaw (processor, e.id), e.defaultValue);
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), e.defaultValue);

        switch (e.kind)
        {
            case Kind::Int:    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr); break;
            case Kind::Float:  EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr); break;
            case Kind::Choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (ranged), nullptr); break;
        }
    }
}

TEST (ParameterSet, ChoiceListsAreInOrder)
{
    LumivoxAudioProcessor processor;
    const std::pair<const char*, juce::StringArray> choices[] = {
        { "mode", { "Classic", "Massive", "Swarm" } },
        { "filter_type", { "Lowpass", "Bandpass", "Highpass" } },
        { "lfo_waveform", { "Sine", "Triangle", "Square", "Sample & Hold" } },
        { "lfo_destination", { "Pitch", "Filter", "Pan", "Amp" } },
    };

    for (const auto& [id, names] : choices)
    {
        // testutils::param returns a reference; the cast of its address is null unless the
        // parameter is a choice, and the assert stops before that null is used.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&testutils::param (processor, id));
        ASSERT_NE (choice, nullptr) << id;
        EXPECT_EQ (choice->choices, names) << id;
    }
}

TEST (ParameterSet, SkewCentresAndNormalisedPositions)
{
    LumivoxAudioProcessor processor;
    auto& cutoff = testutils::param (processor, "filter_cutoff");
    auto& rate = testutils::param (processor, "lfo_rate");
    auto& gain = testutils::param (processor, "output_gain");
    auto& voices = testutils::param (processor, "voices");

    // Worked through the skew: 20 + 19980 * 0.5^(1/0.185895) = 20 + 19980 * 0.024 ≈ 500 Hz at the
    // knob's midpoint. The reverse, ((80 - 20) / 19980)^0.185895 ≈ 0.3397, is where the 80 Hz
    // default sits.
    EXPECT_NEAR (cutoff.convertFrom0to1 (0.5f), 500.0f, 0.01f);
    EXPECT_NEAR (cutoff.convertTo0to1 (80.0f), 0.3397f, 1e-4f);
    // 0.02 + 19.98 * 0.5^(1/0.299851) ≈ 2.000, so the 2 Hz default is also the midpoint, which is
    // why its normalised default is 0.5.
    EXPECT_NEAR (rate.convertFrom0to1 (0.5f), 2.0f, 0.001f);
    EXPECT_NEAR (rate.getDefaultValue(), 0.5f, 1e-4f);
    // The gain range is linear: (-6 - (-24)) / 36 = 0.5. Voices defaults to its start, 7, so its
    // normalised default is 0.
    EXPECT_NEAR (gain.getDefaultValue(), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ (voices.getDefaultValue(), 0.0f);
    // Both envelope times use skew 0.3, so the midpoint is start + (end - start) * 0.5^(1/0.3),
    // about 0.0992 of the span: 0.497 s for the 5 s attack and 0.794 s for the 8 s release.
    EXPECT_NEAR (testutils::param (processor, "amp_attack").convertFrom0to1 (0.5f), 0.497f, 0.001f);
    EXPECT_NEAR (testutils::param (processor, "amp_release").convertFrom0to1 (0.5f), 0.794f, 0.001f);
}

TEST (ParameterSet, DefaultTextsFollowTheStep)
{
    LumivoxAudioProcessor processor;
    // Decimal places follow the step: 0.01 gives two, 0.0001 four and 0.001 three. The integer
    // parameter shows a whole number, and choices show the entry's name.
    const std::pair<const char*, const char*> texts[] = {
        { "detune", "25.00" }, { "amp_attack", "0.0060" }, { "lfo_rate", "2.000" },
        { "voices", "7" }, { "mode", "Classic" }, { "filter_type", "Highpass" }, { "output_gain", "-6.00" },
    };

    for (const auto& [id, text] : texts)
    {
        auto& p = testutils::param (processor, id);
        EXPECT_EQ (p.getCurrentValueAsText(), juce::String (text)) << id;
    }

    auto& lfoDestination = testutils::param (processor, "lfo_destination");
    // Text lookup on a choice gives the normalised position of the named entry, here index 2 of
    // four.
    EXPECT_FLOAT_EQ (lfoDestination.getValueForText ("Pan"), lfoDestination.convertTo0to1 (2.0f));
}

TEST (ParameterSet, OutOfRangeWritesAreClampedAndSnapped)
{
    LumivoxAudioProcessor processor;
    // Each case is id, value written and value read back. Writes below and above the range land on
    // its ends, and 11.4 with a step of 1 snaps to 11.
    const std::tuple<const char*, float, float> cases[] = {
        { "voices", 3.0f, 7.0f }, { "voices", 30.0f, 24.0f }, { "voices", 11.4f, 11.0f },
        { "detune", 150.0f, 100.0f }, { "filter_cutoff", 5.0f, 20.0f }, { "amp_release", 20.0f, 8.0f },
        { "mode", 7.0f, 2.0f },
    };

    for (const auto& [id, written, expected] : cases)
    {
        testutils::setRaw (processor, id, written);
        EXPECT_NEAR (testutils::getRaw (processor, id), expected, 1e-3f) << id << " <- " << written;
    }
}
} // namespace
