/*
 * Runs twenty prepare, play and release cycles on one instance. Each cycle takes a rate drawn
 * without repeats from eight common rates and a random block size, and plays a short note. Any
 * cycle whose output is too quiet, not finite or subnormal is collected as a fault. The random
 * source is the context's, so the same seed repeats the same sequence.
 */
#include "AudioPlayer.h"
#include "HostSide.h"
#include "MessageThread.h"

void checkPrepareCycles (CheckContext& context)
{
    constexpr double rates[] { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    constexpr int blockSizes[] { 16, 128, 512, 2048 };
    constexpr int numCycles = 20;

    context.log.section (context.plugin.getFormatName() + " prepare and release");

    auto instance = createPreparedInstance (context, 44100.0, 512);

    if (instance == nullptr)
        return;

    juce::StringArray faults, played;
    std::vector<double> ratesLeft;

    for (int cycle = 0; cycle < numCycles; ++cycle)
    {
        // Every rate once in random order, then again.
        if (ratesLeft.empty())
        {
            ratesLeft.assign (std::begin (rates), std::end (rates));

            // Shuffle of the full list, taken from the back: all eight rates are used before any
            // repeats, so twenty cycles play every rate twice and four of them a third time.
            for (auto i = ratesLeft.size(); i > 1; --i)
                std::swap (ratesLeft[i - 1], ratesLeft[(size_t) context.random.nextInt ((int) i)]);
        }

        const auto rate = ratesLeft.back();
        ratesLeft.pop_back();
        const auto blockSize = blockSizes[(size_t) context.random.nextInt ((int) std::size (blockSizes))];
        prepare (*instance, rate, blockSize);

        AudioPlayer player (*instance, rate, blockSize);
        const auto note = 48 + cycle;
        // Each cycle plays a different note (48 up to 67) from the first sample for 50 ms; only
        // these levels are judged. The second call sends the note off at 50 ms and plays on to 60
        // ms.
        const auto levels = player.playUntil (0.05, [&] (int64_t start, int, juce::MidiBuffer& midi)
        {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        });
        player.playUntil (0.06, [&] (int64_t start, int, juce::MidiBuffer& midi)
        {
            if (start == player.sampleAt (0.05))
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        });

        onMessageThread ([&] { instance->releaseResources(); });
        played.add (juce::String (rate / 1000.0, 2));

        // A peak under 0.001, about -60 dB, counts as silent.
        if (levels.nonFinite > 0 || levels.subnormal > 0 || levels.peak < 0.001f)
            faults.add ("cycle " + juce::String (cycle + 1) + " at " + juce::String (rate) + " Hz, blocks of "
                        + juce::String (blockSize) + ": peak " + juce::String (levels.peak) + ", "
                        + juce::String (levels.nonFinite) + " not finite, " + juce::String (levels.subnormal) + " subnormal");
    }

    context.log.expect (faults.isEmpty(), juce::String (numCycles) + " prepare, play, release cycles (kHz: "
                        + played.joinIntoString (" ") + ")", faults.joinIntoString ("; "));

    destroyInstance (instance);
}
