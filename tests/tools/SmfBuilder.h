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

    std::vector<std::uint8_t> chunk() const
    {
        auto body = data;
        body.insert (body.end(), { 0x00, 0xff, 0x2f, 0x00 }); // end of track
        std::vector<std::uint8_t> out { 'M', 'T', 'r', 'k' };
        appendBigEndian (out, (std::uint32_t) body.size(), 4);
        out.insert (out.end(), body.begin(), body.end());
        return out;
    }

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

inline std::vector<std::uint8_t> makeSmf (int format, int ticksPerQuarter, const std::vector<SmfTrack>& tracks)
{
    std::vector<std::uint8_t> out { 'M', 'T', 'h', 'd', 0, 0, 0, 6 };
    SmfTrack::appendBigEndian (out, (std::uint32_t) format, 2);
    SmfTrack::appendBigEndian (out, (std::uint32_t) tracks.size(), 2);
    SmfTrack::appendBigEndian (out, (std::uint32_t) ticksPerQuarter, 2);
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
