/*
 * Tests how typed text becomes a parameter value. First the parser alone: for each unit, it is fed
 * numbers, decimal commas, k suffixes, ms for seconds and text it must reject. Then the whole path
 * through the editor: text set into a knob's value box must reach the processor's parameter,
 * clamped to its range, or leave the parameter unchanged. The fixture builds a processor and its
 * editor, and each case sets the raw parameter first so that earlier cases cannot affect it.
 */
#include "editor/PluginEditor.h"
#include "editor/TypedValue.h"
#include "editor/ValueBox.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
TEST (TypedValue, ReadsNumbersWithTheControlsUnitOrAScaledFormOfIt)
{
    // Accepted: an optional sign, one decimal point or comma, and the unit with or without a space
    // and in any letter case. k multiplies by 1000 for Hz and ms divides by 1000 for s. Rejected:
    // other units, exponents, hex, nan and inf, two numbers, and a 70-digit string, while a
    // 20-digit one reads as 1e20.
    const std::tuple<const char*, const char*, std::optional<double>> cases[] = {
        // unit, typed text, value (none: not a value)
        { "%", "40", 40.0 },
        { "%", "40 %", 40.0 },
        { "%", "40%", 40.0 },
        { "%", "  12.5  ", 12.5 },
        { "%", "-35", -35.0 },
        { "%", "+7", 7.0 },
        { "%", "0,5", 0.5 },
        { "%", ".5", 0.5 },
        { "%", "5.", 5.0 },
        { "Hz", "1k", 1000.0 },
        { "Hz", "1.5k", 1500.0 },
        { "Hz", "1,5 K", 1500.0 },
        { "Hz", "2 kHz", 2000.0 },
        { "Hz", "2khz", 2000.0 },
        { "Hz", "250 Hz", 250.0 },
        { "Hz", "250hz", 250.0 },
        { "s", "250 ms", 0.25 },
        { "s", "250ms", 0.25 },
        { "s", "0,5", 0.5 },
        { "s", "2 s", 2.0 },
        { "dB", "-6 dB", -6.0 },
        { "dB", "-6db", -6.0 },
        { "dB", "\xe2\x88\x92" "6 dB", -6.0 }, // a typographic minus sign
        { "v", "12 v", 12.0 },
        { "v", "12", 12.0 },
        { "%", "99999999999999999999", 1.0e20 },

        // Not values: the control keeps what it had.
        { "%", "abc", std::nullopt },
        { "%", "", std::nullopt },
        { "%", "   ", std::nullopt },
        { "%", "-", std::nullopt },
        { "%", ".", std::nullopt },
        { "%", "1.2.3", std::nullopt },
        { "%", "1,2,3", std::nullopt },
        { "%", "--5", std::nullopt },
        { "%", "5 5", std::nullopt },
        { "%", "40 dB", std::nullopt },
        { "%", "1k", std::nullopt },
        { "%", "1e3", std::nullopt },
        { "%", "nan", std::nullopt },
        { "%", "inf", std::nullopt },
        { "Hz", "250 ms", std::nullopt },
        { "Hz", "1 MHz", std::nullopt },
        { "Hz", "k", std::nullopt },
        { "s", "-6 dB", std::nullopt },
        { "s", "1k", std::nullopt },
        { "dB", "40 %", std::nullopt },
        { "%", "0x10", std::nullopt },
        { "%", "1234567890123456789012345678901234567890123456789012345678901234567890", std::nullopt },
    };

    for (const auto& [unit, text, expected] : cases)
    {
        // The text is decoded as UTF-8, so the typographic minus sign arrives as a single
        // character.
        const auto value = parseTypedValue (juce::String::fromUTF8 (text), unit);
        // ASSERT ends the test at the first wrong accept or reject, before an empty result could
        // be dereferenced below.
        ASSERT_EQ (value.has_value(), expected.has_value()) << "\"" << text << "\" on a control in " << unit;
        if (expected)
        {
            EXPECT_DOUBLE_EQ (*value, *expected) << "\"" << text << "\" on a control in " << unit;
        }
    }
}

