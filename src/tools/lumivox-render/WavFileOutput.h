#pragma once

#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A stereo WAV file that appears under its name only when it is complete: the samples go to
// a hidden temporary file beside the target, which commit() renames over it. Destroyed
// without commit(), it removes the temporary file, so a failed render leaves nothing.
class WavFileOutput
{
public:
    WavFileOutput() = default;
    ~WavFileOutput();

    juce::Result open (const juce::File& target, double sampleRate, SampleFormat format);
    bool write (const juce::AudioBuffer<float>& buffer, int numSamples);
    juce::Result commit();

private:
    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* stream = nullptr; // owned by the writer

    JUCE_DECLARE_NON_COPYABLE (WavFileOutput)
};
