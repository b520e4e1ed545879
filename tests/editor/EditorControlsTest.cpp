/*
 * Tests the editor against a live processor. Each listed knob and combo box must follow its
 * parameter and write it back. Knobs must show their captions, suffixes and expected decimals, and
 * the boxes must count as hovered across their whole width. The output control and the header
 * labels must have their set looks, and the processor must create an editor and outlive it without
 * leaving dangling attachments.
 */
#include "editor/Palette.h"
#include "editor/PluginEditor.h"
#include "editor/ValueBox.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace
{
class EditorControls : public ::testing::Test
{
protected:
    // Declared before the editor, so it is built first and destroyed last; the editor is
    // constructed from it.
    LumivoxAudioProcessor processor;
    LumivoxAudioProcessorEditor editor { processor };
};

TEST_F (EditorControls, EveryKnobIsBoundToItsParameterBothWays)
{
    namespace id = ParamIDs;
    // control, caption, parameter, suffix, a raw value to write, a value to turn the knob to
    const std::tuple<LabelledKnob*, const char*, const char*, const char*, float, float> cases[] = {
        { &editor.voicesKnob, "Voices", id::voices, " v", 19.0f, 11.0f },
        { &editor.detuneKnob, "Detune", id::detune, " %", 63.0f, 12.5f },
        { &editor.curveKnob, "Curve", id::detuneCurve, " %", 10.0f, 90.0f },
        { &editor.phaseKnob, "Phase", id::phase, " %", 33.0f, 66.0f },
        { &editor.mixKnob, "Mix", id::mix, " %", 20.0f, 80.0f },
        { &editor.widthKnob, "Width", id::width, " %", -40.0f, 55.0f },
        { &editor.driftKnob, "Drift", id::drift, " %", 70.0f, 5.0f },
        { &editor.shapeKnob, "Shape", id::oscShape, " %", 45.0f, 100.0f },
        { &editor.subKnob, "Sub", id::subLevel, " %", 30.0f, 60.0f },
        { &editor.cutoffKnob, "Cutoff", id::filterCutoff, " Hz", 1234.0f, 300.0f },
        { &editor.keyTrackKnob, "Key Track", id::filterKeytrack, " %", 10.0f, 90.0f },
        { &editor.resonanceKnob, "Resonance", id::filterResonance, " %", 75.0f, 5.0f },
        { &editor.envKnob, "Env", id::filterEnvAmount, " %", -60.0f, 35.0f },
        { &editor.attackKnob, "Attack", id::ampAttack, " s", 1.5f, 0.02f },
        { &editor.decayKnob, "Decay", id::ampDecay, " s", 0.5f, 2.0f },
        { &editor.sustainKnob, "Sustain", id::ampSustain, " %", 10.0f, 50.0f },
        { &editor.releaseKnob, "Release", id::ampRelease, " s", 6.0f, 0.3f },
        { &editor.lfoRateKnob, "Rate", id::lfoRate, " Hz", 7.5f, 0.5f },
        { &editor.lfoDepthKnob, "Depth", id::lfoDepth, " %", 55.0f, 15.0f },
        { &editor.tiltKnob, "Tilt", id::tilt, " %", -30.0f, 45.0f },
        { &editor.outputKnob, "Output", id::outputGain, " dB", 3.0f, -12.0f },
    };

    // Each case writes the parameter and reads the knob, then turns the knob and reads the
    // parameter, testing both directions of the binding.
    for (const auto& [knob, caption, parameterId, suffix, written, turned] : cases)
    {
        EXPECT_EQ (knob->label.getText(), caption);
        EXPECT_EQ (knob->slider.getTextValueSuffix(), suffix) << caption;

        // No message loop runs between this and the check, so the slider has to pick up the change
        // synchronously.
        testutils::setRaw (processor, parameterId, written);
        // The 1e-3 tolerance absorbs float rounding through the normalised range.
        EXPECT_NEAR (knob->slider.getValue(), written, 1.0e-3) << caption << " does not follow its parameter";

        // Sent synchronously so the parameter is already written when the next line reads it.
        knob->slider.setValue (turned, juce::sendNotificationSync);
        EXPECT_NEAR (testutils::getRaw (processor, parameterId), turned, 1.0e-3) << caption << " does not write its parameter";
    }
    // Only the start of the text is pinned; whatever follows "12 v" is left open.
    EXPECT_TRUE (editor.voicesKnob.slider.getTextFromValue (12.0).startsWith ("12 v"));
}

// The text the knob's value box actually shows, as opposed to what the slider would format.
juce::String shownText (LabelledKnob& knob)
{
    return editortest::valueBoxOf (knob).getText();
}

TEST_F (EditorControls, UnisonKnobsShowWholeNumbersAndTheOthersTheirParametersDecimals)
{
    namespace id = ParamIDs;
    // Unison knobs round to whole numbers: -40.6 shows "-41 %", and -0.4 shows "0 %" with no minus
    // sign.
    const std::tuple<LabelledKnob*, const char*, float, const char*> cases[] = {
        // knob, parameter, raw value, shown text
        { &editor.voicesKnob, id::voices, 7.0f, "7 v" },
        { &editor.voicesKnob, id::voices, 24.0f, "24 v" },
        { &editor.detuneKnob, id::detune, 25.0f, "25 %" },
        { &editor.curveKnob, id::detuneCurve, 33.33f, "33 %" },
        { &editor.phaseKnob, id::phase, 100.0f, "100 %" },
        { &editor.mixKnob, id::mix, 0.0f, "0 %" },
        { &editor.widthKnob, id::width, -40.6f, "-41 %" },
        { &editor.widthKnob, id::width, -0.4f, "0 %" },
        { &editor.driftKnob, id::drift, 15.5f, "16 %" },
        // Everywhere else the parameter's own text, with as many decimals as its step.
        { &editor.shapeKnob, id::oscShape, 12.0f, "12.00 %" },
        { &editor.cutoffKnob, id::filterCutoff, 80.0f, "80.00 Hz" },
        { &editor.attackKnob, id::ampAttack, 0.006f, "0.0060 s" },
        { &editor.lfoRateKnob, id::lfoRate, 2.0f, "2.000 Hz" },
        { &editor.outputKnob, id::outputGain, -6.0f, "-6.00 dB" },
    };

    // The slider's formatting and the box's shown text are both checked, because a box could still
    // show stale text.
    for (const auto& [knob, parameterId, raw, text] : cases)
    {
        testutils::setRaw (processor, parameterId, raw);
        EXPECT_EQ (knob->slider.getTextFromValue (knob->slider.getValue()), text) << knob->label.getText();
        EXPECT_EQ (shownText (*knob), text) << knob->label.getText();
    }

    // Already right before any value changes.
    LumivoxAudioProcessor freshProcessor;
    // A fresh editor must show default values correctly without any parameter change to refresh
    // them.
    LumivoxAudioProcessorEditor freshEditor (freshProcessor);
    EXPECT_EQ (shownText (freshEditor.detuneKnob), "25 %");
    EXPECT_EQ (shownText (freshEditor.widthKnob), "70 %");
}

TEST_F (EditorControls, EveryBoxListsTheChoicesAndIsBoundToItsParameter)
{
    namespace id = ParamIDs;
    const std::tuple<LabelledCombo*, const char*, const char*, juce::StringArray> cases[] = {
        { &editor.filterTypeBox, "Type", id::filterType, { "Lowpass", "Bandpass", "Highpass" } },
        { &editor.lfoWaveformBox, "Waveform", id::lfoWaveform, { "Sine", "Triangle", "Square", "Sample & Hold" } },
        { &editor.lfoDestinationBox, "Destination", id::lfoDestination, { "Pitch", "Filter", "Pan", "Amp" } },
    };

    for (const auto& [box, caption, parameterId, items] : cases)
    {
        EXPECT_EQ (box->label.getText(), caption);
        // An assertion here, so the item loop below never indexes past the box's items.
        ASSERT_EQ (box->comboBox.getNumItems(), items.size()) << caption;
        for (int i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (box->comboBox.getItemText (i), items[i]) << caption;
            // Item ids start at 1 (index i has id i + 1), because a JUCE combo box treats id 0 as
            // no selection.
            EXPECT_EQ (box->comboBox.getItemId (i), i + 1) << caption;
        }

        // For these choice parameters the raw value is the selected index.
        EXPECT_EQ (box->comboBox.getSelectedItemIndex(), (int) testutils::getRaw (processor, parameterId)) << caption;

        for (int choice = 0; choice < items.size(); ++choice)
        {
            testutils::setRaw (processor, parameterId, (float) choice);
            EXPECT_EQ (box->comboBox.getSelectedItemIndex(), choice) << caption;
        }
        // Picking index 1 in the box must set the raw value to 1.0.
        box->comboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (testutils::getRaw (processor, parameterId), 1.0f) << caption;
    }
}

TEST_F (EditorControls, EveryBoxIsUnderThePointerAcrossItsWholeWidth)
{
    // Its border lights up wherever the pointer is over it, not only over the arrow.
    for (auto* box : { &editor.presetBox, &editor.filterTypeBox.comboBox, &editor.lfoWaveformBox.comboBox,
                       &editor.lfoDestinationBox.comboBox })
        for (float across : { 0.1f, 0.5f, 0.95f })
        {
            // The points lie at 10%, 50% and 95% of the width, at mid height. A child component
            // under any of them would be returned instead of the box and fail the check.
            const auto point = juce::Point<int> (juce::roundToInt ((float) box->getWidth() * across), box->getHeight() / 2);
            EXPECT_EQ (box->getComponentAt (point), box) << box->getText() << " at " << point.toString();
        }
}

TEST_F (EditorControls, OutputIsAHorizontalSliderWithATealTrack)
{
    auto& slider = editor.outputKnob.slider;
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (slider.findColour (juce::Slider::trackColourId), Palette::accentTeal);
    EXPECT_EQ (slider.findColour (juce::Slider::backgroundColourId), Palette::track);

    // Only the output control is linear; these sample knobs must stay rotary.
    for (auto* knob : { &editor.voicesKnob, &editor.tiltKnob, &editor.cutoffKnob })
        EXPECT_EQ (knob->slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}

TEST_F (EditorControls, HeaderAndFooterTexts)
{
    // Each label's text, ARGB colour, font height, boldness and extra kerning are pinned exactly.
    const std::tuple<juce::Label*, const char*, juce::uint32, float, float> cases[] = {
        { &editor.titleLabel, "LUMIVOX", 0xffeef0f6, 22.0f, 0.14f },
        { &editor.subtitleLabel, "THE NEXT GENERATION OF SUPERSAW", 0xff6e7384, 10.0f, 0.18f },
        { &editor.algorithmLabel, "Algorithm", 0xff6e7384, 10.0f, 0.14f },
        { &editor.brandLabel, "ORVANE", 0xff6e7384, 10.0f, 0.28f },
    };

    for (const auto& [label, text, colour, height, kerning] : cases)
    {
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), colour) << text;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), height) << text;
        EXPECT_TRUE (label->getFont().isBold()) << text;
        EXPECT_FLOAT_EQ (label->getFont().getExtraKerningFactor(), kerning) << text;
    }
}

TEST (EditorLifetime, ProcessorMakesTheEditorAndOutlivesIt)
{
    LumivoxAudioProcessor processor;
    {
        // createEditor hands over ownership; the unique_ptr deletes the editor at the end of this
        // block while the processor lives on.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (dynamic_cast<LumivoxAudioProcessorEditor*> (editor.get()), nullptr);
        // The editor opens at 940 x 880.
        EXPECT_EQ (editor->getWidth(), 940);
        EXPECT_EQ (editor->getHeight(), 880);
    }
    // Parameter changes after the editor is gone reach no dangling attachment.
    testutils::setRaw (processor, ParamIDs::detune, 80.0f);
    // A choice parameter is changed too, as well as the continuous one above.
    testutils::setRaw (processor, ParamIDs::mode, 1.0f);
    // The processor still takes and reports parameter values after its editor is gone.
    EXPECT_FLOAT_EQ (testutils::getRaw (processor, ParamIDs::detune), 80.0f);
}
} // namespace
