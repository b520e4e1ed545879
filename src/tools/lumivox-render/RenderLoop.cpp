/*
 * Drives the processor offline through the event schedule, cutting blocks at event times and
 * writing each block to the WAV output. The processor is prepared before the loop and released
 * after it on every exit, including a write failure and an interruption.
 */
#include "RenderLoop.h"
#include "WavFileOutput.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

RenderOutcome renderSchedule (LumivoxAudioProcessor& processor, const EventSchedule& schedule, const RenderSettings& settings,
                              WavFileOutput& output, const ProgressCallback& progress, const std::function<bool()>& shouldStop)
{
    RenderOutcome outcome;

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);

    juce::AudioBuffer<float> buffer (2, settings.blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    const auto& events = schedule.events;
    // The tail is rounded to whole samples: 8 s at 48000 Hz adds 384000 samples after the last
    // event.
    const auto tailSamples = (juce::int64) std::llround (settings.tailSeconds * settings.sampleRate);
    const auto lastPossibleSample = schedule.lastEventSample() + tailSamples;

    size_t next = 0;
    bool noteStarted = false;
    juce::int64 position = 0;

    while (position < lastPossibleSample)
    {
        midi.clear();
        // Every event due at or before this position goes into this block at offset 0. The index
        // only moves forward, so the events must be in sample order.
        for (; next < events.size() && events[next].sample <= position; ++next)
        {
            midi.addEvent (events[next].bytes, events[next].size, 0); // same position: kept in the order added
            noteStarted = noteStarted || events[next].isNoteOn();
        }

        // A block ends at the block size, at the last possible sample or at the next event,
        // whichever comes first. At position 0, with an event at 300 and blocks of 512, the block
        // is 300 samples.
        auto length = std::min ((juce::int64) settings.blockSize, lastPossibleSample - position);
        if (next < events.size())
            length = std::min (length, events[next].sample - position);

        // The wrapper reuses the buffer's channel memory, so no block allocates memory and each
        // block is exactly length samples long.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, (int) length);
        processor.processBlock (block, midi);
        outcome.levels.measure (block, (int) length);

        if (! output.write (block, (int) length))
        {
            outcome.status = RenderOutcome::Status::writeFailed;
            break;
        }

        position += length;
        outcome.samplesWritten = position;

        if (progress)
            progress (position, lastPossibleSample);

        // The render stops early only after every event has been played and at least one note has
        // started; otherwise it runs to the end of the tail.
        if (next == events.size() && noteStarted && ! processor.isAnyVoiceActive())
            break;

        if (shouldStop && shouldStop())
        {
            outcome.status = RenderOutcome::Status::interrupted;
            break;
        }
    }

    processor.releaseResources();
    return outcome;
}
