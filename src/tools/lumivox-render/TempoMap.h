#pragma once

#include "MidiFileReader.h"

#include <cstdint>
#include <vector>

// Wide enough that no file can overflow it: a tick count below 2^64, times at most 2^24
// microseconds per quarter, times a sample rate below 2^32, doubled, stays below 2^121.
__extension__ typedef unsigned __int128 WideCount;

// Tick positions to moments in the music, following every tempo change of the file (all
// tracks count, as format 1 files keep their tempo map in any track they like). Files timed
// in SMPTE frames have a fixed tick length and no tempo. Moments are kept as exact whole
// counts of a small time unit, so sample positions come out exact at any rate, however many
// tempo changes came before.
class TempoMap
{
public:
    explicit TempoMap (const MidiFileContent& content);

    // The sample a tick falls on at this rate: the nearest one, a tick exactly halfway
    // between two samples going to the later one.
    WideCount sampleAt (std::uint64_t tick, std::uint32_t sampleRate) const;

    // For messages only: rounded.
    double secondsAt (std::uint64_t tick) const;

private:
    // One unit is 1 / unitsPerSecond seconds: a millionth of a quarter's microseconds for
    // files in ticks per quarter, a tick (or 1/1001 of one at 29.97 frames) for SMPTE files.
    WideCount timeAt (std::uint64_t tick) const;

    struct Segment
    {
        std::uint64_t startTick;
        WideCount startTime;
        std::uint32_t unitsPerTick;
    };

    std::vector<Segment> segments;
    std::uint64_t unitsPerSecond = 1;
};
