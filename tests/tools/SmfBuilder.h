#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

// Writes Standard MIDI Files byte by byte, so a test decides exactly what the file holds:
// event order within a tick, damaged meta events, odd headers.
class SmfTrack
{
public:
    // Events must be added in the order they go into the file; ticks never decrease.
    SmfTrack& event (std::uint32_t tick, std::initializer_list<std::uint8_t> bytes)
    {
        writeVariableLength (tick - lastTick);
        lastTick = tick;
        data.insert (data.end(), bytes.begin(), bytes.end());
        return *this;
    }

    SmfTrack& noteOn (std::uint32_t tick, int channel, int note, int velocity = 100)
    {
        return event (tick, { (std::uint8_t) (0x90 | (channel - 1)), (std::uint8_t) note, (std::uint8_t) velocity });
    }

    SmfTrack& noteOff (std::uint32_t tick, int channel, int note)
    {
        return event (tick, { (std::uint8_t) (0x80 | (channel - 1)), (std::uint8_t) note, 0 });
    }

    SmfTrack& tempo (std::uint32_t tick, std::uint32_t microsecondsPerQuarter)
    {
        return event (tick, { 0xff, 0x51, 0x03, (std::uint8_t) (microsecondsPerQuarter >> 16),
                              (std::uint8_t) (microsecondsPerQuarter >> 8), (std::uint8_t) microsecondsPerQuarter });
    }

    // Bytes as they stand, delta times included: for what event() cannot write, such as
    // delta times that add up past 32 bits.
    SmfTrack& raw (std::initializer_list<std::uint8_t> bytes)
    {
        data.insert (data.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<std::uint8_t> chunk() const;

    static void appendBigEndian (std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back ((std::uint8_t) (value >> (8 * i)));
    }

private:
    void writeVariableLength (std::uint32_t value)
    {
        std::uint8_t groups[5];
        int n = 0;
        do { groups[n++] = (std::uint8_t) (value & 0x7f); value >>= 7; } while (value != 0);
        while (n > 0)
        {
            --n;
            data.push_back ((std::uint8_t) (groups[n] | (n > 0 ? 0x80 : 0)));
        }
    }

    std::vector<std::uint8_t> data;
    std::uint32_t lastTick = 0;
};

// A chunk of any kind with exactly this body.
inline std::vector<std::uint8_t> smfChunk (const char* id, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> out (id, id + 4);
    SmfTrack::appendBigEndian (out, (std::uint32_t) body.size(), 4);
    out.insert (out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<std::uint8_t> SmfTrack::chunk() const
{
    auto body = data;
    body.insert (body.end(), { 0x00, 0xff, 0x2f, 0x00 }); // end of track
    return smfChunk ("MTrk", body);
}

// The header chunk; a length other than 6 writes that many bytes less or more (zeros).
inline std::vector<std::uint8_t> smfHeader (int format, int trackCount, int division, std::uint32_t length = 6)
{
    std::vector<std::uint8_t> body;
    SmfTrack::appendBigEndian (body, (std::uint32_t) format, 2);
    SmfTrack::appendBigEndian (body, (std::uint32_t) trackCount, 2);
    SmfTrack::appendBigEndian (body, (std::uint32_t) division, 2);
    body.resize (length, 0);
    return smfChunk ("MThd", body);
}

// division: ticks per quarter note, or an SMPTE division such as 0xe728 (25 frames of 40 ticks).
inline std::vector<std::uint8_t> makeSmf (int format, int division, const std::vector<SmfTrack>& tracks)
{
    auto out = smfHeader (format, (int) tracks.size(), division);
    for (const auto& track : tracks)
    {
        const auto chunk = track.chunk();
        out.insert (out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

inline void writeBytes (const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}
