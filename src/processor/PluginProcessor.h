#pragma once

#include "engine/ParamSnapshot.h"
#include "engine/RandomSource.h"
#include "engine/Voice.h"
#include "engine/VoiceRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// The synthesizer as the framework sees it: parameters, eight voices, the output stage and
// the saved state.
class LumivoxAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numVoices = 8;

    LumivoxAudioProcessor();
    ~LumivoxAudioProcessor() override = default;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Every parameter once, in engine units. Reads atomics only: safe from any thread.
    ParamSnapshot readParamSnapshot() const;

    // Where start phases, drift targets and Sample & Hold values come from; a render that
    // must be repeatable gives it a fixed seed before playing.
    RandomSource& getRandomSource() noexcept { return randomSource; }

    double getCurrentSampleRate() const noexcept { return currentSampleRate; }

    // True while any voice still sounds (an offline render runs on until this is false).
    // Call it from the thread that runs processBlock.
    bool isAnyVoiceActive() const noexcept;

    juce::AudioProcessorValueTreeState valueTreeState;

    // Engine steps of a block, public so that tests can drive them one at a time.
    void handleMidiMessage (const juce::MidiMessage& message, const ParamSnapshot& p);
    int findVoiceForNoteOn() const noexcept;
    void updateTilt (float tiltFraction);

    const Voice& getVoice (int index) const noexcept { return synthVoices[(size_t) index]; }

private:
    void prepareEngine (double sampleRate);
    void initialiseTiltFilters();
    void prepareOutputStage();
    void applyOutputStage (float* left, float* right, int numSamples, bool silentInput) noexcept;

    std::array<Voice, numVoices> synthVoices;
    // The working memory of the voices' block rendering (vector-aligned, so held apart from
    // the processor, whose own alignment then stays the ordinary one).
    std::unique_ptr<VoiceRenderer> voiceRenderer = std::make_unique<VoiceRenderer>();
    std::uint32_t noteCounter = 0;
    std::array<std::uint32_t, numVoices> voiceStamps {};
    double currentSampleRate = 44100.0;

    std::atomic<float>* voicesParam = nullptr;
    std::atomic<float>* detuneParam = nullptr;
    std::atomic<float>* detuneCurveParam = nullptr;
    std::atomic<float>* phaseParam = nullptr;
    std::atomic<float>* mixParam = nullptr;
    std::atomic<float>* widthParam = nullptr;
    std::atomic<float>* driftParam = nullptr;
    std::atomic<float>* tiltParam = nullptr;
    juce::AudioParameterChoice* modeParam = nullptr;
    std::atomic<float>* oscShapeParam = nullptr;
    std::atomic<float>* subLevelParam = nullptr;
    juce::AudioParameterChoice* filterTypeParam = nullptr;
    std::atomic<float>* filterCutoffParam = nullptr;
    std::atomic<float>* filterKeytrackParam = nullptr;
    std::atomic<float>* filterResonanceParam = nullptr;
    std::atomic<float>* filterEnvAmountParam = nullptr;
    std::atomic<float>* ampAttackParam = nullptr;
    std::atomic<float>* ampDecayParam = nullptr;
    std::atomic<float>* ampSustainParam = nullptr;
    std::atomic<float>* ampReleaseParam = nullptr;
    std::atomic<float>* lfoRateParam = nullptr;
    std::atomic<float>* lfoDepthParam = nullptr;
    juce::AudioParameterChoice* lfoWaveformParam = nullptr;
    juce::AudioParameterChoice* lfoDestinationParam = nullptr;
    std::atomic<float>* outputGainParam = nullptr;

    juce::dsp::IIR::Filter<float> tiltLowShelfL, tiltLowShelfR, tiltHighShelfL, tiltHighShelfR;
    float lastTilt = std::numeric_limits<float>::quiet_NaN();
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoothed { 1.0f };

    RandomSource randomSource;

    // Makes a save and a restore exclusive, so that a save never holds half a restored state.
    // Hosts may save from any thread; the audio thread never takes it and reads the atomic values.
    juce::CriticalSection stateLock;

    // True while the tilt filters hold exactly zero state: silence in then gives silence out,
    // and an idle synth can skip the filters altogether.
    bool outputStageAtRest = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumivoxAudioProcessor)
};
