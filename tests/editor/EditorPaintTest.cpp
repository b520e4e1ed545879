#include "editor/Palette.h"
#include "editor/PixelTestUtils.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using pixeltest::channelDistance;
using pixeltest::pixelNear;

// Number of pixels in an area whose colour is within `tolerance` of `colour`.
int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += channelDistance (image.getPixelAt (x, y), colour) <= tolerance ? 1 : 0;
    return count;
}

int closestDistance (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int best = 1000;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::min (best, channelDistance (image.getPixelAt (x, y), colour));
    return best;
}

class EditorPaint : public ::testing::Test
{
protected:
    LumivoxAudioProcessor processor;
    std::unique_ptr<LumivoxAudioProcessorEditor> editor = std::make_unique<LumivoxAudioProcessorEditor> (processor);
};

TEST_F (EditorPaint, BackgroundPanelsAndCaptions)
{
    const auto image = pixeltest::snapshot (*editor);
    ASSERT_EQ (image.getWidth(), 940);

    // Vertical gradient behind everything, visible in the 10 px margin.
    EXPECT_TRUE (pixelNear (image, 2, 1, Palette::bgWindow, 1));
    EXPECT_TRUE (pixelNear (image, 937, 878, Palette::bgPanel, 1));
    EXPECT_TRUE (pixelNear (image, 2, 440, Palette::bgWindow.interpolatedWith (Palette::bgPanel, 0.5f), 1));

    // Outer panel, and its faint top highlight: a 1 px line centred on y = 11, so half of it
    // falls on pixel row 11.
    EXPECT_TRUE (pixelNear (image, 16, 440, Palette::bgRaised));
    EXPECT_TRUE (pixelNear (image, 470, 11, Palette::bgRaised.overlaidWith (Palette::white.withAlpha (0.5f * 15.0f / 255.0f)), 3));
    EXPECT_TRUE (pixelNear (image, 470, 13, Palette::bgRaised));

    // Section panels between and around their controls.
    for (auto [x, y] : { std::pair { 30, 350 }, std::pair { 270, 500 }, std::pair { 418, 650 }, std::pair { 900, 720 } })
        EXPECT_TRUE (pixelNear (image, x, y, Palette::controlFill)) << x << ", " << y;
    // The gap between two sections shows the outer panel.
    EXPECT_TRUE (pixelNear (image, 279, 500, Palette::bgRaised));

    // Section titles sit in the top-left corner of their panels.
    const juce::Rectangle<int> unisonTitle (34, 270, 60, 16);
    EXPECT_GT (countNear (image, unisonTitle, Palette::textDim, 30), 20) << "no UNISON caption";
    EXPECT_EQ (countNear (image, unisonTitle.withX (600), Palette::textDim, 30), 0);
    const juce::Rectangle<int> masterTitle (34, 718, 60, 16);
    EXPECT_GT (countNear (image, masterTitle, Palette::textDim, 30), 20) << "no MASTER caption";
}

TEST_F (EditorPaint, PreviewRepaintAloneLooksLikeAWholeRepaint)
{
    // The preview repaints alone 30 times a second, with what shows through its corners taken
    // from a picture kept for the purpose: it must match what a whole repaint paints there.
    const auto whole = pixeltest::snapshot (*editor);
    const auto area = editor->preview.getBounds();
    for (int round = 0; round < 2; ++round)
    {
        const auto alone = editor->createComponentSnapshot (area, true, 1.0f);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                ASSERT_TRUE (pixelNear (alone, x, y, whole.getPixelAt (area.getX() + x, area.getY() + y), 1))
                    << "round " << round << ", preview pixel " << x << ", " << y;
    }
}

TEST_F (EditorPaint, LitAndUnlitButtons)
{
    const auto image = pixeltest::snapshot (*editor);
    // LEAD (726, 24, 60, 22) is lit: teal at its left end, violet at its right.
    EXPECT_LE (channelDistance (image.getPixelAt (731, 35), Palette::accentTeal), 40);
    EXPECT_LE (channelDistance (image.getPixelAt (781, 35), Palette::accentViolet), 40);
    // BASS (598, 24, 60, 22) is not.
    EXPECT_TRUE (pixelNear (image, 603, 35, Palette::controlFill));
    // CLASSIC (235, 226, 150, 26) is lit by the default mode, MASSIVE is not.
    EXPECT_LE (channelDistance (image.getPixelAt (240, 239), Palette::accentTeal), 40);
    EXPECT_TRUE (pixelNear (image, 400, 239, Palette::controlFill));
}

