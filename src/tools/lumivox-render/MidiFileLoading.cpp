/*
 * Loads a MIDI file from disk for rendering. The file is checked with cheap tests first: that it
 * exists, is not a folder, has an acceptable size and can be read. Only then are its bytes parsed
 * by readMidiFile. Each problem the reader reports, and a format 2 file that it accepts, becomes a
 * one-line message naming the full path.
 */
#include "MidiFileLoading.h"

namespace
{
juce::String quoted (const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }
}

juce::Result loadMidiFile (const juce::File& file, MidiFileContent& content)
{
    if (! file.exists())
        return juce::Result::fail ("cannot read " + quoted (file) + ": no such file");
    if (file.isDirectory())
        return juce::Result::fail ("cannot read " + quoted (file) + ": it is a folder, not a MIDI file");
    // The size is checked before loading, so an oversized file is never read into memory.
    if (file.getSize() > (juce::int64) largestMidiFileBytes)
        return juce::Result::fail (quoted (file) + " is not a MIDI file (far too large)");

    juce::MemoryBlock bytes;
    if (! file.hasReadAccess() || ! file.loadFileAsData (bytes))
        return juce::Result::fail ("cannot read " + quoted (file) + ": permission denied or read error");

    const auto read = readMidiFile (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), content);

    // This switch only maps the reader's problem to a message; any problem that returns here
    // leaves content cleared by readMidiFile.
    switch (read.problem)
    {
        case MidiFileProblem::none:
            break;
        case MidiFileProblem::notMidi:
            return juce::Result::fail (quoted (file) + " is not a MIDI file");
        case MidiFileProblem::tooLarge:
            return juce::Result::fail (quoted (file) + " is not a MIDI file (far too large)");
        case MidiFileProblem::damaged:
            return juce::Result::fail (quoted (file) + " is a damaged MIDI file (" + juce::String (read.detail) + ")");
        case MidiFileProblem::unusableDivision:
            return juce::Result::fail (quoted (file) + " has no usable time division in its header");
    }

    // The reader parses format 2 without complaint; it is refused here because its tracks are
    // independent patterns rather than parts played together.
    if (content.format == 2)
        return juce::Result::fail (quoted (file) + " is a format 2 MIDI file (independent patterns); only formats 0 and 1 can be rendered");

    return juce::Result::ok();
}
