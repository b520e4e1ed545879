/*
 * Tests how the processor gives MIDI notes to its voices. Covered are the choice of idle voices by
 * index, stealing the earliest-started voice, repeated notes, velocity-zero note-ons and
 * controllers 120 and 123. It also covers when a block's events take effect, a one-channel buffer,
 * zero-length blocks and re-preparation. activeNotes takes a per-voice snapshot, with -1 for idle
 * voices, which the tests compare as whole vectors.
 */
#include "support/EngineTestUtils.h"

#include <gtest/gtest.h>

namespace
{
using namespace testutils;

std::vector<int> activeNotes (const LumivoxAudioProcessor& p)
{
    std::vector<int> notes;
    for (int i = 0; i < LumivoxAudioProcessor::numVoices; ++i)
        notes.push_back (p.getVoice (i).isActive() ? p.getVoice (i).noteNumber : -1);
    return notes;
}

TEST (VoiceAllocation, NotesTakeIdleVoicesInIndexOrderAndSound)
{
    auto p = makePreparedProcessor();
    auto out = runBlock (*p, 512, noteOn (60));
    // The first note takes voice 0 and the block has output energy.
    EXPECT_EQ (activeNotes (*p), (std::vector<int> { 60, -1, -1, -1, -1, -1, -1, -1 }));
    EXPECT_GT (out.energy(), 0.0);

    runBlock (*p, 64, noteOn (64));
    EXPECT_EQ (activeNotes (*p), (std::vector<int> { 60, 64, -1, -1, -1, -1, -1, -1 }));
}

TEST (VoiceAllocation, NinthNoteStealsTheEarliestStartedVoiceEvenIfOthersRelease)
{
    auto p = makePreparedProcessor();
    // An 8 s release keeps released voices active, so the stealing below chooses among sounding
    // voices only.
    setRaw (*p, "amp_release", 8.0f);
    p->prepareToPlay (48000.0, 512);

    for (int i = 0; i < 8; ++i)
        runBlock (*p, 32, noteOn (60 + i));

    runBlock (*p, 32, noteOff (67)); // the latest note is releasing, voice 7
    runBlock (*p, 32, noteOff (61)); // voice 1 releasing too
    // All eight voices are busy. Note 80 takes voice 0, the first note started, even though voices
    // 7 and 1 are already releasing.
    runBlock (*p, 32, noteOn (80));
    EXPECT_EQ (activeNotes (*p), (std::vector<int> { 80, 61, 62, 63, 64, 65, 66, 67 }));

    runBlock (*p, 32, noteOn (81));
    // The next steal takes voice 1, the next earliest started.
    EXPECT_EQ (activeNotes (*p), (std::vector<int> { 80, 81, 62, 63, 64, 65, 66, 67 }));
}

TEST (VoiceAllocation, RepeatedNoteTakesTwoVoicesAndOneNoteOffReleasesBoth)
{
    auto p = makePreparedProcessor();
    setRaw (*p, "amp_sustain", 0.0f); // so that a release goes idle at once
    runBlock (*p, 32, noteOn (60));
    runBlock (*p, 32, noteOn (60));
    // Two note-ons for note 60 occupy two voices rather than retriggering one.
    EXPECT_EQ (activeVoiceCount (*p), 2);

    runBlock (*p, 32, noteOff (60));
    EXPECT_EQ (activeVoiceCount (*p), 0);
}

TEST (VoiceAllocation, VelocityZeroNoteOnIsANoteOff)
{
    auto p = makePreparedProcessor();
    setRaw (*p, "amp_sustain", 0.0f);
    runBlock (*p, 32, noteOn (60));
    juce::MidiBuffer midi;
    // Velocity 0 on channel 3 still ends the note started by the noteOn helper.
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 0), 0);
    runBlock (*p, 32, midi);
    EXPECT_EQ (activeVoiceCount (*p), 0);
}

TEST (VoiceAllocation, ControllersAllNotesOffAndAllSoundOffSilenceAtOnce)
{
    for (int controller : { 120, 123 })
    {
        auto p = makePreparedProcessor();
        setRaw (*p, "amp_release", 8.0f);
        p->prepareToPlay (48000.0, 512);
        for (int i = 0; i < 3; ++i)
            runBlock (*p, 32, noteOn (60 + i));

        juce::MidiBuffer midi;
        // The controller is sent on channel 9 at sample 17. The whole block must be silent,
        // samples before 17 included, and every voice idle after it.
        midi.addEvent (juce::MidiMessage::controllerEvent (9, controller, 0), 17);
        const auto out = runBlock (*p, 256, midi);
        EXPECT_EQ (activeVoiceCount (*p), 0) << controller;
        EXPECT_EQ (out.energy(), 0.0) << controller;
    }
}

TEST (VoiceAllocation, AllEventsOfABlockActBeforeItsFirstSample)
{
    auto p = makePreparedProcessor();
    setRaw (*p, "amp_sustain", 50.0f);
    juce::MidiBuffer midi;
    // The note-on at 100 and the note-off at 200 both act before sample 0. The voice enters
    // release from level 0 and goes idle within the block.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
    const auto out = runBlock (*p, 256, midi);

    // The note went into release before sample 0 from level 0: silence, then idle.
    EXPECT_EQ (out.energy(), 0.0);
    EXPECT_EQ (activeVoiceCount (*p), 0);
    // The idle voice keeps its last note number.
    EXPECT_EQ (p->getVoice (0).noteNumber, 60);
}

TEST (VoiceAllocation, SingleOutputChannelStaysSilentAndStartsNoNote)
{
    auto p = makePreparedProcessor();
    // A one-channel buffer must come back silent, and its note-on must not start a voice.
    juce::AudioBuffer<float> mono (1, 256);
    mono.clear();
    auto midi = noteOn (60);
    p->processBlock (mono, midi);
    EXPECT_EQ (mono.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (activeVoiceCount (*p), 0);
}

TEST (VoiceAllocation, ZeroSampleBlockStillHandlesItsEvents)
{
    auto p = makePreparedProcessor();
    // A zero-sample block still starts the note. The unison count must already read 7 even though
    // no sample ran.
    runBlock (*p, 0, noteOn (60));
    EXPECT_EQ (activeVoiceCount (*p), 1);
    EXPECT_EQ (p->getVoice (0).unisonCount.getCurrentValue(), 7.0f);
}

TEST (VoiceAllocation, AfterPreparationTheNextNoteGoesToVoiceZero)
{
    auto p = makePreparedProcessor();
    setRaw (*p, "amp_sustain", 0.0f);
    runBlock (*p, 32, noteOn (60));
    runBlock (*p, 32, noteOn (61));
    runBlock (*p, 32, noteOff (60));
    // Preparing again with voice 1 still holding note 61 makes the next note go to voice 0; voice
    // 1 keeps its note number.
    p->prepareToPlay (44100.0, 512);
    runBlock (*p, 32, noteOn (70));
    EXPECT_EQ (p->getVoice (0).noteNumber, 70);
    EXPECT_EQ (p->getVoice (1).noteNumber, 61);
}
} // namespace
