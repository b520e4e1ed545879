#pragma once

#include "LevelMeter.h"
#include "RenderOptions.h"

// The one line that ends a render: file, length, format, peak level and speed.
juce::String formatSummary (const juce::File& output, juce::int64 samples, double sampleRate, SampleFormat format,
                            const LevelMeter& levels, double wallSeconds);

// Empty unless an integer file had to clip samples; otherwise says how many, the peak, and
// what to do about it. outputGainDb is the output_gain the render used.
juce::String formatClipWarning (SampleFormat format, const LevelMeter& levels, float outputGainDb);
