#pragma once

#include "MidiFileReader.h"

#include <cstdint>
#include <vector>

struct ScheduledEvent
{
    std::int64_t sample; // position in the output, counted from the file's start
    std::uint8_t bytes[3];
    std::uint8_t size;

    bool isNoteOn() const { return (bytes[0] & 0xf0) == 0x90 && size == 3 && bytes[2] != 0; }
};

// The messages the synth acts on: note-on, note-off (and note-on with velocity 0), and the
// controllers 120 (all sound off) and 123 (all notes off). It ignores every other one.
bool synthActsOn (const MidiFileEvent& event);

// The performance the synth is given: the messages it acts on, from all tracks, merged in time
// order at exact sample positions for one rate. Events of one moment keep the file's order
// (and lower tracks go first).
//
// Messages the synth ignores are left out altogether: the renderer starts a block at every
// event, so an ignored message would still shape the blocks and, through them, the sound
// (a voice that falls silent inside a block runs on to the block's end), and one after the
// last note would lengthen the render.
struct EventSchedule
{
    std::vector<ScheduledEvent> events;

    // Set when the last event lies past the longest render allowed; the events are then
    // left empty. lastEventSeconds says how far it lies, for the message.
    bool tooLong = false;
    double lastEventSeconds = 0.0;

    std::int64_t lastEventSample() const { return events.empty() ? 0 : events.back().sample; }
};

// channelMask: bit n set keeps MIDI channel n + 1. latestSample: the last sample at which an
// event may lie.
EventSchedule scheduleEvents (const MidiFileContent& content, std::uint32_t sampleRate, std::uint32_t channelMask,
                              std::int64_t latestSample);
