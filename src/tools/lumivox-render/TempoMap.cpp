#include "TempoMap.h"

#include <algorithm>

namespace
{
constexpr double defaultSecondsPerQuarter = 0.5; // 120 beats per minute until the file says otherwise

// A tempo event whose three data bytes are all there and give a tempo. Damaged ones are
// passed over: the music then keeps the tempo it had.
bool isUsableTempo (const juce::MidiMessage& m)
{
    return m.isTempoMetaEvent() && m.getMetaEventLength() == 3 && m.getTempoSecondsPerQuarterNote() > 0.0;
}
} // namespace

TempoMap::TempoMap (const MidiFileContent& content)
{
    const short timeFormat = content.timeFormat;

    if (timeFormat < 0)
    {
        const int code = -(timeFormat >> 8);
        const double framesPerSecond = code == 29 ? 30000.0 / 1001.0 : (double) code;
        segments.push_back ({ 0, 0.0, 1.0 / (framesPerSecond * (timeFormat & 0xff)) });
        return;
    }

    const double ticksPerQuarter = (double) timeFormat;

    std::vector<MidiTrackEvent> tempos;
    for (const auto& track : content.tracks)
        for (const auto& event : track)
            if (isUsableTempo (event.message))
                tempos.push_back (event);

    std::stable_sort (tempos.begin(), tempos.end(), [] (const auto& a, const auto& b) { return a.tick < b.tick; });

    segments.push_back ({ 0, 0.0, defaultSecondsPerQuarter / ticksPerQuarter });

    for (const auto& tempo : tempos)
    {
        const double secondsPerTick = tempo.message.getTempoSecondsPerQuarterNote() / ticksPerQuarter;
        auto& last = segments.back();

        if (tempo.tick == last.startTick)
            last.secondsPerTick = secondsPerTick; // the latest of several changes at one tick holds
        else
            segments.push_back ({ tempo.tick, secondsAt (tempo.tick), secondsPerTick });
    }
}

double TempoMap::secondsAt (juce::int64 tick) const
{
    auto after = std::upper_bound (segments.begin(), segments.end(), tick,
                                   [] (juce::int64 t, const Segment& s) { return t < s.startTick; });
    const auto& segment = *std::prev (after);
    return segment.startSeconds + (double) (tick - segment.startTick) * segment.secondsPerTick;
}
