#pragma once

#include "editor/CachedPicture.h"
#include "editor/LabelledCombo.h"
#include "editor/LabelledKnob.h"
#include "editor/LumivoxLookAndFeel.h"
#include "editor/WaveformPreviewComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class LumivoxAudioProcessor;

// The synthesizer's window content, a fixed 940 x 880 panel: header with preset categories and
// preset box, waveform preview, mode buttons and six titled sections of controls. Every sound
// parameter except `mode` is bound to its control by an attachment; `mode` belongs to the three
// mode buttons, which a 33 ms timer keeps in step with the parameter.
//
// Member order matters: it is construction order, and every attachment comes after the
// control it binds so that it is destroyed first.
class LumivoxAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit LumivoxAudioProcessorEditor (LumivoxAudioProcessor&);
    ~LumivoxAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Lists the presets of one category (0 BASS ... 4 FX) and clears the selection; loads nothing.
    void selectCategory (int category);
    // Lights the mode button of the current `mode` value.
    void syncModeButtons();
    // Writes `mode` as a mode button does (0 Classic, 1 Massive, 2 Swarm).
    void setMode (int modeIndex);

    // One painted section panel.
    struct Section
    {
        juce::Rectangle<int> bounds;
        juce::String title;
    };

    static constexpr int editorWidth = 940;
    static constexpr int editorHeight = 880;
    static constexpr int timerIntervalMs = 33;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    int lastModeIndex = -1;
    int currentCategory = 2;
    std::vector<int> visiblePresets;
    LumivoxAudioProcessor& audioProcessor;
    LumivoxLookAndFeel lookAndFeel;

public:
    // The children are public so that their state can be inspected from outside (tests and the
    // screenshot tool); only the editor itself changes them.
    juce::Label titleLabel, subtitleLabel;
    std::array<juce::TextButton, 5> categoryButtons { juce::TextButton ("BASS"), juce::TextButton ("PAD"),
                                                      juce::TextButton ("LEAD"), juce::TextButton ("PLUCK"),
                                                      juce::TextButton ("FX") };
    juce::ComboBox presetBox;
    WaveformPreviewComponent preview;
    juce::Label algorithmLabel;
    std::array<juce::TextButton, 3> modeButtons { juce::TextButton ("CLASSIC"), juce::TextButton ("MASSIVE"),
                                                  juce::TextButton ("SWARM") };
    std::vector<Section> sections;

    LabelledKnob voicesKnob { "Voices" }, detuneKnob { "Detune" }, curveKnob { "Curve" }, phaseKnob { "Phase" },
        mixKnob { "Mix" }, widthKnob { "Width" }, driftKnob { "Drift" };
private:
    std::unique_ptr<SliderAttachment> voicesAttachment, detuneAttachment, curveAttachment, phaseAttachment,
        mixAttachment, widthAttachment, driftAttachment;

public:
    LabelledKnob shapeKnob { "Shape" }, subKnob { "Sub" };
private:
    std::unique_ptr<SliderAttachment> shapeAttachment, subAttachment;

public:
    LabelledCombo filterTypeBox { "Type" };
    LabelledKnob cutoffKnob { "Cutoff" }, keyTrackKnob { "Key Track" }, resonanceKnob { "Resonance" },
        envKnob { "Env" };
private:
    std::unique_ptr<ComboBoxAttachment> filterTypeAttachment;
    std::unique_ptr<SliderAttachment> cutoffAttachment, keyTrackAttachment, resonanceAttachment, envAttachment;

public:
    LabelledKnob attackKnob { "Attack" }, decayKnob { "Decay" }, sustainKnob { "Sustain" },
        releaseKnob { "Release" };
private:
    std::unique_ptr<SliderAttachment> attackAttachment, decayAttachment, sustainAttachment, releaseAttachment;

public:
    LabelledKnob lfoRateKnob { "Rate" }, lfoDepthKnob { "Depth" };
    LabelledCombo lfoWaveformBox { "Waveform" }, lfoDestinationBox { "Destination" };
private:
    std::unique_ptr<SliderAttachment> lfoRateAttachment, lfoDepthAttachment;
    std::unique_ptr<ComboBoxAttachment> lfoWaveformAttachment, lfoDestinationAttachment;

public:
    LabelledKnob tiltKnob { "Tilt" }, outputKnob { "Output" };
private:
    std::unique_ptr<SliderAttachment> tiltAttachment, outputAttachment;

public:
    juce::Label brandLabel;

private:
    // What the editor paints behind the preview, which repaints often (see paint).
    CachedPicture backgroundBehindPreview;

    void paintBackground (juce::Graphics&);
    void presetChosen();
    std::unique_ptr<SliderAttachment> attach (LabelledKnob&, const char* parameterId);
    std::unique_ptr<ComboBoxAttachment> attach (LabelledCombo&, const char* parameterId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumivoxAudioProcessorEditor)
};
