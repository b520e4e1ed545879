#pragma once

#include "editor/CachedPicture.h"
#include "editor/FrameTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

class LumivoxAudioProcessor;

// A still picture of one note's saw stack for the current voices, detune, curve, mix, mode and
// shape settings, redrawn about 30 times a second from fresh parameter values (on the frames of
// the window it is shown in: see FrameTicker). Everything that
// moves the sound over time (drift, LFO, random start phases, filter, envelope) is left out so
// the picture stands still while the settings do.
class WaveformPreviewComponent : public juce::Component
{
public:
    explicit WaveformPreviewComponent (LumivoxAudioProcessor& processor);
    ~WaveformPreviewComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // What the component does about every 33 ms: asks for a repaint, unless it cannot be seen.
    void tick();
    int getTickIntervalMs() const noexcept { return ticker.getIntervalMs(); }

    // Fills every element of `buffer` with the picture, peak-normalised to 0.95.
    void computeWaveform (std::vector<float>& buffer) const;

    // Gives the component what lies behind it, painted in the component's own coordinates over
    // its whole area. The component then keeps what shows through its rounded corners in the
    // picture it keeps between paints and is opaque, so a repaint of the preview alone paints
    // nothing behind it and copies one plain rectangle. Set it again whenever what lies behind
    // changes or the component moves; an empty function makes the component see-through again.
    void setBackdrop (std::function<void (juce::Graphics&)> paintBackdrop);

    static constexpr int numPoints = 512;

private:
    // The settings the picture shows; no other parameter changes it.
    struct PictureSettings
    {
        int voices;
        float detune, curveExponent, mix;
        int mode;
        float shape;

        bool operator== (const PictureSettings&) const;
    };

    PictureSettings currentSettings() const;
    static void computeWaveform (const PictureSettings&, std::vector<float>& buffer);

    // Background and border.
    void paintFrame (juce::Graphics&) const;
    // Centre line, filled curve and curve line, in the plot area inside the frame.
    void paintPlot (juce::Graphics&) const;
    // Whether paint keeps what it paints in `picture` without a backdrop: not for a component too
    // small for the curve to stay clear of the corners.
    bool keepsAPicture() const;
    // The parts of the component where what lies behind it can show: the squares of its rounded
    // corners (the whole component when it is small). Every paint covers the rest with opaque
    // pixels.
    juce::RectangleList<int> getSeeThroughArea() const;

    static constexpr float corner = 10.0f;
    static constexpr float inset = 10.0f;
    // Ticks between two checks of whether the component can be seen at all.
    static constexpr int ticksPerShowingCheck = 8;
    static constexpr int minPictureSize = 60;

    LumivoxAudioProcessor& processor;
    std::vector<float> previewBuffer;
    // The settings that previewBuffer and picture show.
    std::optional<PictureSettings> pictureSettings;
    // What lies behind the component, when it has been told.
    std::function<void (juce::Graphics&)> backdrop;
    // The component as painted for previewBuffer: over the backdrop when there is one, otherwise
    // all but the corners.
    CachedPicture picture;
    int ticksUntilShowingCheck = 0;
    bool showing = false;
    // Last, so that it stops ticking before anything it uses goes.
    FrameTicker ticker { *this, 33, [this] { tick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPreviewComponent)
};
