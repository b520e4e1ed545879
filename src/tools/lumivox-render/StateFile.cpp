/*
 * Loads a saved processor state from disk into a processor. Each way the file can be unusable
 * becomes a failure that names the file and the reason. Existence, size and format are all checked
 * before the processor sees any bytes.
 */
#include "StateFile.h"
#include "processor/PluginProcessor.h"
#include "processor/StateBlockReader.h"

namespace
{
constexpr juce::int64 largestSensibleStateFile = 1024 * 1024;
}

juce::Result loadStateFile (LumivoxAudioProcessor& processor, const juce::File& file)
{
    const auto name = "\"" + file.getFullPathName() + "\"";

    if (! file.existsAsFile())
        return juce::Result::fail ("cannot read state file " + name + (file.isDirectory() ? ": it is a folder" : ": no such file"));

    juce::MemoryBlock block;
    // Checked before reading, so a huge file is never loaded into memory; the limit is 1 MiB.
    if (file.getSize() > largestSensibleStateFile)
        return juce::Result::fail (name + " is not a Lumivox state file (far too large)");
    if (! file.loadFileAsData (block))
        return juce::Result::fail ("cannot read state file " + name + ": permission denied or read error");

    // The processor's own reader: the framework's XML parser is never given a state file.
    if (! readStateBlock (block.getData(), block.getSize()).has_value())
        return juce::Result::fail (name + " is not a Lumivox state file (as \"Save current state...\" writes one)");

    // Reached only after readStateBlock accepted these same bytes.
    processor.setStateInformation (block.getData(), (int) block.getSize());
    return juce::Result::ok();
}
