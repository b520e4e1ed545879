/*
 * Reads a WAV file's bytes back into a `WavContents`. `readWav` checks the RIFF/WAVE header, then
 * walks the chunks in order. The "fmt " chunk fills the format fields, and a later "data" chunk is
 * decoded into interleaved floats. The file is rejected unless both chunks are found. The helpers
 * on `WavContents` then count frames, pick samples and find the first sound or the peak over those
 * floats.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// Reads back what the renderer wrote, from the bytes: the format chunk as stored, and the
// samples as floats (interleaved).
struct WavContents
{
    // For extensible files, the tag comes from the first two bytes of the sub-format GUID, at
    // offset 24 of the fmt body.
    int formatTag = 0;      // 1 PCM, 3 float; for WAVE_FORMAT_EXTENSIBLE, the sub-format's tag
    bool extensible = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    // The data chunk's stored size, kept even when no samples could be decoded from it.
    std::uint32_t dataBytes = 0;
    std::vector<float> samples;

    // A format with no channels gives 0 frames rather than dividing by zero.
    std::int64_t frames() const { return channels > 0 ? (std::int64_t) samples.size() / channels : 0; }
    float at (std::int64_t frame, int channel) const { return samples[(size_t) (frame * channels + channel)]; }

    // A sample index becomes a frame by dividing by the channel count: stereo sample 7 is frame 3.
    // It returns -1 when every sample is zero.
    std::int64_t firstNonZeroFrame() const
    {
        for (size_t i = 0; i < samples.size(); ++i)
            if (samples[i] != 0.0f)
                return (std::int64_t) i / channels;
        return -1;
    }

    float peak() const
    {
        float p = 0.0f;
        for (float s : samples)
            p = std::max (p, std::abs (s));
        return p;
    }
};

inline std::optional<WavContents> readWav (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block) || block.getSize() < 12)
        return std::nullopt;

    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    const size_t size = block.getSize();
    auto u16 = [bytes] (size_t at) { return (int) (bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [bytes] (size_t at) { return (std::uint32_t) bytes[at] | ((std::uint32_t) bytes[at + 1] << 8)
                                            | ((std::uint32_t) bytes[at + 2] << 16) | ((std::uint32_t) bytes[at + 3] << 24); };

    if (std::memcmp (bytes, "RIFF", 4) != 0 || std::memcmp (bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WavContents wav;
    bool haveFormat = false, haveData = false;

    // Stops once fewer than 8 bytes remain for a chunk header.
    for (size_t at = 12; at + 8 <= size;)
    {
        const auto chunkSize = u32 (at + 4);
        const size_t body = at + 8;
        // A chunk that claims to run past the end of the file rejects the whole file.
        if (body + chunkSize > size)
            return std::nullopt;

        if (std::memcmp (bytes + at, "fmt ", 4) == 0)
        {
            wav.formatTag = u16 (body);
            wav.channels = u16 (body + 2);
            wav.sampleRate = (int) u32 (body + 4);
            wav.blockAlign = u16 (body + 12);
            wav.bitsPerSample = u16 (body + 14);
            if (wav.formatTag == 0xfffe && chunkSize >= 40)
            {
                wav.extensible = true;
                wav.formatTag = u16 (body + 24);
            }
            haveFormat = true;
        }
        else if (std::memcmp (bytes + at, "data", 4) == 0 && haveFormat)
        {
            // A data chunk seen before any fmt chunk is skipped.
            wav.dataBytes = chunkSize;
            const int width = wav.bitsPerSample / 8;
            // A trailing partial sample is dropped. Widths or formats other than 16-bit, 24-bit
            // and 32-bit float leave `samples` empty.
            for (size_t s = body; s + (size_t) width <= body + chunkSize; s += (size_t) width)
            {
                // For 24 bits, reading from `s - 1` puts the three bytes at the top of a 32-bit
                // value, and the signed shift then sign-extends them. That byte is always readable
                // because `body` is at least 8.
                if (wav.bitsPerSample == 16)
                    wav.samples.push_back ((float) (std::int16_t) u16 (s) / 32768.0f);
                else if (wav.bitsPerSample == 24)
                    wav.samples.push_back ((float) ((std::int32_t) (u32 (s - 1) & 0xffffff00u) >> 8) / 8388608.0f);
                else if (wav.bitsPerSample == 32 && wav.formatTag == 3)
                {
                    float f;
                    const auto bits = u32 (s);
                    std::memcpy (&f, &bits, 4);
                    wav.samples.push_back (f);
                }
            }
            haveData = true;
        }
        // Odd-sized chunks carry one pad byte, so a 3-byte chunk advances by 4.
        at = body + chunkSize + (chunkSize & 1);
    }

    return haveFormat && haveData ? std::optional<WavContents> (wav) : std::nullopt;
}
