/*
 * Plays a synthesizer plug-in instance through each of the 15 pairings of three sample rates and
 * five block sizes, one scripted scene per pairing. Each scene holds a chord, then sends random
 * notes and parameter changes from the audio-driving callback while a ParameterStorm thread
 * changes parameters too, then restores defaults and retriggers the chord, then releases it.
 * checkProcessing creates one instance and looks up its parameters once, re-prepares the instance
 * before each scene and releases its resources on the message thread after it. playScene adds
 * every stretch's AudioPlayer::Levels into one total and logs three expectations, each failure
 * carrying the scene's seed.
 */
#include "AudioPlayer.h"
#include "HostSide.h"
#include "MessageThread.h"

#include <atomic>
#include <thread>

namespace
{
// sampleRates[0] and blockSizes[0] are also the settings the instance is first created with.
constexpr double sampleRates[] { 44100.0, 48000.0, 96000.0 };
constexpr int blockSizes[] { 1, 32, 64, 333, 1024 };
// MIDI note numbers, always sent on channel 1 at velocity 100.
constexpr int chord[] { 48, 60, 64, 67, 71 };

// Sound: louder than -40 dBFS. Silence: below -120 dBFS (the output stage's filters ring
// down towards zero after the last voice ends).
constexpr float soundLevel = 0.01f;
constexpr float silenceLevel = 1.0e-6f;

// Random host changes to random parameters, from a thread of their own (as automation or a
// host's controls may come), until stopped.
class ParameterStorm
{
public:
    // thread is declared last, so parameters, random, keepGoing and numChanges are initialised
    // before run starts on the new thread.
    ParameterStorm (const std::vector<juce::AudioProcessorParameter*>& parametersIn, juce::int64 seed)
        : parameters (parametersIn), random (seed), thread ([this] { run(); }) {}

    // Joining here matters because destroying a std::thread that is still joinable terminates the
    // program.
    ~ParameterStorm() { stop(); }

    // A second call finds the thread no longer joinable and only clears the flag again.
    void stop()
    {
        keepGoing = false;

        if (thread.joinable())
            thread.join();
    }

