/*
 * Checks the custom look-and-feel against the palette: the framework colour ids it sets, the fonts
 * it hands out for buttons, boxes and menus, and what its drawing methods put into images. Drawing
 * tests paint into an image or take a component snapshot, then sample chosen pixels with the
 * pixeltest helpers. Those helpers compare colours by their largest channel difference, within a
 * tolerance. The points sampled come from the same proportions the drawing uses, such as fractions
 * of the knob radius or the arrow's distance from the box edge.
 */
#include "editor/LumivoxLookAndFeel.h"
#include "editor/Palette.h"
#include "editor/PixelTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (LookAndFeel, SetsTheFrameworkColoursToThePalette)
{
    LumivoxLookAndFeel lf;
    // Each case gives a label for failure messages, a framework colour id and the ARGB value the
    // look-and-feel must return for it.
    const std::tuple<const char*, int, juce::uint32> cases[] = {
        { "rotary fill", juce::Slider::rotarySliderFillColourId, 0xff2dd4bf },
        { "rotary outline", juce::Slider::rotarySliderOutlineColourId, 0xff2e323e },
        { "thumb", juce::Slider::thumbColourId, 0xffffffff },
        { "label text", juce::Label::textColourId, 0xffeef0f6 },
        { "combo background", juce::ComboBox::backgroundColourId, 0xff1e212a },
        { "combo outline", juce::ComboBox::outlineColourId, 0xff282c38 },
        { "combo text", juce::ComboBox::textColourId, 0xffeef0f6 },
        { "combo arrow", juce::ComboBox::arrowColourId, 0xff2dd4bf },
        { "combo button", juce::ComboBox::buttonColourId, 0xff1e212a },
        { "combo focus outline", juce::ComboBox::focusedOutlineColourId, 0xff2dd4bf },
        { "menu background", juce::PopupMenu::backgroundColourId, 0xff1b1e27 },
        { "menu text", juce::PopupMenu::textColourId, 0xffeef0f6 },
        { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId, 0x402dd4bf },
        { "menu highlighted text", juce::PopupMenu::highlightedTextColourId, 0xffeef0f6 },
        { "button", juce::TextButton::buttonColourId, 0xff1e212a },
        { "button on", juce::TextButton::buttonOnColourId, 0xff2dd4bf },
        { "button text off", juce::TextButton::textColourOffId, 0xffa8adbd },
        { "button text on", juce::TextButton::textColourOnId, 0xff10121a },
    };

    for (const auto& [name, colourId, argb] : cases)
        EXPECT_EQ (lf.findColour (colourId).getARGB(), argb) << name;
}

TEST (LookAndFeel, ButtonFontShrinksWithLowButtonsAndStopsAtThirteen)
{
    LumivoxLookAndFeel lf;
    juce::TextButton button;
    // The expected height is 0.45 x the button height, capped at 13: 10 gives 4.5 and 28 gives
    // 12.6. At 29 the formula would give 13.05, so from there on the cap applies.
    const std::pair<int, float> cases[] = { { 10, 4.5f }, { 22, 9.9f }, { 26, 11.7f }, { 28, 12.6f },
                                            { 29, 13.0f }, { 60, 13.0f } };

    for (const auto& [buttonHeight, expected] : cases)
    {
        const auto font = lf.getTextButtonFont (button, buttonHeight);
        EXPECT_NEAR (font.getHeight(), expected, 1.0e-4f) << "button height " << buttonHeight;
        EXPECT_TRUE (font.isBold());
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.08f);
    }
}

TEST (LookAndFeel, BoxAndMenuFontsArePlainThirteen)
{
    LumivoxLookAndFeel lf;
    juce::ComboBox box;
    // A single loop holds the combo box font and the popup menu font to the same plain 13-point
    // style.
    for (const auto& font : { lf.getComboBoxFont (box), lf.getPopupMenuFont() })
    {
        EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
        EXPECT_FALSE (font.isBold());
        EXPECT_FALSE (font.isItalic());
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
    }
}

// Horizontal extent of the combo box's arrow: columns holding a mostly teal pixel.
std::pair<int, int> arrowColumns (const juce::Image& image)
{
    // first and last stay -1 when no column matches, and the caller reads that as no arrow drawn.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (pixeltest::channelDistance (image.getPixelAt (x, y), Palette::accentTeal) < 60)
            {
                if (first < 0)
                    first = x;
                last = x;
                // One matching pixel is enough to mark the column, so the scan moves on to the
                // next x.
                break;
            }
    return { first, last };
}

