// lumivox-screenshot: paints the editor without a display into a PNG file, at its real size,
// with every parameter at its default and then one LEAD preset chosen through the preset box.
//
//   lumivox-screenshot <output.png>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// The preset chosen for the picture: the fifth LEAD preset, a full 24-saw stack.
constexpr int leadPresetItemId = 5;

int fail (const juce::String& message)
{
    std::cerr << "lumivox-screenshot: " << message << std::endl;
    return 1;
}

juce::Image paintEditor()
{
    LumivoxAudioProcessor processor;
    LumivoxAudioProcessorEditor editor (processor);
    editor.presetBox.setSelectedId (leadPresetItemId, juce::sendNotificationSync);
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

// Writes through a temporary file so that a failed write never leaves half a picture behind.
bool writePng (const juce::Image& image, const juce::File& target)
{
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
            return false;
        juce::PNGImageFormat png;
        if (! png.writeImageToStream (image, stream))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2 || juce::String (argv[1]).isEmpty())
        return fail ("usage: lumivox-screenshot <output.png>");

    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (target.isDirectory())
        return fail ("'" + target.getFullPathName() + "' is a directory");
    if (! target.getParentDirectory().isDirectory())
        return fail ("folder '" + target.getParentDirectory().getFullPathName() + "' does not exist");

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto image = paintEditor();

    if (! image.isValid() || ! writePng (image, target))
        return fail ("could not write '" + target.getFullPathName() + "'");

    std::cout << "wrote " << target.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight()
              << ")" << std::endl;
    return 0;
}
