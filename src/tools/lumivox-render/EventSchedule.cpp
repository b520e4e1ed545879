#include "EventSchedule.h"
#include "TempoMap.h"

#include <algorithm>

bool synthActsOn (const MidiFileEvent& event)
{
    const int type = event.bytes[0] & 0xf0;
    if (type == 0x80 || type == 0x90)
        return true;
    return type == 0xb0 && (event.bytes[1] == 120 || event.bytes[1] == 123);
}

EventSchedule scheduleEvents (const MidiFileContent& content, std::uint32_t sampleRate, std::uint32_t channelMask,
                              std::int64_t latestSample)
{
    std::vector<MidiFileEvent> merged;

    // The events come track after track and the sort is stable, so events that share a tick
    // stay in track order and, within a track, in the order they were written.
    for (const auto& event : content.events)
        if (synthActsOn (event) && (channelMask & (1u << (event.bytes[0] & 0x0f))) != 0)
            merged.push_back (event);

    std::stable_sort (merged.begin(), merged.end(), [] (const auto& a, const auto& b) { return a.tick < b.tick; });

    EventSchedule schedule;
    if (merged.empty())
        return schedule;

    const TempoMap tempoMap (content);

    // Times only grow with ticks, so the last event tells whether all of them fit.
    if (tempoMap.sampleAt (merged.back().tick, sampleRate) > (WideCount) std::max<std::int64_t> (latestSample, 0))
    {
        schedule.tooLong = true;
        schedule.lastEventSeconds = tempoMap.secondsAt (merged.back().tick);
        return schedule;
    }

    schedule.events.reserve (merged.size());
    for (const auto& event : merged)
    {
        schedule.events.push_back ({ (std::int64_t) tempoMap.sampleAt (event.tick, sampleRate),
                                     { event.bytes[0], event.bytes[1], event.bytes[2] }, event.size });
    }
    return schedule;
}