TEST_F (EditorPaint, OutputSliderTrackIsTealUpToTheValue)
{
    testutils::setRaw (processor, ParamIDs::outputGain, -6.0f); // half way
    const auto image = pixeltest::snapshot (*editor);
    const auto slider = editor->getLocalArea (&editor->outputKnob.slider, editor->outputKnob.slider.getLocalBounds());
    const auto column = [&] (float proportion)
    {
        return juce::Rectangle<int> (slider.getX() + juce::roundToInt ((float) slider.getWidth() * proportion),
                                     slider.getY(), 1, slider.getHeight());
    };
    EXPECT_LE (closestDistance (image, column (0.2f), Palette::accentTeal), 6);
    EXPECT_LE (closestDistance (image, column (0.85f), Palette::track), 3);
    EXPECT_GT (closestDistance (image, column (0.85f), Palette::accentTeal), 60);
}

// The pointer of a knob, found where it should be: the colour closest to `expected` among the
// pixels around the middle of the pointer line, painted at six times the size.
int pointerDistance (LumivoxAudioProcessorEditor& editor, LabelledKnob& knob, juce::Colour expected)
{
    constexpr float scale = 6.0f;
    auto& slider = knob.slider;
    const auto area = editor.getLocalArea (&knob, knob.getLocalBounds());
    const auto image = editor.createComponentSnapshot (area, true, scale);

    const auto layout = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds.toFloat();
    const auto rotary = slider.getRotaryParameters();
    const float R = std::min (layout.getWidth(), layout.getHeight()) * 0.5f;
    const float B = 0.62f * R;
    const auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());
    const float v = rotary.startAngleRadians + proportion * (rotary.endAngleRadians - rotary.startAngleRadians);
    const auto centreInSlider = layout.getCentre();
    const auto mid = centreInSlider + juce::Point<float> (0.6f * B * std::sin (v), -0.6f * B * std::cos (v));
    const auto inKnob = mid + slider.getPosition().toFloat();

    const auto px = juce::roundToInt (inKnob.x * scale);
    const auto py = juce::roundToInt (inKnob.y * scale);
    return closestDistance (image, { px - 2, py - 2, 5, 5 }, expected);
}

TEST_F (EditorPaint, KnobPointerIsTealAtMinimumAndVioletAtMaximum)
{
    testutils::setRaw (processor, ParamIDs::detune, 0.0f);
    testutils::setRaw (processor, ParamIDs::phase, 100.0f);
    EXPECT_LE (pointerDistance (*editor, editor->detuneKnob, Palette::accentTeal), 8);
    EXPECT_GT (pointerDistance (*editor, editor->detuneKnob, Palette::accentViolet), 60);
    EXPECT_LE (pointerDistance (*editor, editor->phaseKnob, Palette::accentViolet), 8);
    EXPECT_GT (pointerDistance (*editor, editor->phaseKnob, Palette::accentTeal), 60);
}

TEST_F (EditorPaint, PreviewBackgroundAndCurve)
{
    const auto image = pixeltest::snapshot (*editor);
    const auto preview = editor->preview.getBounds(); // 24, 98, 892, 100

    // Above the plot area (inset 10) there is only background.
    EXPECT_TRUE (pixelNear (image, preview.getX() + 40, preview.getY() + 4, Palette::bgDeepest, 1));
    EXPECT_TRUE (pixelNear (image, preview.getRight() - 40, preview.getBottom() - 4, Palette::bgDeepest, 1));

    // The curve crosses every column of the plot.
    const auto plot = preview.reduced (10);
    int columnsWithCurve = 0, columns = 0;
    for (int x = plot.getX() + 2; x < plot.getRight() - 2; x += 7, ++columns)
        if (closestDistance (image, { x, plot.getY(), 1, plot.getHeight() }, Palette::waveLine) <= 60)
            ++columnsWithCurve;
    EXPECT_EQ (columnsWithCurve, columns);

    // The area under the curve is tinted, the area above it is not.
    const int x = plot.getX() + plot.getWidth() / 3;
    int curveY = -1;
    for (int y = plot.getY(); y < plot.getBottom() && curveY < 0; ++y)
        if (channelDistance (image.getPixelAt (x, y), Palette::waveLine) <= 60)
            curveY = y;
    ASSERT_GE (curveY, 0);
    if (curveY > plot.getY() + 3)
    {
        EXPECT_TRUE (pixelNear (image, x, plot.getY(), Palette::bgDeepest, 1));
    }
    ASSERT_LT (curveY + 4, plot.getBottom() - 1);
    const auto under = image.getPixelAt (x, curveY + 4);
    EXPECT_GT (under.getGreen(), Palette::bgDeepest.getGreen() + 4) << "no teal tint under the curve";
}
} // namespace
