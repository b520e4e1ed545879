/*
 * Drives the synth engine for each audio block. The output is cleared and a parameter snapshot is
 * read. MIDI events then start, release or reset voices, the voice renderer mixes all voices into
 * the left and right channels, and the output stage applies tilt and gain. A note-on takes the
 * first inactive voice, or else the voice whose note started longest ago. That voice is found
 * through per-voice stamps taken from a running note counter, which prepareEngine resets.
 */
#include "processor/PluginProcessor.h"

#include "engine/VoiceRenderer.h"

// Voices beyond what the renderer holds would go silent without a word.
static_assert (LumivoxAudioProcessor::numVoices <= VoiceRenderer::maxVoices);

void LumivoxAudioProcessor::prepareEngine (double sampleRate)
{
    const auto p = readParamSnapshot();

    for (auto& voice : synthVoices)
        voice.prepare (sampleRate, p);

    // The counter and the stamps are zeroed together, so after re-preparing no stale stamp
    // outranks a fresh one.
    noteCounter = 0;
    voiceStamps.fill (0);
}

void LumivoxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    for (int channel = 0; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // With fewer than two channels, the cleared buffer is left as silence.
    if (getTotalNumOutputChannels() < 2 || buffer.getNumChannels() < 2)
        return;

    const auto p = readParamSnapshot();

    // Uses the same 7..24 bounds as the Voices parameter.
    const float unisonTarget = juce::jlimit (7.0f, 24.0f, (float) p.voices);
    for (auto& voice : synthVoices)
        voice.unisonCount.setTargetValue (unisonTarget);

    updateTilt (p.tilt);
    outputGainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (outputGainParam->load()));

    for (const auto event : midi)
    {
        // Only channel messages of up to three bytes can matter, and building a message
        // object from anything longer (a SysEx) would allocate on the audio thread.
        if (event.numBytes <= 3)
            handleMidiMessage (juce::MidiMessage (event.data, event.numBytes, event.samplePosition), p);
    }

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    const bool anyVoice = voiceRenderer->render (synthVoices.data(), numVoices, p, left, right, numSamples, randomSource);

    // render's result says whether any voice sounded. Its negation lets the output stage skip
    // filtering when it is already at rest.
    applyOutputStage (left, right, numSamples, ! anyVoice);
}

void LumivoxAudioProcessor::handleMidiMessage (const juce::MidiMessage& message, const ParamSnapshot& p)
{
    if (message.isNoteOn())
    {
        const int v = findVoiceForNoteOn();
        const int note = message.getNoteNumber();
        synthVoices[(size_t) v].startNote (note, message.getFloatVelocity(), currentSampleRate, p.phaseLock,
                                           randomSource.noteStartSeed (v, note));
        ++noteCounter;
        voiceStamps[(size_t) v] = noteCounter;
    }
    else if (message.isNoteOff())
    {
        // Every active voice holding this note is released, so repeated note-ons of one key all
        // end on a single note-off.
        for (auto& voice : synthVoices)
            if (voice.isActive() && voice.noteNumber == message.getNoteNumber())
                voice.ampEnv.noteOff();
    }
    else if (message.isControllerOfType (123) || message.isControllerOfType (120))
    {
        // Controllers 123 and 120 both reset every voice's envelope rather than calling noteOff.
        for (auto& voice : synthVoices)
            voice.ampEnv.reset();
    }
}

int LumivoxAudioProcessor::findVoiceForNoteOn() const noexcept
{
    for (int i = 0; i < numVoices; ++i)
        if (! synthVoices[(size_t) i].isActive())
            return i;

    int oldest = 0;
    // The smallest stamp wins, and ties keep the lower index; for example, stamps 5, 3, 9 choose
    // voice 1.
    for (int i = 1; i < numVoices; ++i)
        if (voiceStamps[(size_t) i] < voiceStamps[(size_t) oldest])
            oldest = i;

    return oldest;
}