TEST (LookAndFeel, ComboArrowIsCappedAtNinePixelsAndSitsTenPixelsFromTheRight)
{
    LumivoxLookAndFeel lf;
    // Width of the arrow for a box of the given height: 0.32 x (height - 1), at most 9.
    const std::pair<int, float> cases[] = { { 30, 9.0f }, { 60, 9.0f }, { 20, 6.08f } };

    for (const auto& [height, arrowWidth] : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lf);
        box.setBounds (0, 0, 120, height);
        // Snapshot at scale 4, so the arrow is four times as wide in the image as in the box, and
        // the tolerances below are image pixels.
        const auto image = pixeltest::snapshot (box, 4.0f);
        // The look-and-feel is detached once the snapshot is taken, before the box is destroyed at
        // the end of the iteration.
        box.setLookAndFeel (nullptr);

        const auto [first, last] = arrowColumns (image);
        ASSERT_GE (first, 0) << "no arrow in a box " << height << " high";
        // The arrow's right end sits 10 px left of the centre of the last column, 119.5, all
        // scaled by 4: (119.5 - 10) x 4 = 438. It is compared with last + 1, the column just past
        // the arrow.
        const float right = (119.0f + 0.5f - 10.0f) * 4.0f;
        EXPECT_NEAR ((float) (last + 1 - first), arrowWidth * 4.0f, 2.0f) << "height " << height;
        EXPECT_NEAR ((float) (last + 1), right, 1.5f) << "height " << height;
    }
}

// A knob drawn big, so that the pointer and the arcs are several pixels thick.
juce::Image drawKnob (LumivoxLookAndFeel& lf, float pos, float start, float end, int w = 400, int h = 400)
{
    // The image is filled with opaque black, so anything the knob leaves unpainted reads as black.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    juce::Slider slider;
    // Draws straight through the look-and-feel into a w x h area at the origin; the slider is only
    // passed along as an argument.
    lf.drawRotarySlider (g, 0, 0, w, h, pos, start, end, slider);
    return image;
}

juce::Point<int> onCircle (float cx, float cy, float radius, float angle)
{
    // Angle 0 points up and grows clockwise on a y-down image, hence sin for x and minus cos for
    // y. At angle pi/2 and radius 10 about (0, 0) this gives (10, 0).
    return { juce::roundToInt (cx + radius * std::sin (angle)), juce::roundToInt (cy - radius * std::cos (angle)) };
}

TEST (LookAndFeel, KnobPointerRunsFromTealAtMinimumToVioletAtMaximum)
{
    LumivoxLookAndFeel lf;
    const float start = juce::MathConstants<float>::pi * 1.2f;
    const float end = juce::MathConstants<float>::pi * 2.8f;
    // R is half the 400 px image and B = 0.62 R = 124. The pointer body is sampled at 0.6 B and
    // its white tip at 0.88 B.
    const float R = 200.0f, B = 0.62f * R;

    const std::tuple<float, juce::Colour> cases[] = {
        { 0.0f, Palette::accentTeal },
        { 1.0f, Palette::accentViolet },
        { 0.5f, Palette::accentTeal.interpolatedWith (Palette::accentViolet, 0.5f) },
    };

    for (const auto& [pos, pointerColour] : cases)
    {
        const auto image = drawKnob (lf, pos, start, end);
        // The pointer angle moves linearly from start to end with pos. At pos 0.5 it is 1.2 pi +
        // 0.5 x 1.6 pi = 2 pi, straight up.
        const float v = start + pos * (end - start);
        const auto mid = onCircle (200.0f, 200.0f, 0.6f * B, v);
        EXPECT_TRUE (pixeltest::pixelNear (image, mid.x, mid.y, pointerColour, 3)) << "pos " << pos;

        const auto tip = onCircle (200.0f, 200.0f, 0.88f * B, v);
        EXPECT_TRUE (pixeltest::pixelNear (image, tip.x, tip.y, Palette::white, 3)) << "pos " << pos;
    }
}

TEST (LookAndFeel, KnobValueArcGradientIsFixedToTheRangeNotTheValue)
{
    LumivoxLookAndFeel lf;
    const float start = juce::MathConstants<float>::pi * 1.2f;
    const float end = juce::MathConstants<float>::pi * 2.8f;
    // A = 0.8 x 200 = 160 is the radius at which both arcs are sampled.
    const float A = 0.8f * 200.0f;

    // Near the start of the range the value arc is teal whatever the value; past the value
    // the background arc shows in `track`.
    const auto nearStart = onCircle (200.0f, 200.0f, A, start + 0.1f);
    const auto nearEnd = onCircle (200.0f, 200.0f, A, end - 0.1f);
    // At pos 0.5 and at pos 1 the value arc covers the start of the range and is teal there in
    // both cases, so the gradient does not stretch with the value.
    for (float pos : { 0.5f, 1.0f })
        EXPECT_TRUE (pixeltest::pixelNear (drawKnob (lf, pos, start, end), nearStart.x, nearStart.y,
                                           Palette::accentTeal, 24)) << "pos " << pos;

    // Only at full value does the value arc reach the far end, where it is violet. At half value
    // the far end shows the flat track colour, and at zero so does the start.
    EXPECT_TRUE (pixeltest::pixelNear (drawKnob (lf, 1.0f, start, end), nearEnd.x, nearEnd.y, Palette::accentViolet, 24));
    EXPECT_TRUE (pixeltest::pixelNear (drawKnob (lf, 0.5f, start, end), nearEnd.x, nearEnd.y, Palette::track, 2));
    EXPECT_TRUE (pixeltest::pixelNear (drawKnob (lf, 0.0f, start, end), nearStart.x, nearStart.y, Palette::track, 2));
}

