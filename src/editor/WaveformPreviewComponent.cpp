#include "editor/WaveformPreviewComponent.h"

#include "editor/Palette.h"
#include "engine/OscillatorShapes.h"
#include "engine/UnisonSpread.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr int maxSaws = 24;
constexpr float previewFrequency = 110.0f;
constexpr double previewSampleRate = 44100.0;

// The deepest detune of each mode, in cents at full `detune`; the engine uses the same values.
float maxDetuneCents (int mode)
{
    switch (mode)
    {
        case 1:  return 70.0f; // Massive
        case 2:  return 40.0f; // Swarm
        default: return 50.0f; // Classic
    }
}
} // namespace

WaveformPreviewComponent::WaveformPreviewComponent (LumivoxAudioProcessor& p)
    : processor (p), previewBuffer ((size_t) numPoints, 0.0f)
{
    startTimer (33);
}

WaveformPreviewComponent::~WaveformPreviewComponent()
{
    stopTimer();
}

void WaveformPreviewComponent::timerCallback()
{
    // Nothing is painted while the window is minimised or the editor hidden. Whether the
    // window is minimised is a question to the window system that costs a round trip to it,
    // so it is asked a few times a second rather than on every tick.
    if (--ticksUntilShowingCheck <= 0)
    {
        ticksUntilShowingCheck = ticksPerShowingCheck;
        showing = isShowing();
    }

    if (showing)
        repaint();
}

void WaveformPreviewComponent::resized() {}

bool WaveformPreviewComponent::PictureSettings::operator== (const PictureSettings& other) const
{
    return voices == other.voices && detune == other.detune && curveExponent == other.curveExponent
           && mix == other.mix && mode == other.mode && shape == other.shape;
}

WaveformPreviewComponent::PictureSettings WaveformPreviewComponent::currentSettings() const
{
    const auto p = processor.readParamSnapshot();
    return { p.voices, p.detune, p.detuneCurveExponent, p.mix, p.mode, p.oscShape };
}

void WaveformPreviewComponent::computeWaveform (std::vector<float>& buffer) const
{
    computeWaveform (currentSettings(), buffer);
}

void WaveformPreviewComponent::computeWaveform (const PictureSettings& p, std::vector<float>& buffer)
{
    const int count = juce::jlimit (7, maxSaws, p.voices);

    std::array<float, maxSaws> offsets {};
    computeSpread (count, p.curveExponent, offsets.data());

    const float maxCents = maxDetuneCents (p.mode);
    const float norm = 1.0f / std::sqrt ((float) count);
    const int centre = count / 2;

    // Every call starts all saws at phase 0, so equal settings always give the same picture.
    std::array<double, maxSaws> phases {};
    std::array<double, maxSaws> increments {};
    std::array<float, maxSaws> gains {};

    for (int j = 0; j < count; ++j)
    {
        const float ratio = std::pow (2.0f, p.detune * offsets[(size_t) j] * maxCents / 1200.0f);
        increments[(size_t) j] = (double) (ratio * previewFrequency) / previewSampleRate;
        gains[(size_t) j] = j == centre ? (1.0f - p.mix) + p.mix : p.mix;
    }

    for (auto& out : buffer)
    {
        float sum = 0.0f;

        for (int j = 0; j < count; ++j)
        {
            auto& phase = phases[(size_t) j];
            const auto t = (float) phase;
            const float v = blendShape (rawSaw (t), rawSquare (t), p.shape);

            phase += increments[(size_t) j];
            if (phase >= 1.0)
                phase -= 1.0;

            sum += v * gains[(size_t) j];
        }

        out = sum * norm;
    }

    float peak = 0.0f;
    for (auto value : buffer)
        peak = std::max (peak, std::abs (value));

    if (peak > 0.0001f)
    {
        const float scale = 0.95f / peak;
        for (auto& value : buffer)
            value *= scale;
    }
}

bool WaveformPreviewComponent::keepsAPicture() const
{
    // Room enough that the curve, stroke included, stays clear of the corner squares.
    return getWidth() >= minPictureSize && getHeight() >= minPictureSize;
}

juce::RectangleList<int> WaveformPreviewComponent::getSeeThroughArea() const
{
    if (! keepsAPicture())
        return getLocalBounds();

    // The squares that the rounded corners cut into; everything else is painted opaque.
    const int c = (int) corner;
    const int w = getWidth();
    const int h = getHeight();
    juce::RectangleList<int> corners;
    for (const auto& square : { juce::Rectangle<int> (0, 0, c, c), juce::Rectangle<int> (w - c, 0, c, c),
                                juce::Rectangle<int> (0, h - c, c, c), juce::Rectangle<int> (w - c, h - c, c, c) })
        corners.add (square);
    return corners;
}

void WaveformPreviewComponent::paint (juce::Graphics& g)
{
    // The picture is computed from the current settings; as equal settings always give the
    // same picture, it is computed again only when they change.
    const auto settings = currentSettings();
    if (! pictureSettings || ! (*pictureSettings == settings))
    {
        computeWaveform (settings, previewBuffer);
        pictureSettings = settings;
        picture.clear();
    }

    if (! keepsAPicture())
    {
        paintFrame (g);
        paintPlot (g);
        return;
    }

    // Everything but the corners comes from a picture painted only when the waveform changes.
    // The corners blend with whatever lies behind the component, so they are painted afresh.
    const auto corners = getSeeThroughArea();
    {
        const juce::Graphics::ScopedSaveState state (g);
        for (const auto& square : corners)
            g.excludeClipRegion (square);

        picture.draw (g, getLocalBounds(), [this] (juce::Graphics& pg)
        {
            paintFrame (pg);
            paintPlot (pg);
        });
    }

    g.reduceClipRegion (corners);
    paintFrame (g);
}

void WaveformPreviewComponent::paintFrame (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (Palette::bgDeepest);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    g.setColour (Palette::borderLight);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), corner, 1.0f);
}

void WaveformPreviewComponent::paintPlot (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const float plotW = std::max (w - 2.0f * inset, 0.0f);
    const float plotH = std::max (h - 2.0f * inset, 0.0f);
    const float left = inset;
    const float top = inset;
    const float right = inset + plotW;
    const float bottom = inset + plotH;
    const float midY = inset + plotH * 0.5f;

    if (right > left)
    {
        g.setColour (Palette::outline.withAlpha (0.6f));
        g.drawHorizontalLine (juce::roundToInt (midY), left, right);
    }

    const auto size = previewBuffer.size();
    const float lastIndex = size > 1 ? (float) (size - 1) : 1.0f;

    juce::Path curve;
    curve.preallocateSpace ((int) size * 3 + 16);
    for (size_t i = 0; i < size; ++i)
    {
        const float px = left + (float) i / lastIndex * plotW;
        const float py = midY - previewBuffer[i] * plotH * 0.5f;
        if (i == 0)
            curve.startNewSubPath (px, py);
        else
            curve.lineTo (px, py);
    }

    // The fill reaches down to the bottom of the plot, not to the centre line.
    juce::Path fill (curve);
    fill.lineTo (right, bottom);
    fill.lineTo (left, bottom);
    fill.closeSubPath();

    g.setGradientFill (juce::ColourGradient (Palette::accentTeal.withAlpha (0.18f), left, top,
                                             Palette::accentViolet.withAlpha (0.03f), left, bottom, false));
    g.fillPath (fill);

    g.setColour (Palette::waveLine);
    g.strokePath (curve, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
