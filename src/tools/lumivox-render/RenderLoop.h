#pragma once

#include "EventSchedule.h"
#include "LevelMeter.h"

#include <functional>

class LumivoxAudioProcessor;
class WavFileOutput;

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tailSeconds = 8.0;
};

struct RenderOutcome
{
    enum class Status { finished, writeFailed, interrupted };

    Status status = Status::finished;
    juce::int64 samplesWritten = 0;
    LevelMeter levels;
};

// Called after every block with the samples done so far and the most there can be.
using ProgressCallback = std::function<void (juce::int64 done, juce::int64 mostPossible)>;

// Plays the schedule through the processor as a host would (prepareToPlay, then blocks of
// at most blockSize samples) and writes every block out. A block starts at every event time,
// because the processor applies a block's events at its first sample (the schedule holds
// only events the synth acts on, so nothing else cuts a block). After the last event
// the render stops at the end of the first block in which no voice sounds any more, or
// after tailSeconds; a schedule without notes gives the whole tail as silence.
// shouldStop is polled between blocks.
RenderOutcome renderSchedule (LumivoxAudioProcessor& processor, const EventSchedule& schedule, const RenderSettings& settings,
                              WavFileOutput& output, const ProgressCallback& progress, const std::function<bool()>& shouldStop);