TEST (LookAndFeel, KnobInANonSquareAreaIsCentredWithTheShorterSideAsDiameter)
{
    LumivoxLookAndFeel lf;
    const float start = juce::MathConstants<float>::pi * 1.2f;
    const float end = juce::MathConstants<float>::pi * 2.8f;
    // 600 wide, 400 high: radius 200 about (300, 200). The arc's top point is at (300, 40).
    const auto image = drawKnob (lf, 0.0f, start, end, 600, 400);
    // (60, 200) and (540, 200) lie 240 px from the centre, beyond the 200 px radius, so they must
    // stay black.
    EXPECT_TRUE (pixeltest::pixelNear (image, 300, 40, Palette::track, 2));
    EXPECT_TRUE (pixeltest::pixelNear (image, 60, 200, juce::Colours::black, 0));
    EXPECT_TRUE (pixeltest::pixelNear (image, 540, 200, juce::Colours::black, 0));
}

TEST (LookAndFeel, LitButtonIsAGradientWithoutBorderAndUnlitFollowsTheMouse)
{
    LumivoxLookAndFeel lf;
    juce::TextButton button;
    button.setBounds (0, 0, 100, 30);

    // Toggle state chooses lit or unlit. The red colour passed in never appears among the expected
    // pixels, which are all palette colours.
    auto draw = [&] (bool lit, bool highlighted)
    {
        button.setToggleState (lit, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, 100, 30, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        lf.drawButtonBackground (g, button, juce::Colours::red, highlighted, false);
        return image;
    };

    for (bool highlighted : { false, true })
    {
        const auto lit = draw (true, highlighted);
        // Teal near the top-left and violet near the bottom-right, whether the mouse is over the
        // button or not.
        EXPECT_TRUE (pixeltest::pixelNear (lit, 3, 3, Palette::accentTeal, 12));
        EXPECT_TRUE (pixeltest::pixelNear (lit, 96, 26, Palette::accentViolet, 12));
        // No border: the top edge is the gradient, not the outline colour.
        EXPECT_GT (pixeltest::channelDistance (lit.getPixelAt (50, 0), Palette::outline), 40);
    }

    // Unlit, the button is filled with controlFill and has an outline on its edge. With the mouse
    // over it, the fill changes to controlHover.
    const auto unlit = draw (false, false);
    EXPECT_TRUE (pixeltest::pixelNear (unlit, 50, 15, Palette::controlFill));
    EXPECT_TRUE (pixeltest::pixelNear (unlit, 50, 0, Palette::outline, 8));
    EXPECT_TRUE (pixeltest::pixelNear (draw (false, true), 50, 15, Palette::controlHover));
}

TEST (LookAndFeel, PopupMenuBackgroundFillsItsCornersAndHasARoundedOutline)
{
    LumivoxLookAndFeel lf;
    const int w = 120, h = 80;
    // Painted over white, as an opaque menu window without a compositor would show what is left
    // unpainted.
    juce::Image image (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        lf.drawPopupMenuBackground (g, w, h);
    }
    EXPECT_TRUE (pixeltest::pixelNear (image, 60, 40, Palette::bgRaised));
    EXPECT_TRUE (pixeltest::pixelNear (image, 60, 0, Palette::outline, 8));
    EXPECT_TRUE (pixeltest::pixelNear (image, 0, 40, Palette::outline, 8));

    // Each corner pixel must be fully opaque bgRaised, so the rounded outline leaves none of the
    // white underneath showing.
    for (auto [x, y] : { std::pair { 0, 0 }, std::pair { w - 1, 0 }, std::pair { 0, h - 1 }, std::pair { w - 1, h - 1 } })
    {
        EXPECT_TRUE (pixeltest::pixelNear (image, x, y, Palette::bgRaised, 0)) << "corner pixel " << x << ", " << y;
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << "corner pixel " << x << ", " << y;
    }
}

TEST (LookAndFeel, TheWholeComboBoxIsUnderThePointerNotOnlyItsArrow)
{
    // The border lights up while the pointer is over the box itself; the box's text must not
    // take the pointer for itself, or only the arrow strip would light it.
    LumivoxLookAndFeel lf;
    // The box is visible and has a selected item, so its text child has something to show when the
    // hit test runs.
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.addItem ("Lowpass", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 110, 24);
    box.setVisible (true);

    // Points over the text, the middle, near the top and over the arrow strip must all resolve to
    // the box itself.
    for (auto [x, y] : { std::pair { 10, 12 }, std::pair { 55, 12 }, std::pair { 80, 5 }, std::pair { 104, 12 } })
        EXPECT_EQ (box.getComponentAt (x, y), &box) << "pointer at " << x << ", " << y;

    // A box whose text can be typed into keeps a text field that takes clicks.
    box.setEditableText (true);
    // Once editable, the text field under (10, 12) takes the hit instead of the box.
    EXPECT_NE (box.getComponentAt (10, 12), &box);
    box.setLookAndFeel (nullptr);
}
} // namespace
