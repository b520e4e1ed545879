#pragma once

#include "support/ProcessorTestUtils.h"

#include <vector>

// Playing situations shared by the tests and the benchmark.
namespace scenes
{
struct TimedMessage
{
    juce::int64 sample;
    juce::MidiMessage message;
};

inline const int wideChord[8] = { 36, 43, 48, 52, 55, 60, 64, 67 };

inline void setAll (LumivoxAudioProcessor& p, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [id, value] : values)
        testutils::setRaw (p, id, value);
}

// The most expensive sound: every voice sounding 24 saws in Swarm with full drift, random
// phases, the sub, a half square shape, the LFO on pan at full depth and a filter envelope
// that sweeps on every note.
inline void applyWorstCase (LumivoxAudioProcessor& p)
{
    setAll (p, { { "voices", 24 }, { "mode", 2 }, { "drift", 100 }, { "phase", 100 }, { "sub_level", 50 },
                 { "osc_shape", 50 }, { "lfo_destination", 2 }, { "lfo_depth", 100 }, { "lfo_rate", 3 },
                 { "detune", 60 }, { "width", 100 }, { "filter_type", 0 }, { "filter_cutoff", 600 },
                 { "filter_resonance", 40 }, { "filter_env_amount", 70 }, { "amp_attack", 0.3f },
                 { "amp_decay", 0.8f }, { "amp_sustain", 40 }, { "amp_release", 0.3f }, { "tilt", 30 },
                 { "output_gain", -12 } });
}

// "Classic" with 24 saws and otherwise default settings.
inline void applyClassic24 (LumivoxAudioProcessor& p)
{
    setAll (p, { { "voices", 24 }, { "mode", 0 } });
}

// The eight-note chord struck every 1.5 s and released after 1.3 s, so that all eight voices
// stay busy (new notes steal the releasing ones) and the envelopes keep sweeping.
inline std::vector<TimedMessage> repeatedChord (double rate, double seconds, int notes = 8)
{
    std::vector<TimedMessage> events;
    for (double t = 0.0; t < seconds; t += 1.5)
    {
        for (int i = 0; i < notes; ++i)
            events.push_back ({ (juce::int64) (t * rate) + i, juce::MidiMessage::noteOn (1, wideChord[i], (juce::uint8) (90 + i)) });
        for (int i = 0; i < notes; ++i)
            events.push_back ({ (juce::int64) ((t + 1.3) * rate) + i, juce::MidiMessage::noteOff (1, wideChord[i]) });
    }
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    return events;
}

// The events of one block [start, start + n), with positions relative to the block.
inline juce::MidiBuffer eventsInBlock (const std::vector<TimedMessage>& events, juce::int64 start, int n)
{
    juce::MidiBuffer midi;
    for (const auto& e : events)
        if (e.sample >= start && e.sample < start + n)
            midi.addEvent (e.message, (int) (e.sample - start));
    return midi;
}
} // namespace scenes
