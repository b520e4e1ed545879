/*
 * Sets up the plugin processor: a stereo output bus, a parameter tree built from
 * createParameterLayout, and cached pointers into that tree. The pointers let readParamSnapshot
 * read all 25 parameters without string lookups. Float parameters are read through raw atomic
 * values in their own units, and the four choice parameters through their typed objects and
 * getIndex. prepareToPlay stores the sample rate before preparing the engine and the output stage,
 * both of which use it. The program interface exposes one program whose calls do nothing.
 */
#include "processor/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::AudioParameterChoice* findChoice (juce::AudioProcessorValueTreeState& state, const char* id)
{
    // Null when the id names a parameter that is not an AudioParameterChoice.
    return dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (id));
}
} // namespace

LumivoxAudioProcessor::LumivoxAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout())
{
    namespace id = ParamIDs;
    // getRawParameterValue gives the std::atomic<float> holding the unnormalised value, for
    // example 25 for 25 % detune.
    voicesParam          = valueTreeState.getRawParameterValue (id::voices);
    detuneParam          = valueTreeState.getRawParameterValue (id::detune);
    detuneCurveParam     = valueTreeState.getRawParameterValue (id::detuneCurve);
    phaseParam           = valueTreeState.getRawParameterValue (id::phase);
    mixParam             = valueTreeState.getRawParameterValue (id::mix);
    widthParam           = valueTreeState.getRawParameterValue (id::width);
    driftParam           = valueTreeState.getRawParameterValue (id::drift);
    tiltParam            = valueTreeState.getRawParameterValue (id::tilt);
    // Choice parameters are kept as typed pointers so the snapshot can ask them for getIndex.
    modeParam            = findChoice (valueTreeState, id::mode);
    oscShapeParam        = valueTreeState.getRawParameterValue (id::oscShape);
    subLevelParam        = valueTreeState.getRawParameterValue (id::subLevel);
    filterTypeParam      = findChoice (valueTreeState, id::filterType);
    filterCutoffParam    = valueTreeState.getRawParameterValue (id::filterCutoff);
    filterKeytrackParam  = valueTreeState.getRawParameterValue (id::filterKeytrack);
    filterResonanceParam = valueTreeState.getRawParameterValue (id::filterResonance);
    filterEnvAmountParam = valueTreeState.getRawParameterValue (id::filterEnvAmount);
    ampAttackParam       = valueTreeState.getRawParameterValue (id::ampAttack);
    ampDecayParam        = valueTreeState.getRawParameterValue (id::ampDecay);
    ampSustainParam      = valueTreeState.getRawParameterValue (id::ampSustain);
    ampReleaseParam      = valueTreeState.getRawParameterValue (id::ampRelease);
    lfoRateParam         = valueTreeState.getRawParameterValue (id::lfoRate);
    lfoDepthParam        = valueTreeState.getRawParameterValue (id::lfoDepth);
    lfoWaveformParam     = findChoice (valueTreeState, id::lfoWaveform);
    lfoDestinationParam  = findChoice (valueTreeState, id::lfoDestination);
    outputGainParam      = valueTreeState.getRawParameterValue (id::outputGain);

    // Envelopes get their settings before any note can reach them, so that even a host that
    // never prepares the processor gets an attack on the first note.
    const auto p = readParamSnapshot();
    for (auto& voice : synthVoices)
        voice.ampEnv.setParameters (envelopeParameters (p));

    // Gives the tilt filters their coefficient objects before any block is processed.
    initialiseTiltFilters();
}

const juce::String LumivoxAudioProcessor::getName() const { return "Lumivox"; }

void LumivoxAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // Stored first, because prepareEngine receives it and prepareOutputStage reads
    // currentSampleRate for the tilt shelves and the 0.03 s gain ramp.
    currentSampleRate = sampleRate;
    prepareEngine (sampleRate);
    prepareOutputStage();
}

void LumivoxAudioProcessor::releaseResources() {}

bool LumivoxAudioProcessor::isAnyVoiceActive() const noexcept
{
    return std::any_of (synthVoices.begin(), synthVoices.end(), [] (const Voice& v) { return v.isActive(); });
}

// 8 s matches the longest release the Release parameter allows.
double LumivoxAudioProcessor::getTailLengthSeconds() const { return 8.0; }
bool LumivoxAudioProcessor::acceptsMidi() const { return true; }
bool LumivoxAudioProcessor::producesMidi() const { return false; }
bool LumivoxAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* LumivoxAudioProcessor::createEditor()
{
    return new LumivoxAudioProcessorEditor (*this);
}

bool LumivoxAudioProcessor::hasEditor() const { return true; }

// One program with no name; factory presets reach the parameters through applyFactoryPreset
// instead.
int LumivoxAudioProcessor::getNumPrograms() { return 1; }
int LumivoxAudioProcessor::getCurrentProgram() { return 0; }
void LumivoxAudioProcessor::setCurrentProgram (int) {}
const juce::String LumivoxAudioProcessor::getProgramName (int) { return {}; }
void LumivoxAudioProcessor::changeProgramName (int, const juce::String&) {}

bool LumivoxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only a stereo main output is accepted, which matches processBlock writing channels 0 and 1.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

ParamSnapshot LumivoxAudioProcessor::readParamSnapshot() const
{
    ParamSnapshot p;
    // Rounded because the Voices value arrives as a float.
    p.voices = (int) std::round (voicesParam->load());
    p.detune = detuneParam->load() / 100.0f;
    // A curve of 0..100 % maps to an exponent from 2 down to 0.5: 0 % gives 2^1 = 2, 50 % gives
    // 2^0 = 1, and 100 % gives 2^-1 = 0.5.
    p.detuneCurveExponent = std::pow (2.0f, 1.0f - 2.0f * juce::jlimit (0.0f, 1.0f, detuneCurveParam->load() / 100.0f));
    // Inverted: Phase 100 % gives phaseLock 0, and Phase 0 % gives 1.
    p.phaseLock = 1.0f - phaseParam->load() / 100.0f;
    p.mix = mixParam->load() / 100.0f;
    // Width, like the other bipolar percents, comes out in -1..1.
    p.width = widthParam->load() / 100.0f;
    p.drift = driftParam->load() / 100.0f;
    p.tilt = tiltParam->load() / 100.0f;
    p.mode = modeParam->getIndex();
    p.oscShape = oscShapeParam->load() / 100.0f;
    p.subLevel = subLevelParam->load() / 100.0f;
    p.filterType = filterTypeParam->getIndex();
    p.cutoffHz = filterCutoffParam->load();
    p.keyTrack = filterKeytrackParam->load() / 100.0f;
    p.resonance = filterResonanceParam->load() / 100.0f;
    p.envAmount = filterEnvAmountParam->load() / 100.0f;
    p.attackSeconds = ampAttackParam->load();
    p.decaySeconds = ampDecayParam->load();
    p.sustain = ampSustainParam->load() / 100.0f;
    p.releaseSeconds = ampReleaseParam->load();
    p.lfoRateHz = lfoRateParam->load();
    p.lfoDepth = lfoDepthParam->load() / 100.0f;
    p.lfoWaveform = lfoWaveformParam->getIndex();
    p.lfoDestination = lfoDestinationParam->getIndex();
    return p;
}
