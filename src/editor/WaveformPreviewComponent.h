#pragma once

#include "editor/CachedPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

class LumivoxAudioProcessor;

// A still picture of one note's saw stack for the current voices, detune, curve, mix, mode and
// shape settings, redrawn about 30 times a second from fresh parameter values. Everything that
// moves the sound over time (drift, LFO, random start phases, filter, envelope) is left out so
// the picture stands still while the settings do.
class WaveformPreviewComponent : public juce::Component, public juce::Timer
{
public:
    explicit WaveformPreviewComponent (LumivoxAudioProcessor& processor);
    ~WaveformPreviewComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Fills every element of `buffer` with the picture, peak-normalised to 0.95.
    void computeWaveform (std::vector<float>& buffer) const;

    // The parts of the component, in its own coordinates, where what lies behind it can show:
    // the squares of its rounded corners (the whole component when it is small). Every paint
    // covers the rest with opaque pixels.
    juce::RectangleList<int> getSeeThroughArea() const;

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
    // Whether paint keeps what it paints in `picture`: not for a component too small for the
    // curve to stay clear of the corners.
    bool keepsAPicture() const;

    static constexpr float corner = 10.0f;
    static constexpr float inset = 10.0f;
    // Ticks between two checks of whether the component can be seen at all.
    static constexpr int ticksPerShowingCheck = 8;
    static constexpr int minPictureSize = 60;

    LumivoxAudioProcessor& processor;
    std::vector<float> previewBuffer;
    // The settings that previewBuffer and picture show.
    std::optional<PictureSettings> pictureSettings;
    // The component as painted for previewBuffer, corners aside.
    CachedPicture picture;
    int ticksUntilShowingCheck = 0;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPreviewComponent)
};
