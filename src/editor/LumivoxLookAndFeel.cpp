#include "editor/LumivoxLookAndFeel.h"

#include "editor/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
// A one-pixel border drawn on pixel centres: half a pixel in from every edge.
juce::Rectangle<float> borderRect (int width, int height)
{
    return { 0.5f, 0.5f, (float) std::max (width - 1, 0), (float) std::max (height - 1, 0) };
}

juce::Point<float> pointOnCircle (float cx, float cy, float radius, float angle)
{
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}
} // namespace

LumivoxLookAndFeel::LumivoxLookAndFeel()
{
    setColour (juce::Slider::rotarySliderFillColourId, Palette::accentTeal);
    setColour (juce::Slider::rotarySliderOutlineColourId, Palette::track);
    setColour (juce::Slider::thumbColourId, Palette::white);
    setColour (juce::Label::textColourId, Palette::textBright);
    setColour (juce::ComboBox::backgroundColourId, Palette::controlFill);
    setColour (juce::ComboBox::outlineColourId, Palette::outline);
    setColour (juce::ComboBox::textColourId, Palette::textBright);
    setColour (juce::ComboBox::arrowColourId, Palette::accentTeal);
    setColour (juce::ComboBox::buttonColourId, Palette::controlFill);
    setColour (juce::ComboBox::focusedOutlineColourId, Palette::accentTeal);
    setColour (juce::PopupMenu::backgroundColourId, Palette::bgRaised);
    setColour (juce::PopupMenu::textColourId, Palette::textBright);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accentTeal.withAlpha (0.25f));
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::textBright);
    setColour (juce::TextButton::buttonColourId, Palette::controlFill);
    setColour (juce::TextButton::buttonOnColourId, Palette::accentTeal);
    setColour (juce::TextButton::textColourOffId, Palette::textMuted);
    setColour (juce::TextButton::textColourOnId, Palette::bgWindow);
}

void LumivoxLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto r = borderRect (button.getWidth(), button.getHeight());
    constexpr float corner = 6.0f;
    juce::Colour border;

    if (button.getToggleState())
    {
        // A lit button is the accent gradient, corner to corner, whatever the mouse does.
        g.setGradientFill (juce::ColourGradient (Palette::accentTeal, r.getX(), r.getY(),
                                                 Palette::accentViolet, r.getRight(), r.getBottom(), false));
        g.fillRoundedRectangle (r, corner);
        border = juce::Colour (0x00000000u);
    }
    else
    {
        g.setColour (shouldDrawButtonAsHighlighted ? Palette::controlHover : Palette::controlFill);
        g.fillRoundedRectangle (r, corner);
        border = Palette::outline;
    }

    g.setColour (border);
    g.drawRoundedRectangle (r, corner, 1.0f);
}

juce::Font LumivoxLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    juce::Font font (std::min ((float) buttonHeight * 0.45f, 13.0f), juce::Font::bold);
    font.setExtraKerningFactor (0.08f);
    return font;
}

void LumivoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The menu's window is opaque, so whatever is left unpainted shows as the window system's
    // own colour (white on X without a compositor): the corners outside the rounding are
    // filled as well.
    g.fillAll (Palette::bgRaised);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (borderRect (width, height), 6.0f, 1.0f);
}

juce::Font LumivoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font (13.0f, juce::Font::plain);
}

void LumivoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox& box)
{
    const auto r = borderRect (width, height);
    constexpr float corner = 6.0f;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (r, corner);

    g.setColour (box.isMouseOver (false) ? Palette::accentTeal.withAlpha (0.6f)
                                         : box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (r, corner, 1.0f);

    // A small downward triangle whose top right corner sits 10 px in from the right border.
    const float s = std::min (r.getHeight() * 0.32f, 9.0f);
    const float ax = r.getWidth() + 0.5f - 10.0f;
    const float ay = r.getHeight() * 0.5f + 0.5f;

    juce::Path arrow;
    arrow.startNewSubPath (ax - s, ay - 0.32f * s);
    arrow.lineTo (ax, ay - 0.32f * s);
    arrow.lineTo (ax - 0.5f * s, ay + 0.38f * s);
    arrow.closeSubPath();

    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

namespace
{
// The text of a combo box that cannot be edited lets the pointer through to the box, so the
// pointer anywhere over the box is over the box itself: its border lights up and clicks open
// the menu, as they would on the arrow.
class ComboBoxText : public juce::Label
{
public:
    bool hitTest (int x, int y) override
    {
        return (isEditableOnSingleClick() || isEditableOnDoubleClick()) && juce::Label::hitTest (x, y);
    }
};
} // namespace

juce::Label* LumivoxLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    return new ComboBoxText();
}

juce::Font LumivoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f, juce::Font::plain);
}

void LumivoxLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPosProportional, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider&)
{
    const float pos = sliderPosProportional;
    const float start = rotaryStartAngle;
    const float end = rotaryEndAngle;

    const float R = (float) std::min (width, height) * 0.5f;
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    const float A = 0.8f * R;
    const float T = 0.115f * R;
    const float B = 0.62f * R;
    const float v = start + pos * (end - start);

    const juce::PathStrokeType arcStroke (T, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Glow under the value arc: three widening passes, the widest and strongest first.
    {
        juce::Path glow;
        glow.addCentredArc (cx, cy, A, A, 0.0f, start, v, true);
        const auto glowColour = Palette::accentTeal.interpolatedWith (Palette::accentViolet, 0.5f);

        for (int n = 3; n >= 1; --n)
        {
            g.setColour (glowColour.withAlpha (0.05f * (float) n));
            g.strokePath (glow, juce::PathStrokeType (T + (float) n * 0.65f * T, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
        }
    }

    {
        juce::Path background;
        background.addCentredArc (cx, cy, A, A, 0.0f, start, end, true);
        g.setColour (Palette::track);
        g.strokePath (background, arcStroke);
    }

    if (pos > 0.0f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, A, A, 0.0f, start, v, true);
        // The gradient spans the whole range, so each point of the arc keeps its colour as
        // the knob turns: half way shows only the teal half.
        const auto from = pointOnCircle (cx, cy, A, start);
        const auto to = pointOnCircle (cx, cy, A, end);
        g.setGradientFill (juce::ColourGradient (Palette::accentTeal, from, Palette::accentViolet, to, false));
        g.strokePath (valueArc, arcStroke);
    }

    const juce::Rectangle<float> body (cx - B, cy - B, 2.0f * B, 2.0f * B);

    // Body lit from the upper left.
    g.setGradientFill (juce::ColourGradient (Palette::controlHover, cx - 0.35f * B, cy - 0.45f * B,
                                             Palette::controlFill, cx, cy, true));
    g.fillEllipse (body);

    g.setColour (Palette::white.withAlpha (0.1f));
    g.drawEllipse (body, 0.007f * R);

    {
        juce::Path sheen;
        sheen.addEllipse (cx - 0.55f * B, cy - 0.85f * B, 0.9f * B, 0.75f * B);
        g.setColour (Palette::white.withAlpha (0.05f));
        g.fillPath (sheen);
    }

    const auto pointer = Palette::accentTeal.interpolatedWith (Palette::accentViolet, pos);
    const auto inner = pointOnCircle (cx, cy, 0.3f * B, v);
    const auto outer = pointOnCircle (cx, cy, 0.88f * B, v);

    g.setColour (pointer.withAlpha (0.35f));
    g.drawLine (inner.x, inner.y, outer.x, outer.y, 0.05f * R);
    g.setColour (pointer);
    g.drawLine (inner.x, inner.y, outer.x, outer.y, 0.028f * R);

    g.setColour (Palette::white);
    g.fillEllipse (outer.x - 0.035f * R, outer.y - 0.035f * R, 0.07f * R, 0.07f * R);
}
