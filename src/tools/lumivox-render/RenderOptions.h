#pragma once

#include <juce_core/juce_core.h>

#include <optional>

enum class SampleFormat { int16, int24, float32 };

// Everything the command line asks for, checked for form but not yet against files, presets
// or parameters.
struct RenderOptions
{
    juce::String inputPath;
    juce::String outputPath;
    juce::String preset;              // a name or a bank index, as typed
    juce::String statePath;
    juce::StringArray assignments;    // "id=value", in command-line order

    double sampleRate = 48000.0;
    int blockSize = 512;
    SampleFormat format = SampleFormat::int24;
    double tailSeconds = 8.0;
    std::optional<juce::int64> seed;
    juce::uint32 channelMask = 0xffff; // bit n set: MIDI channel n + 1 is played

    bool quiet = false;
    bool showHelp = false;
    bool listPresets = false;
    bool listParameters = false;
};

struct ParsedCommandLine
{
    RenderOptions options;
    juce::String error; // empty when the command line made sense
};

ParsedCommandLine parseCommandLine (const juce::StringArray& arguments);

int bitsPerSample (SampleFormat);
juce::String describeFormat (SampleFormat); // "16-bit", "24-bit", "32-bit float"
