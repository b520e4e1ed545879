// lumivox-lv2-ttl: mends the description files of the built LV2 bundle, after the framework
// has written them and before anything uses the bundle (the build runs it on every link).
//
//   lumivox-lv2-ttl <bundle-folder>
//
// Exit code 0 when the description is mended (or was already), 1 with one message when the
// files are missing or not what the framework writes; then no file is changed.

#include "DescriptionMending.h"

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "lumivox-lv2-ttl: " << message << std::endl;
    return 1;
}

bool readText (const juce::File& file, std::string& text)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return false;

    text.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return true;
}

// Writes beside the file and renames over it, so a reader never sees half a description.
bool replaceText (const juce::File& file, const std::string& text)
{
    juce::TemporaryFile temporary (file);

    if (! temporary.getFile().replaceWithData (text.data(), text.size()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
        return fail ("usage: lumivox-lv2-ttl <bundle-folder>");

    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const juce::File files[] { bundle.getChildFile ("dsp.ttl"), bundle.getChildFile ("ui.ttl"),
                               bundle.getChildFile ("manifest.ttl") };
    Lv2Description description;
    std::string* texts[] { &description.dsp, &description.ui, &description.manifest };

    for (size_t i = 0; i < std::size (files); ++i)
        if (! readText (files[i], *texts[i]))
            return fail ("cannot read " + files[i].getFullPathName());

    const auto original = description;

    // The parameter tree of the processor runs a timer, which needs the message system.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    LumivoxAudioProcessor processor;
    const auto error = mendDescription (description, processor.getParameters(), JucePlugin_LV2URI);

    if (! error.empty())
        return fail (juce::String (error) + " (in " + bundle.getFullPathName()
                     + "): the framework's description has changed; review the mending");

    const std::string* originals[] { &original.dsp, &original.ui, &original.manifest };

    for (size_t i = 0; i < std::size (files); ++i)
        if (*texts[i] != *originals[i] && ! replaceText (files[i], *texts[i]))
            return fail ("cannot write " + files[i].getFullPathName());

    return 0;
}
