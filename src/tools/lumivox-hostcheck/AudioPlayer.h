#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Plays an instance block by block from the calling thread (which stands for a host's audio
// thread) and measures what comes out.
class AudioPlayer
{
public:
    struct Levels
    {
        float peak = 0.0f;
        int64_t nonFinite = 0, subnormal = 0;

        void add (const Levels& other);
    };

    // Called before each block with the block's first sample and length, to add MIDI events
    // (at offsets within the block) and make parameter changes.
    using BeforeBlock = std::function<void (int64_t start, int numSamples, juce::MidiBuffer&)>;

    AudioPlayer (juce::AudioPluginInstance&, double sampleRate, int blockSize);

    // Plays on until the given time and returns the levels of what was played.
    Levels playUntil (double seconds, const BeforeBlock& beforeBlock = {});

    int64_t sampleAt (double seconds) const { return (int64_t) std::llround (seconds * sampleRate); }
    int64_t getPosition() const noexcept { return position; }

private:
    juce::AudioPluginInstance& instance;
    double sampleRate;
    int blockSize;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int64_t position = 0;
};