    int getNumChanges() const noexcept { return numChanges; }

private:
    // Null entries are drawn and skipped but still counted as changes.
    void run()
    {
        while (keepGoing)
        {
            if (auto* p = parameters[(size_t) random.nextInt ((int) parameters.size())])
                p->setValue (random.nextFloat());

            ++numChanges;
            // The pause caps the storm at about 20000 iterations a second.
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    }

    // Copied from the caller's vector, so the thread does not read a vector the caller might
    // change or destroy.
    const std::vector<juce::AudioProcessorParameter*> parameters;
    juce::Random random;
    std::atomic<bool> keepGoing { true };
    std::atomic<int> numChanges { 0 };
    std::thread thread;
};

// Runs before the scene and again after the storm, so both chord stretches start from defaults;
// null entries are skipped.
void setAllToDefaults (const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    for (auto* p : parameters)
        if (p != nullptr)
            p->setValue (p->getDefaultValue());
}

juce::String decibels (float peak)
{
    // For example, a peak of 0.01 gives "-40.0 dBFS"; a peak of exactly 0 gives the text instead,
    // since its decibel value is not finite.
    return peak > 0.0f ? juce::String (juce::Decibels::gainToDecibels (peak), 1) + " dBFS" : "digital silence";
}

// Notes held, then random notes and random parameter changes from this thread and another,
// then the defaults again with the chord held, then every note released.
void playScene (CheckContext& context, juce::AudioPluginInstance& instance,
                const std::vector<juce::AudioProcessorParameter*>& parameters, double rate, int blockSize)
{
    auto& log = context.log;
    // Each scene draws a fresh seed from the shared generator; reporting it makes a failing scene
    // repeatable.
    const auto seed = context.random.nextInt64();
    juce::Random random (seed);
    AudioPlayer player (instance, rate, blockSize);
    std::vector<int> randomNotes;

    setAllToDefaults (parameters);

    // Adds the chord's note-ons only in the block that starts at sample 0, at offset 0.
    const auto playChord = [&] (int64_t start, int, juce::MidiBuffer& midi)
    {
        if (start == 0)
            for (const auto note : chord)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    };

    AudioPlayer::Levels all;
    all.add (player.playUntil (0.1, playChord));
    // held covers 0.1 s to 0.3 s after the note-ons, not the first 0.1 s.
    const auto held = player.playUntil (0.3);
    all.add (held);

    // The storm runs from here, alongside the random stretch, until stop() below.
    ParameterStorm storm (parameters, random.nextInt64());
    const auto changeEvery = player.sampleAt (0.001);
    const auto noteEvery = player.sampleAt (0.025);
    int64_t nextChange = 0, nextNote = 0;

    all.add (player.playUntil (0.8, [&] (int64_t start, int numSamples, juce::MidiBuffer& midi)
    {
        // Tested once per block, so when a block spans more than the interval, only one round of
        // changes happens in that block.
        if (start >= nextChange)
        {
            // nextInt({ 1, 4 }) excludes 4, so each round changes one to three parameters.
            for (int i = random.nextInt ({ 1, 4 }); --i >= 0;)
                if (auto* p = parameters[(size_t) random.nextInt ((int) parameters.size())])
                    p->setValue (random.nextFloat());

            nextChange = start + changeEvery;
        }

        if (start >= nextNote)
        {
            const auto offset = random.nextInt (numSamples);

            // Half the time, when a random note is held, one is released; its note-off channel is
            // drawn apart from its note-on's channel.
            if (! randomNotes.empty() && random.nextBool())
            {
                const auto which = (size_t) random.nextInt ((int) randomNotes.size());
                midi.addEvent (juce::MidiMessage::noteOff (1 + random.nextInt (16), randomNotes[which]), offset);
                randomNotes.erase (randomNotes.begin() + (long) which);
            }

            // Notes 24 to 107 at velocities 1 to 127; a note may be pushed more than once.
            const auto note = random.nextInt ({ 24, 108 });
            midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), note, (juce::uint8) random.nextInt ({ 1, 128 })), offset);
            randomNotes.push_back (note);
            nextNote = start + noteEvery;
        }
    }));

    // Joined before the defaults are set, so no storm change lands after them.
    storm.stop();
    setAllToDefaults (parameters);

    // Every note off, then the chord again: the plug-in must have come through the storm.
    const auto retrigger = [&] (int64_t start, int, juce::MidiBuffer& midi)
    {
        // Fires only in the block starting exactly where the previous playUntil stopped. Off
        // events go in before the on events at the same offset, so the buffer holds them in that
        // order.
        if (start == player.sampleAt (0.8))
        {
            // Every random note is switched off on all 16 channels, covering whichever channel it
            // was started on.
            for (int channel = 1; channel <= 16; ++channel)
                for (const auto note : randomNotes)
                    midi.addEvent (juce::MidiMessage::noteOff (channel, note), 0);

            for (const auto note : chord)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

            for (const auto note : chord)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        }
    };

    all.add (player.playUntil (0.9, retrigger));
    // heldAgain covers 0.9 s to 1.1 s.
    const auto heldAgain = player.playUntil (1.1);
    all.add (heldAgain);

    const auto release = [&] (int64_t start, int, juce::MidiBuffer& midi)
    {
        // The chord's note-off lands at 1.1 s; afterRelease then covers 1.6 s to 1.9 s.
        if (start == player.sampleAt (1.1))
            for (const auto note : chord)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    };

    all.add (player.playUntil (1.6, release));
    const auto afterRelease = player.playUntil (1.9);
    all.add (afterRelease);

    // For example, 44100 and 333 give "44.10 kHz, blocks of 333".
    const auto what = juce::String (rate / 1000.0, 2) + " kHz, blocks of " + juce::String (blockSize);
    // all includes every stretch, the storm included.
    log.expect (all.nonFinite == 0 && all.subnormal == 0, what + ": no NaN, infinity or subnormal ("
                + juce::String (storm.getNumChanges()) + " changes from a second thread)",
                juce::String (all.nonFinite) + " not finite, " + juce::String (all.subnormal) + " subnormal (seed "
                + juce::String (seed) + ")");
    log.expect (held.peak > soundLevel && heldAgain.peak > soundLevel,
                what + ": sound while notes are held, before and after the changes",
                "peaks " + decibels (held.peak) + " and " + decibels (heldAgain.peak) + " (seed " + juce::String (seed) + ")");
    log.expect (afterRelease.peak <= silenceLevel, what + ": silence after the release (" + decibels (afterRelease.peak) + ")",
                "peak " + decibels (afterRelease.peak) + " 0.5 s after the last note-off (seed " + juce::String (seed) + ")");
}
} // namespace

void checkProcessing (CheckContext& context)
{
    context.log.section (context.plugin.getFormatName() + " processing");

    // If creation fails, the section ends with no scenes played.
    auto instance = createPreparedInstance (context, sampleRates[0], blockSizes[0]);

    if (instance == nullptr)
        return;

    const auto parameters = findSynthParameters (context, *instance);

    for (const auto rate : sampleRates)
    {
        for (const auto blockSize : blockSizes)
        {
            prepare (*instance, rate, blockSize);
            playScene (context, *instance, parameters, rate, blockSize);
            // Each prepare is paired with a release before the next pairing prepares the instance
            // again.
            onMessageThread ([&] { instance->releaseResources(); });
        }
    }

    destroyInstance (instance);
}
