/*
 * Checks the processor's fixed self-description: its name, MIDI flags, tail length, sample rate
 * before preparation, single stereo output bus, accepted bus layouts, its one unnamed program, and
 * the plugin factory.
 */
#include "app/PluginFactory.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

TEST (ProcessorShell, DescribesItselfAsAStereoSynth)
{
    LumivoxAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Lumivox");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // Eight seconds equals the upper end of amp_release in the parameter table.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 8.0);
    // A processor that has never been prepared already reports this rate.
    EXPECT_DOUBLE_EQ (processor.getCurrentSampleRate(), 44100.0);

    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());
}

TEST (ProcessorShell, AcceptsOnlyAStereoMainOutput)
{
    LumivoxAudioProcessor processor;
    // Each case is label, input layout, output layout and whether the layout is accepted. The
    // input bus makes no difference; only a stereo output passes.
    const std::tuple<const char*, Set, Set, bool> cases[] = {
        { "stereo out", Set::disabled(), Set::stereo(), true },
        { "stereo out with an input", Set::stereo(), Set::stereo(), true },
        { "mono out", Set::disabled(), Set::mono(), false },
        { "surround out", Set::disabled(), Set::create5point1(), false },
        { "disabled out", Set::stereo(), Set::disabled(), false },
    };

    for (const auto& [name, input, output, accepted] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), accepted) << name;
    }
}

TEST (ProcessorShell, ReportsOneNamelessProgram)
{
    LumivoxAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Out-of-range indices such as -1 and 39 also give an empty name rather than failing.
    for (int i : { -1, 0, 1, 39 })
        EXPECT_TRUE (processor.getProgramName (i).isEmpty());

    // Switching or renaming programs must leave the saved state byte for byte as it was.
    const auto before = testutils::saveState (processor);
    processor.setCurrentProgram (5);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_EQ (testutils::saveState (processor), before);
}

TEST (ProcessorShell, FactoryMakesAProcessorThatOffersAnEditor)
{
    // The factory hands over ownership; the unique_ptr deletes the processor at the end of the
    // test.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<LumivoxAudioProcessor*> (processor.get()), nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (editor, nullptr);
}
} // namespace
