#include "MidiFileReading.h"

#include <cstring>
#include <optional>

namespace
{
constexpr juce::int64 largestSensibleMidiFile = 200 * 1024 * 1024;

juce::String quoted (const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

class ByteReader
{
public:
    ByteReader (const juce::uint8* start, size_t size) : data (start), remaining (size) {}

    std::optional<juce::uint32> read32()
    {
        if (remaining < 4) return std::nullopt;
        const auto value = juce::ByteOrder::bigEndianInt (data);
        skip (4);
        return value;
    }

    std::optional<juce::uint16> read16()
    {
        if (remaining < 2) return std::nullopt;
        const auto value = juce::ByteOrder::bigEndianShort (data);
        skip (2);
        return value;
    }

    void skip (size_t n) { data += n; remaining -= n; }

    const juce::uint8* data;
    size_t remaining;
};

// One track chunk's events, decoded by the framework's own message parser (running status,
// sysex and meta lengths as it reads them) but left in the order they are stored.
std::vector<MidiTrackEvent> readTrackInFileOrder (const juce::uint8* data, int size)
{
    std::vector<MidiTrackEvent> events;
    juce::int64 tick = 0;
    juce::uint8 lastStatusByte = 0;

    while (size > 0)
    {
        const auto delay = juce::MidiMessage::readVariableLengthValue (data, size);
        if (! delay.isValid())
            break;

        data += delay.bytesUsed;
        size -= delay.bytesUsed;
        tick += delay.value;

        if (size <= 0)
            break;

        int used = 0;
        juce::MidiMessage message (data, size, used, lastStatusByte, (double) tick);
        if (used <= 0)
            break;

        data += used;
        size -= used;

        const auto firstByte = *message.getRawData();
        if ((firstByte & 0xf0) != 0xf0)
            lastStatusByte = firstByte;

        events.push_back ({ tick, std::move (message) });
    }
    return events;
}

// Walks the chunks the way the framework's reader does (which has already accepted the file):
// the header at the start or inside a RIFF wrapper, then one chunk per announced track.
std::vector<std::vector<MidiTrackEvent>> readTracksInFileOrder (const juce::MemoryBlock& bytes)
{
    std::vector<std::vector<MidiTrackEvent>> tracks;
    ByteReader reader (static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize());

    auto chunkId = reader.read32();
    if (chunkId && *chunkId == juce::ByteOrder::bigEndianInt ("RIFF"))
        for (int i = 0; i < 8 && chunkId && *chunkId != juce::ByteOrder::bigEndianInt ("MThd"); ++i)
            chunkId = reader.read32();

    reader.read32(); // header length
    reader.read16(); // format
    const auto trackCount = (short) reader.read16().value_or (0);
    reader.read16(); // time division

    for (int t = 0; t < trackCount; ++t)
    {
        const auto type = reader.read32();
        const auto size = reader.read32();
        if (! type || ! size || reader.remaining < *size)
            break;

        if (*type == juce::ByteOrder::bigEndianInt ("MTrk"))
            tracks.push_back (readTrackInFileOrder (reader.data, (int) *size));

        reader.skip (*size);
    }
    return tracks;
}

bool isUsableTimeFormat (short timeFormat)
{
    if (timeFormat > 0)
        return true;

    const int framesPerSecond = -(timeFormat >> 8);
    const int ticksPerFrame = timeFormat & 0xff;
    return ticksPerFrame > 0 && (framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29 || framesPerSecond == 30);
}
} // namespace

juce::Result readMidiFileContent (const juce::File& file, MidiFileContent& content)
{
    if (! file.exists())
        return juce::Result::fail ("cannot read " + quoted (file) + ": no such file");
    if (file.isDirectory())
        return juce::Result::fail ("cannot read " + quoted (file) + ": it is a folder, not a MIDI file");
    if (file.getSize() > largestSensibleMidiFile)
        return juce::Result::fail (quoted (file) + " is not a MIDI file (far too large)");

    juce::MemoryBlock bytes;
    if (! file.hasReadAccess() || ! file.loadFileAsData (bytes))
        return juce::Result::fail ("cannot read " + quoted (file) + ": permission denied or read error");

    juce::MidiFile midiFile;
    juce::MemoryInputStream stream (bytes, false);
    int format = -1;

    if (! midiFile.readFrom (stream, false, &format))
    {
        const bool looksLikeMidi = bytes.getSize() >= 4 && std::memcmp (bytes.getData(), "MThd", 4) == 0;
        return juce::Result::fail (quoted (file) + (looksLikeMidi ? " is a damaged MIDI file (its chunks are cut short or inconsistent)"
                                                                  : " is not a MIDI file"));
    }

    if (format == 2)
        return juce::Result::fail (quoted (file) + " is a format 2 MIDI file (independent patterns); only formats 0 and 1 can be rendered");

    if (! isUsableTimeFormat (midiFile.getTimeFormat()))
        return juce::Result::fail (quoted (file) + " has no usable time division in its header");

    // The framework's reader moves note-offs ahead of note-ons that share a tick, which
    // would turn a note that starts and ends on the same tick into one that never ends. The
    // events are therefore taken from the chunks again, in the order the file gives them.
    content.format = format;
    content.timeFormat = midiFile.getTimeFormat();
    content.tracks = readTracksInFileOrder (bytes);
    return juce::Result::ok();
}
