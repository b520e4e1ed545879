#include "EventSchedule.h"
#include "TempoMap.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isChannelMessage (const juce::MidiMessage& m)
{
    const auto status = *m.getRawData();
    return status >= 0x80 && status < 0xf0;
}
} // namespace

EventSchedule scheduleEvents (const MidiFileContent& content, double sampleRate, juce::uint32 channelMask)
{
    std::vector<MidiTrackEvent> merged;

    // Tracks are appended in file order and the sort is stable, so events that share a tick
    // stay in track order and, within a track, in the order they were written.
    for (const auto& track : content.tracks)
        for (const auto& event : track)
            if (isChannelMessage (event.message) && (channelMask & (1u << (event.message.getChannel() - 1))) != 0)
                merged.push_back (event);

    std::stable_sort (merged.begin(), merged.end(), [] (const auto& a, const auto& b) { return a.tick < b.tick; });

    const TempoMap tempoMap (content);
    EventSchedule schedule;
    schedule.events.reserve (merged.size());

    for (auto& event : merged)
    {
        const auto sample = (juce::int64) std::llround (tempoMap.secondsAt (event.tick) * sampleRate);
        schedule.hasNotes = schedule.hasNotes || event.message.isNoteOn();
        schedule.events.push_back ({ sample, std::move (event.message) });
    }
    return schedule;
}
