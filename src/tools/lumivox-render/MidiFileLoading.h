#pragma once

#include "MidiFileReader.h"

#include <juce_core/juce_core.h>

// Reads a MIDI file from disk for rendering. Fails with a one-line reason for a file that is
// missing, unreadable, not a MIDI file, damaged, of format 2, or without a usable time
// division.
juce::Result loadMidiFile (const juce::File& file, MidiFileContent& content);
