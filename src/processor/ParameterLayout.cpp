/*
 * Builds the processor's 25 parameters in ParamIDs::all order. Small helpers supply linear percent
 * ranges, skewed ranges and choice lists, and every parameter gets version hint 1.
 */
#include "processor/PluginProcessor.h"
#include "processor/ParameterIds.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The 1 is the parameter's version hint.
juce::ParameterID pid (const char* id) { return { id, 1 }; }

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name,
                                                      juce::NormalisableRange<float> range,
                                                      float defaultValue, const char* label)
{
    return std::make_unique<juce::AudioParameterFloat> (
        pid (id), name, range, defaultValue, juce::AudioParameterFloatAttributes().withLabel (label));
}

std::unique_ptr<juce::AudioParameterFloat> makeUnipolarPercent (const char* id, const char* name, float defaultValue)
{
    // Linear 0..100 % in steps of 0.01; the snapshot divides by 100, so 85 becomes 0.85.
    return makeFloat (id, name, { 0.0f, 100.0f, 0.01f, 1.0f }, defaultValue, "%");
}

std::unique_ptr<juce::AudioParameterFloat> makeBipolarPercent (const char* id, const char* name, float defaultValue)
{
    // Bipolar -100..100 %, read as -1..1 in the snapshot.
    return makeFloat (id, name, { -100.0f, 100.0f, 0.01f, 1.0f }, defaultValue, "%");
}

juce::NormalisableRange<float> rangeWithCentre (float start, float end, float step, float centre)
{
    juce::NormalisableRange<float> range (start, end, step);
    // Skews the range so that centre falls at the halfway point of the control. For the cutoff, 20
    // to 500 Hz takes the first half of the travel and 500 to 20000 Hz the second.
    range.setSkewForCentre (centre);
    return range;
}

std::unique_ptr<juce::AudioParameterChoice> makeChoice (const char* id, const char* name,
                                                        juce::StringArray choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (pid (id), name, std::move (choices), defaultIndex);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout LumivoxAudioProcessor::createParameterLayout()
{
    namespace id = ParamIDs;
    Layout layout;

    // Integer 7..24 with a default of 7; processBlock clamps its unison target to the same bounds.
    layout.add (std::make_unique<juce::AudioParameterInt> (pid (id::voices), "Voices", 7, 24, 7));
    layout.add (makeUnipolarPercent (id::detune, "Detune", 25.0f));
    layout.add (makeUnipolarPercent (id::detuneCurve, "Curve", 50.0f));
    layout.add (makeUnipolarPercent (id::phase, "Phase", 100.0f));
    layout.add (makeUnipolarPercent (id::mix, "Mix", 100.0f));
    layout.add (makeBipolarPercent (id::width, "Stereo Width", 70.0f));
    layout.add (makeUnipolarPercent (id::drift, "Drift", 15.0f));
    layout.add (makeBipolarPercent (id::tilt, "Tilt", 0.0f));
    layout.add (makeChoice (id::mode, "Mode", { "Classic", "Massive", "Swarm" }, 0));
    layout.add (makeUnipolarPercent (id::oscShape, "Osc Shape", 0.0f));
    layout.add (makeUnipolarPercent (id::subLevel, "Sub Level", 0.0f));
    // Default index 2 is Highpass, paired with the 80 Hz cutoff default below.
    layout.add (makeChoice (id::filterType, "Filter Type", { "Lowpass", "Bandpass", "Highpass" }, 2));
    layout.add (makeFloat (id::filterCutoff, "Filter Cutoff", rangeWithCentre (20.0f, 20000.0f, 0.01f, 500.0f), 80.0f, "Hz"));
    layout.add (makeUnipolarPercent (id::filterKeytrack, "Key Track", 60.0f));
    layout.add (makeUnipolarPercent (id::filterResonance, "Resonance", 20.0f));
    layout.add (makeBipolarPercent (id::filterEnvAmount, "Filter Env", 0.0f));
    // Skew 0.3 gives short times more travel. The normalised midpoint maps to 0.0005 + 0.5^(1/0.3)
    // × 4.9995, about 0.5 s.
    layout.add (makeFloat (id::ampAttack, "Attack", { 0.0005f, 5.0f, 0.0001f, 0.3f }, 0.006f, "s"));
    layout.add (makeFloat (id::ampDecay, "Decay", { 0.0005f, 5.0f, 0.0001f, 0.3f }, 0.12f, "s"));
    layout.add (makeUnipolarPercent (id::ampSustain, "Sustain", 85.0f));
    // Release reaches 8 s, the same figure getTailLengthSeconds reports.
    layout.add (makeFloat (id::ampRelease, "Release", { 0.0005f, 8.0f, 0.0001f, 0.3f }, 0.25f, "s"));
    layout.add (makeFloat (id::lfoRate, "LFO Rate", rangeWithCentre (0.02f, 20.0f, 0.001f, 2.0f), 2.0f, "Hz"));
    layout.add (makeUnipolarPercent (id::lfoDepth, "LFO Depth", 0.0f));
    layout.add (makeChoice (id::lfoWaveform, "LFO Waveform", { "Sine", "Triangle", "Square", "Sample & Hold" }, 0));
    layout.add (makeChoice (id::lfoDestination, "LFO Destination", { "Pitch", "Filter", "Pan", "Amp" }, 0));
    // Output in dB from -24 to +12, turned into linear gain by decibelsToGain in the output stage.
    layout.add (makeFloat (id::outputGain, "Output", { -24.0f, 12.0f, 0.01f, 1.0f }, -6.0f, "dB"));

    return layout;
}