using editortest::valueBoxOf;

class TypingIntoKnobs : public ::testing::Test
{
protected:
    LumivoxAudioProcessor processor;
    // The editor is declared after the processor it takes, so it is built after the processor and
    // destroyed before it.
    LumivoxAudioProcessorEditor editor { processor };

    // Types text into a knob's value box and presses return.
    static void type (LabelledKnob& knob, const juce::String& text)
    {
        // sendNotificationSync makes the box's listeners handle the new text before setText
        // returns, as pressing return would.
        valueBoxOf (knob).setText (text, juce::sendNotificationSync);
    }
};

TEST_F (TypingIntoKnobs, EveryKnobReadsItsOwnUnitsAndKeepsItsValueOnText)
{
    namespace id = ParamIDs;
    // Out-of-range values clamp: 12 into release gives 8, -250 into width gives -100 and 30 voices
    // give 24. "1k" on the LFO rate reads as 1000 Hz and clamps to 20. Text in a foreign unit
    // leaves the value as it was.
    const std::tuple<LabelledKnob*, const char*, float, const char*, float> cases[] = {
        // knob, parameter, value before, typed text, value after
        { &editor.phaseKnob, id::phase, 40.0f, "abc", 40.0f },
        { &editor.phaseKnob, id::phase, 40.0f, "", 40.0f },
        { &editor.cutoffKnob, id::filterCutoff, 80.0f, "1k", 1000.0f },
        { &editor.cutoffKnob, id::filterCutoff, 80.0f, "1.5k", 1500.0f },
        { &editor.cutoffKnob, id::filterCutoff, 80.0f, "2 kHz", 2000.0f },
        { &editor.cutoffKnob, id::filterCutoff, 80.0f, "250 Hz", 250.0f },
        { &editor.cutoffKnob, id::filterCutoff, 80.0f, "250 ms", 80.0f },
        { &editor.decayKnob, id::ampDecay, 0.12f, "0,5", 0.5f },
        { &editor.decayKnob, id::ampDecay, 0.12f, "250 ms", 0.25f },
        { &editor.attackKnob, id::ampAttack, 0.006f, "1.5 s", 1.5f },
        { &editor.releaseKnob, id::ampRelease, 0.25f, "12", 8.0f },
        { &editor.outputKnob, id::outputGain, -6.0f, "-12 dB", -12.0f },
        { &editor.outputKnob, id::outputGain, -6.0f, "40 %", -6.0f },
        { &editor.detuneKnob, id::detune, 25.0f, "40 %", 40.0f },
        { &editor.detuneKnob, id::detune, 25.0f, "40%", 40.0f },
        { &editor.widthKnob, id::width, 70.0f, "-250", -100.0f },
        { &editor.lfoRateKnob, id::lfoRate, 2.0f, "1k", 20.0f },
        { &editor.lfoRateKnob, id::lfoRate, 2.0f, "0,25 Hz", 0.25f },
        { &editor.voicesKnob, id::voices, 7.0f, "12 v", 12.0f },
        { &editor.voicesKnob, id::voices, 7.0f, "30", 24.0f },
        { &editor.voicesKnob, id::voices, 9.0f, "lots", 9.0f },
        { &editor.sustainKnob, id::ampSustain, 85.0f, "-6 dB", 85.0f },
    };

    for (const auto& [knob, parameterId, before, text, after] : cases)
    {
        testutils::setRaw (processor, parameterId, before);
        type (*knob, text);
        // The tolerance scales with the size of the value: 1.0e-3 x max(1, |after|) is 0.001 for
        // 0.25 and 2 for 2000.
        EXPECT_NEAR (testutils::getRaw (processor, parameterId), after, 1.0e-3f * std::max (1.0f, std::abs (after)))
            << "\"" << text << "\" typed into " << knob->label.getText();
        // The box shows the value again, whatever was typed.
        EXPECT_EQ (valueBoxOf (*knob).getText(), knob->slider.getTextFromValue (knob->slider.getValue()))
            << "\"" << text << "\" typed into " << knob->label.getText();
    }
}
} // namespace
