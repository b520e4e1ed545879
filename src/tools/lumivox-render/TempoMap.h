#pragma once

#include "MidiFileReading.h"

#include <vector>

// Tick positions to seconds, following every tempo change of the file (all tracks count, as
// format 1 files keep their tempo map in any track they like). Files timed in SMPTE frames
// have a fixed tick length and no tempo.
class TempoMap
{
public:
    explicit TempoMap (const MidiFileContent& content);

    double secondsAt (juce::int64 tick) const;

private:
    struct Segment
    {
        juce::int64 startTick;
        double startSeconds;
        double secondsPerTick;
    };

    std::vector<Segment> segments;
};
