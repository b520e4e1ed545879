// Fuzz target: lumivox-render's MIDI file reader, and the tempo map and event schedule built
// on what it reads. Besides crashes, hangs and sanitizer reports, it stops on any broken
// promise of the reader and the schedule.

#include "tools/lumivox-render/EventSchedule.h"
#include "tools/lumivox-render/MidiFileReader.h"
#include "tools/lumivox-render/TempoMap.h"

#include <cstdlib>

namespace
{
void require (bool promiseKept)
{
    if (! promiseKept)
        std::abort();
}

void checkContent (const MidiFileContent& content, std::size_t size)
{
    require (content.format >= 0 && content.format <= 2);
    require (isUsableDivision (content.division));

    // Every delta time is below 2^28 and takes at least one byte.
    const std::uint64_t latestTick = (std::uint64_t) size << 28;

    for (const auto& event : content.events)
    {
        require (event.bytes[0] >= 0x80 && event.bytes[0] < 0xf0);
        require (event.size == ((event.bytes[0] & 0xe0) == 0xc0 ? 2 : 3));
        require (event.bytes[1] < 0x80 && event.bytes[2] < 0x80);
        require (event.tick < latestTick);
    }

    for (const auto& tempo : content.tempos)
        require (tempo.microsecondsPerQuarter > 0 && tempo.microsecondsPerQuarter < (1u << 24) && tempo.tick < latestTick);
}

void checkSchedule (const MidiFileContent& content, std::uint32_t rate, std::uint32_t channelMask)
{
    const std::int64_t latestSample = (std::int64_t) 4 * 3600 * rate;
    const auto schedule = scheduleEvents (content, rate, channelMask, latestSample);

    if (schedule.tooLong)
    {
        require (schedule.events.empty() && schedule.lastEventSeconds > 0.0);
        return;
    }

    std::int64_t previous = 0;
    for (const auto& event : schedule.events)
    {
        require (event.sample >= previous && event.sample <= latestSample);
        require ((channelMask & (1u << (event.bytes[0] & 0x0f))) != 0);
        const int type = event.bytes[0] & 0xf0;
        require (type == 0x80 || type == 0x90 || (type == 0xb0 && (event.bytes[1] == 120 || event.bytes[1] == 123)));
        previous = event.sample;
    }
}

// Positions scale with the rate: at twice the rate, twice the position, give or take the
// rounding. A product that wrapped round would break this.
void checkScaling (const MidiFileContent& content)
{
    if (content.events.empty())
        return;

    std::uint64_t lastTick = 0;
    for (const auto& event : content.events)
        lastTick = event.tick > lastTick ? event.tick : lastTick;

    const TempoMap tempoMap (content);
    const WideCount single = tempoMap.sampleAt (lastTick, 384000), twice = tempoMap.sampleAt (lastTick, 768000);
    require (twice + 1 >= 2 * single && twice <= 2 * single + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    MidiFileContent content;
    const auto result = readMidiFile (data, size, content);

    if (! result.ok())
    {
        require (content.events.empty() && content.tempos.empty());
        require (result.detail.find ('\n') == std::string::npos);
        require ((result.problem == MidiFileProblem::damaged) == ! result.detail.empty());
        return 0;
    }

    checkContent (content, size);
    checkScaling (content);

    // The channels to play come from the file's last byte, so that the filter is fuzzed too.
    const std::uint32_t someChannels = size > 0 ? (std::uint32_t) data[size - 1] * 0x0101u : 0xffffu;
    checkSchedule (content, 44100, 0xffff);
    checkSchedule (content, 8000, someChannels);
    checkSchedule (content, 384000, someChannels);
    return 0;
}
