/*
 * Checks the captioned controls built on framework widgets: the shared caption styling, the knob's
 * rotary slider and value box, how knob and combo split their bounds between caption and control,
 * and that text typed into a knob's value box reaches its slider. Each test builds its control
 * alone, with no window, and reads state back through the framework's getters. The layout tests
 * are tables of given bounds against the expected bounds of each child.
 */
#include "editor/LabelledCombo.h"
#include "editor/LabelledKnob.h"
#include "editor/StyleLabel.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

TEST (LabelledControls, StyleLabelGivesACentredBoldKernedCaptionThatIgnoresClicks)
{
    juce::Label label;
    // Clicks are switched on first, so the later check can only pass if styleLabel turns them off.
    label.setInterceptsMouseClicks (true, true);
    styleLabel (label, "Key Track", juce::Colour (0xffa8adbdu), 10.5f, 0.08f);

    EXPECT_EQ (label.getText(), "Key Track");
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.5f);
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_FLOAT_EQ (label.getFont().getExtraKerningFactor(), 0.08f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xffa8adbdu);

    bool self = true, children = true;
    // getInterceptsMouseClicks writes both flags through the references, so their starting values
    // do not matter.
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (LabelledControls, KnobIsARotaryDragSliderWithAnEditableValueBoxBelow)
{
    LabelledKnob knob ("Cutoff");
    EXPECT_EQ (knob.label.getText(), "Cutoff");
    EXPECT_EQ (knob.label.getFont().getHeight(), 10.5f);
    EXPECT_EQ (knob.label.findColour (juce::Label::textColourId).getARGB(), 0xffa8adbdu);
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (knob.slider.isTextBoxEditable());
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 74);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 16);
    EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffa8adbdu);
    EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxOutlineColourId).getARGB(), 0x00000000u);
    // Exactly two children, the caption and the slider, so the knob adds nothing else that could
    // take space or clicks.
    EXPECT_EQ (knob.getNumChildComponents(), 2);
    EXPECT_TRUE (knob.label.isVisible() && knob.slider.isVisible());
}

TEST (LabelledControls, KnobGivesTheCaptionSixteenPixelsAndTheSliderTheRest)
{
    // Each case gives knob bounds, expected caption bounds and expected slider bounds. The caption
    // takes the top min(16, height) rows and the slider gets whatever is left: 112 x 80 gives a
    // 16-row caption and a slider from y 16 that is 80 - 16 = 64 high. A knob 10 high gives all 10
    // rows to the caption and leaves a slider 0 high at y 10.
    const std::tuple<Rect, Rect, Rect> cases[] = {
        { { 0, 0, 112, 80 }, { 0, 0, 112, 16 }, { 0, 16, 112, 64 } },
        { { 0, 0, 83, 92 }, { 0, 0, 83, 16 }, { 0, 16, 83, 76 } },
        { { 0, 0, 50, 10 }, { 0, 0, 50, 10 }, { 0, 10, 50, 0 } }, // too low: all caption
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };

    for (const auto& [bounds, label, slider] : cases)
    {
        LabelledKnob knob ("Knob");
        knob.setBounds (bounds);
        EXPECT_EQ (knob.label.getBounds(), label) << bounds.toString();
        EXPECT_EQ (knob.slider.getBounds(), slider) << bounds.toString();
    }
}

TEST (LabelledControls, ComboKeepsItsBoxTwentyFourHighAndCentredUnderTheCaption)
{
    // The box's y is the caption height plus (rows left - 24) / 2, rounded toward zero. For 110 x
    // 90 that is 16 + (74 - 24) / 2 = 41. For 80 x 30 it is 16 + (14 - 24) / 2 = 11. For 80 x 8
    // the caption keeps all 8 rows and the box sits at 8 - 12 = -4.
    const std::tuple<Rect, Rect, Rect> cases[] = {
        { { 0, 0, 110, 90 }, { 0, 0, 110, 16 }, { 0, 41, 110, 24 } },
        { { 0, 0, 102, 92 }, { 0, 0, 102, 16 }, { 0, 42, 102, 24 } },
        { { 0, 0, 80, 41 }, { 0, 0, 80, 16 }, { 0, 16, 80, 24 } },   // one pixel to spare: truncates
        { { 0, 0, 80, 30 }, { 0, 0, 80, 16 }, { 0, 11, 80, 24 } },   // short: rides up over the caption
        { { 0, 0, 80, 16 }, { 0, 0, 80, 16 }, { 0, 4, 80, 24 } },    // nothing left: up by 12
        { { 0, 0, 80, 8 }, { 0, 0, 80, 8 }, { 0, -4, 80, 24 } },   // 12 up from under the caption
    };

    for (const auto& [bounds, label, box] : cases)
    {
        LabelledCombo combo ("Type");
        combo.setBounds (bounds);
        EXPECT_EQ (combo.label.getBounds(), label) << bounds.toString();
        EXPECT_EQ (combo.comboBox.getBounds(), box) << bounds.toString();
    }
}

TEST (LabelledControls, ComboHasItsCaptionAndAnEmptyBox)
{
    LabelledCombo combo ("Destination");
    EXPECT_EQ (combo.label.getText(), "Destination");
    // The box starts with no items and no name, so whoever owns it must fill it.
    EXPECT_EQ (combo.comboBox.getNumItems(), 0);
    EXPECT_TRUE (combo.comboBox.getName().isEmpty());
    EXPECT_TRUE (combo.comboBox.isVisible());
}

TEST (LabelledControls, TypingIntoTheValueBoxSetsTheKnob)
{
    LabelledKnob knob ("Detune");
    // Steps of 0.01 so that a typed 42 lands exactly on a step.
    knob.slider.setRange (0.0, 100.0, 0.01);
    knob.setBounds (0, 0, 112, 80);
    knob.slider.showTextBox();
    juce::Label* editor = nullptr;
    // The slider shows its value in a Label child. If there were more than one, the last Label
    // found would be used.
    for (auto* child : knob.slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            editor = label;
    ASSERT_NE (editor, nullptr);
    // showEditor only opens a text editor when the box is editable, which the next assertion
    // relies on.
    editor->showEditor();
    ASSERT_NE (editor->getCurrentTextEditor(), nullptr) << "the value box is read-only";
    editor->getCurrentTextEditor()->setText ("42", false);
    // hideEditor (false) commits the typed text instead of discarding it, and that is what moves
    // the slider.
    editor->hideEditor (false);
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 42.0);
}
} // namespace
