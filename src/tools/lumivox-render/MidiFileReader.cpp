/*
 * Parses a Standard MIDI File held in memory into a flat list of channel events and tempo changes
 * with absolute ticks. readMidiFile clears the content, then calls readWholeFile. readWholeFile
 * checks the size, unwraps a RIFF "RMID" container if there is one, and validates the header. It
 * then walks the chunks, handing each "MTrk" to a TrackReader that appends that track's events
 * after those of earlier tracks. Every failure carries a detail giving the byte offset from the
 * start of the file. On any failure the content is cleared again, so callers never see a half-read
 * file.
 */
#include "MidiFileReader.h"

#include <cstring>

namespace
{
// Fewer than four bytes can never match a tag.
bool startsWith (const std::uint8_t* data, std::size_t size, const char* tag)
{
    return size >= 4 && std::memcmp (data, tag, 4) == 0;
}

std::uint32_t bigEndian32 (const std::uint8_t* p)
{
    // Bytes 00 00 00 06 give 6, the usual header length.
    return (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | (std::uint32_t) p[3];
}

std::uint16_t bigEndian16 (const std::uint8_t* p) { return (std::uint16_t) (p[0] << 8 | p[1]); }

std::uint32_t littleEndian32 (const std::uint8_t* p)
{
    // RIFF sizes are little-endian, unlike the big-endian sizes inside the MIDI data.
    return (std::uint32_t) p[3] << 24 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[1] << 8 | (std::uint32_t) p[0];
}

// Chunk identifiers are four printable ASCII characters; anything else is not a chunk but
// stray bytes, which are not silently skipped.
bool isChunkId (const std::uint8_t* p)
{
    // Each of the four bytes must lie in 0x20..0x7e.
    for (int i = 0; i < 4; ++i)
        if (p[i] < 0x20 || p[i] > 0x7e)
            return false;
    return true;
}

// Reads one track chunk. Positions in messages count from the start of the whole file, so
// that the user can find the place in a hex viewer.
class TrackReader
{
public:
    // fileStart is used only to turn positions in the chunk into offsets in the whole file for
    // messages.
    TrackReader (const std::uint8_t* fileStart, const std::uint8_t* chunkStart, std::size_t chunkSize, int trackNumber,
                 MidiFileContent& contentToFill)
        : file (fileStart), data (chunkStart), size (chunkSize), track (trackNumber), content (contentToFill)
    {
    }

    // Returns an empty detail when the track was read to its end.
    std::string read()
    {
        // The absolute tick is 64-bit, so adding up many deltas of up to 2^28 - 1 cannot overflow
        // it.
        std::uint64_t tick = 0;
        // 0 means no status byte has been seen yet in this track; running status never carries
        // over from one track to the next.
        std::uint8_t runningStatus = 0;

        while (position < size)
        {
            const auto eventStart = position;
            std::uint32_t delta = 0;
            if (! readVariableLength (delta))
                return problem ("a delta time is cut short or longer than four bytes", eventStart);
            tick += delta;

            // A delta with nothing after it is reported at the current position, which is the end
            // of the chunk.
            if (position >= size)
                return problem ("the track ends after a delta time, without its event");

            const std::uint8_t first = data[position];

            // 0xff starts a meta event: a type byte, a variable-length size, then the data.
            if (first == 0xff)
            {
                const auto at = position++;
                if (position >= size)
                    return problem ("a meta event is cut short", at);
                const std::uint8_t type = data[position++];

                std::uint32_t length = 0;
                // Testing length > size - position cannot overflow, as position + length could.
                if (! readVariableLength (length) || length > size - position)
                    return problem ("a meta event runs past the end of its track", at);

                // A tempo is three big-endian bytes of microseconds per quarter note, so 07 A1 20
                // gives 500000, or 120 beats per minute; a zero tempo is dropped.
                if (type == 0x51 && length == 3)
                {
                    const std::uint32_t tempo = (std::uint32_t) data[position] << 16 | (std::uint32_t) data[position + 1] << 8
                                                | data[position + 2];
                    if (tempo > 0)
                        content.tempos.push_back ({ tick, tempo });
                }
                position += length;

                // The framework's reader, which this tool used before, keeps running status
                // across meta and system exclusive events; files written that way play on.
                continue;
            }

            // System exclusive messages, and escapes starting with 0xf7, carry a variable-length
            // size and are skipped whole.
            if (first == 0xf0 || first == 0xf7)
            {
                const auto at = position++;
                std::uint32_t length = 0;
                if (! readVariableLength (length) || length > size - position)
                    return problem ("a system exclusive message runs past the end of its track", at);
                position += length;
                continue;
            }

            // 0xf0 and 0xff are handled above, so this rejects 0xf1..0xfe.
            if (first > 0xf0)
                return problem ("the system message byte " + hex (first) + " cannot stand in a MIDI file");

            // A data byte in this position reuses the last channel status; a status byte replaces
            // it and is consumed.
            std::uint8_t status = runningStatus;
            if (first >= 0x80)
            {
                status = runningStatus = first;
                ++position;
            }
            else if (status == 0)
            {
                return problem ("a data byte comes before any status byte");
            }

            // Statuses 0xc0..0xdf (program change and channel pressure) have one data byte, so
            // 0xc3 gives size 2; every other channel status has two.
            MidiFileEvent event { tick, { status, 0, 0 }, (std::uint8_t) (status >= 0xc0 && status < 0xe0 ? 2 : 3) };

            // Data bytes must be below 0x80; a status byte here would mean the message is cut
            // short.
            for (int i = 1; i < event.size; ++i)
            {
                if (position >= size)
                    return problem ("a channel message is cut short by the end of its track");
                if (data[position] >= 0x80)
                    return problem ("a channel message has " + hex (data[position]) + " where a data byte belongs");
                event.bytes[i] = data[position++];
            }

            content.events.push_back (event);
        }
        // An empty string means the whole chunk was read.
        return {};
    }

private:
    // Variable-length quantities in a file have at most four bytes (values below 2^28).
    bool readVariableLength (std::uint32_t& value)
    {
        // Each byte adds seven bits, with the top bit set on every byte but the last, so 81 00
        // gives 128. A fifth byte, or running out of the chunk, fails.
        value = 0;
        for (int i = 0; i < 4 && position < size; ++i)
        {
            const std::uint8_t byte = data[position++];
            value = (value << 7) | (byte & 0x7fu);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    std::string problem (const std::string& what) { return problem (what, position); }

    std::string problem (const std::string& what, std::size_t at)
    {
        // With a 6-byte header, the first track's data starts at file byte 22, so a problem at
        // position 5 in it reads "track 1, byte 27".
        return "track " + std::to_string (track) + ", byte " + std::to_string ((std::size_t) (data - file) + at) + ": " + what;
    }

    static std::string hex (std::uint8_t byte)
    {
        const char digits[] = "0123456789ABCDEF";
        return std::string ("0x") + digits[byte >> 4] + digits[byte & 15];
    }

    const std::uint8_t* file;
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    int track;
    MidiFileContent& content;
};

// A RIFF "RMID" file wraps a Standard MIDI File in its "data" chunk.
bool findWrappedMidiFile (const std::uint8_t*& data, std::size_t& size)
{
    // The layout is "RIFF", a 32-bit size, "RMID", and then subchunks of an id and a size each.
    if (size < 12 || ! startsWith (data, size, "RIFF") || std::memcmp (data + 8, "RMID", 4) != 0)
        return false;

    // Writing the test as size - at avoids overflow, since at never exceeds size here.
    for (std::size_t at = 12; size - at >= 8;)
    {
        const std::size_t chunkSize = littleEndian32 (data + at + 4);
        const std::size_t body = at + 8;
        if (chunkSize > size - body)
            return false;

        if (std::memcmp (data + at, "data", 4) == 0)
        {
            // data and size are narrowed only when "data" is found; every failure returns before
            // changing them.
            data += body;
            size = chunkSize;
            return true;
        }
        // RIFF chunks are padded to an even length, so a 5-byte body is followed by one pad byte.
        at = body + chunkSize + (chunkSize & 1);
        if (at > size)
            return false;
    }
    return false;
}

MidiFileReadResult readWholeFile (const std::uint8_t* fileStart, std::size_t fileSize, MidiFileContent& content)
{
    // The size is checked before any parsing, so an oversized buffer is refused without being
    // scanned.
    if (fileSize > largestMidiFileBytes)
        return { MidiFileProblem::tooLarge, {} };

    const std::uint8_t* data = fileStart;
    std::size_t size = fileSize;

    if (! startsWith (data, size, "MThd"))
    {
        if (! startsWith (data, size, "RIFF"))
            return { MidiFileProblem::notMidi, {} };
        // Whatever the wrapper holds must itself start with "MThd".
        if (! findWrappedMidiFile (data, size) || ! startsWith (data, size, "MThd"))
            return { MidiFileProblem::notMidi, {} };
    }

    auto damaged = [] (std::string detail) { return MidiFileReadResult { MidiFileProblem::damaged, std::move (detail) }; };

    if (size < 8)
        return damaged ("the header chunk is cut short");
    const std::uint32_t headerLength = bigEndian32 (data + 4);
    if (headerLength < 6)
        return damaged ("the header chunk is shorter than six bytes");
    // The header may be longer than six bytes; only its first six are read, and the chunks start
    // after all of it.
    if (headerLength > size - 8)
        return damaged ("the header chunk is cut short");

    // These reads lie within bytes 8..13, which the length checks above guarantee are present.
    content.format = bigEndian16 (data + 8);
    content.trackCount = bigEndian16 (data + 10);
    content.division = bigEndian16 (data + 12);

    if (content.format > 2)
        return damaged ("its header gives the unknown format " + std::to_string (content.format));
    // A format 0 file must announce exactly one track; formats 1 and 2 may announce any count.
    if (content.format == 0 && content.trackCount != 1)
        return damaged ("a format 0 file must have one track, its header announces " + std::to_string (content.trackCount));

    int tracksRead = 0;
    for (std::size_t at = 8 + (std::size_t) headerLength; at < size;)
    {
        const auto where = "byte " + std::to_string ((std::size_t) (data - fileStart) + at) + ": ";
        // Fewer than eight bytes left, or an id that is not printable, counts as stray bytes
        // rather than a chunk.
        if (size - at < 8 || ! isChunkId (data + at))
            return damaged (where + std::to_string (size - at) + " stray bytes after the last chunk");

        const std::size_t chunkSize = bigEndian32 (data + at + 4);
        const std::size_t body = at + 8;
        if (chunkSize > size - body)
            return damaged (where + "a chunk announces " + std::to_string (chunkSize) + " bytes but only "
                            + std::to_string (size - body) + " are left");

        // Chunks of other types are skipped, as the format asks of readers.
        if (std::memcmp (data + at, "MTrk", 4) == 0)
        {
            // An "MTrk" beyond the announced count is an error rather than being ignored.
            if (tracksRead == content.trackCount)
                return damaged ("there are more tracks than the " + std::to_string (content.trackCount) + " its header announces");

            // The pre-increment makes the track numbers in messages start at 1.
            TrackReader reader (fileStart, data + body, chunkSize, ++tracksRead, content);
            if (auto problem = reader.read(); ! problem.empty())
                return damaged (problem);
        }
        // MIDI chunks have no padding byte, unlike the RIFF chunks above.
        at = body + chunkSize;
    }

    if (tracksRead < content.trackCount)
        return damaged ("its header announces " + std::to_string (content.trackCount) + " tracks but the file holds only "
                        + std::to_string (tracksRead));

    // The division is checked after the tracks, so a damaged track is reported before an unusable
    // division.
    if (! isUsableDivision (content.division))
        return { MidiFileProblem::unusableDivision, {} };

    return {};
}
} // namespace

bool isUsableDivision (std::uint16_t division)
{
    if (! isSmpteDivision (division))
        return division > 0;

    const int framesPerSecond = smpteFramesPerSecond (division);
    return smpteTicksPerFrame (division) > 0
           && (framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29 || framesPerSecond == 30);
}

MidiFileReadResult readMidiFile (const std::uint8_t* data, std::size_t size, MidiFileContent& content)
{
    // Clearing first means that events from an earlier call never mix with this file's.
    content = {};
    auto result = readWholeFile (data, size, content);
    if (! result.ok())
        content = {};
    return result;
}
