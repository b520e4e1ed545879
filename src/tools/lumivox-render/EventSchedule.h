#pragma once

#include "MidiFileReading.h"

#include <vector>

struct ScheduledEvent
{
    juce::int64 sample; // position in the output, counted from the file's start
    juce::MidiMessage message;
};

// The performance the synth is given: the channel messages of all tracks, merged in time
// order at sample positions for one rate. Events of one moment keep the file's order (and
// lower tracks go first).
struct EventSchedule
{
    std::vector<ScheduledEvent> events;
    bool hasNotes = false;

    juce::int64 lastEventSample() const { return events.empty() ? 0 : events.back().sample; }
};

// channelMask: bit n set keeps MIDI channel n + 1.
EventSchedule scheduleEvents (const MidiFileContent& content, double sampleRate, juce::uint32 channelMask);
