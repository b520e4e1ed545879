/*
 * Turns a finished render's figures into the text the tool prints: a one-line summary of the
 * written file and, for integer files that clipped, a warning with advice. Both messages write the
 * peak through the same helper, so a silent render reads "-inf dBFS" rather than a number.
 */
#include "RenderReport.h"

#include <cmath>

namespace
{
// Any advised gain below this is reported as unreachable instead of being suggested.
constexpr float lowestOutputGainDb = -24.0f;

juce::String decibels (const LevelMeter& levels)
{
    // A peak of zero has no finite decibel value, so it is shown as minus infinity instead of
    // calling peakDecibels.
    if (levels.peak <= 0.0f)
        return "-inf dBFS";
    const float db = levels.peakDecibels();
    return (db > 0.0f ? "+" : "") + juce::String (db, 1) + " dBFS";
}
} // namespace

juce::String formatSummary (const juce::File& output, juce::int64 samples, double sampleRate, SampleFormat format,
                            const LevelMeter& levels, double wallSeconds)
{
    const double seconds = (double) samples / sampleRate;
    // Audio seconds per wall-clock second, with a zero wall time giving 0 instead of dividing by
    // zero. For example, 10 s of audio rendered in 2 s prints "5.0x real time".
    const double speed = wallSeconds > 0.0 ? seconds / wallSeconds : 0.0;

    return "wrote " + output.getFileName() + ": " + juce::String (seconds, 2) + " s, " + juce::String ((int) sampleRate)
           + " Hz " + describeFormat (format) + " stereo, peak " + decibels (levels) + ", " + juce::String (speed, 1)
           + "x real time";
}

juce::String formatClipWarning (SampleFormat format, const LevelMeter& levels, float outputGainDb)
{
    // Float files keep values above full scale, so only integer formats can clip.
    if (format == SampleFormat::float32 || levels.samplesBeyondFullScale == 0)
        return {};

    // Output gain is the last stage, so lowering it lowers the peak by the same number of dB.
    const float enough = std::floor (outputGainDb - levels.peakDecibels() - 0.5f);
    // Example: output_gain 0 dB and a peak of +2.3 dBFS give floor (0 - 2.3 - 0.5) = -3, so the
    // advice is output_gain=-3, which leaves the peak near -0.7 dBFS.
    const auto gainAdvice = enough >= lowestOutputGainDb
                              ? "lower output_gain (for example --set output_gain=" + juce::String ((int) enough) + ")"
                              : juce::String ("lower output_gain (even its lowest, -24 dB, is not enough here)");

    return "warning: " + juce::String (levels.samplesBeyondFullScale) + " samples clipped in the " + describeFormat (format)
           + " file (peak " + decibels (levels) + "); render with --bits 32f, or " + gainAdvice;
}
