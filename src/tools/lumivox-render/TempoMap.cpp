#include "TempoMap.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t defaultMicrosecondsPerQuarter = 500000; // 120 beats per minute until the file says otherwise
}

TempoMap::TempoMap (const MidiFileContent& content)
{
    const std::uint16_t division = content.division;

    if (isSmpteDivision (division))
    {
        // Unusable divisions are refused when the file is read; here they only must not divide by zero.
        const auto ticksPerFrame = (std::uint64_t) std::max (smpteTicksPerFrame (division), 1);
        const int framesPerSecond = smpteFramesPerSecond (division);

        // "29" stands for 29.97 frames per second: 30000 frames in 1001 seconds.
        const bool dropFrame = framesPerSecond == 29;
        unitsPerSecond = (dropFrame ? 30000u : (std::uint64_t) framesPerSecond) * ticksPerFrame;
        segments.push_back ({ 0, 0, dropFrame ? 1001u : 1u });
        return;
    }

    unitsPerSecond = (std::uint64_t) std::max<std::uint16_t> (division, 1) * 1000000u;

    auto tempos = content.tempos;
    std::stable_sort (tempos.begin(), tempos.end(), [] (const auto& a, const auto& b) { return a.tick < b.tick; });

    segments.push_back ({ 0, 0, defaultMicrosecondsPerQuarter });

    for (const auto& tempo : tempos)
    {
        auto& last = segments.back();

        if (tempo.tick == last.startTick)
            last.unitsPerTick = tempo.microsecondsPerQuarter; // the latest of several changes at one tick holds
        else
            segments.push_back ({ tempo.tick, timeAt (tempo.tick), tempo.microsecondsPerQuarter });
    }
}

WideCount TempoMap::timeAt (std::uint64_t tick) const
{
    auto after = std::upper_bound (segments.begin(), segments.end(), tick,
                                   [] (std::uint64_t t, const Segment& s) { return t < s.startTick; });
    const auto& segment = *std::prev (after);
    return segment.startTime + (WideCount) (tick - segment.startTick) * segment.unitsPerTick;
}

WideCount TempoMap::sampleAt (std::uint64_t tick, std::uint32_t sampleRate) const
{
    // round (time * rate / unitsPerSecond) with halves up, in whole numbers:
    // floor ((2 * time * rate + unitsPerSecond) / (2 * unitsPerSecond)).
    const WideCount scaled = timeAt (tick) * sampleRate;
    return (2 * scaled + unitsPerSecond) / (2 * (WideCount) unitsPerSecond);
}

double TempoMap::secondsAt (std::uint64_t tick) const
{
    return (double) timeAt (tick) / (double) unitsPerSecond;
}
