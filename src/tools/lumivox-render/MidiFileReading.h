#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

struct MidiTrackEvent
{
    juce::int64 tick;
    juce::MidiMessage message;
};

// A Standard MIDI File as it was written: its time division and every track's events with
// their tick times, each track in the file's own order.
struct MidiFileContent
{
    int format = 0;
    short timeFormat = 0; // ticks per quarter note, or negative for SMPTE frames
    std::vector<std::vector<MidiTrackEvent>> tracks;
};

// Fails with a one-line reason for a file that is missing, unreadable, not a MIDI file, of
// format 2, or without a usable time division.
juce::Result readMidiFileContent (const juce::File& file, MidiFileContent& content);
