#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    static constexpr int numPoints = 512;

private:
    LumivoxAudioProcessor& processor;
    std::vector<float> previewBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPreviewComponent)
};
