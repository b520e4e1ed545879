#include "EditorWindows.h"
#include "HostSide.h"
#include "MessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int numOpenings = 10;
constexpr int pollMilliseconds = 100;
constexpr int longestWaitMilliseconds = 10000;

// The framework's LV2 host embeds the plug-in's window in a window of its own, which stays at
// 1 x 1 (and so shows nothing) when the plug-in's size request comes before the embedding is
// complete; the size gets through at the host editor's next resize. So the host's editor is
// resized by a pixel and back, now and then, until the plug-in's editor shows.
constexpr int nudgeMilliseconds = 300;

void nudgeSize (juce::Component& editor)
{
    onMessageThread ([&]
    {
        const auto bounds = editor.getBounds();
        editor.setSize (bounds.getWidth() + 1, bounds.getHeight());
        editor.setSize (bounds.getWidth(), bounds.getHeight());
    });
}

// An editor with fewer colours than this in a sample of its pixels has painted nothing.
constexpr int fewestColours = 8;
} // namespace

void checkEditor (CheckContext& context)
{
    auto& log = context.log;
    log.section (context.plugin.getFormatName() + " editor");

    if (context.displayProblem.isNotEmpty())
    {
        log.skip ("editor opened and closed " + juce::String (numOpenings) + " times", context.displayProblem);
        return;
    }

    auto instance = createPreparedInstance (context, 48000.0, 512);

    if (instance == nullptr)
        return;

    const auto expected = context.reference.getEditorBounds();
    const auto errorsBefore = getNumXErrors();
    juce::StringArray faults;

    for (int opening = 1; opening <= numOpenings && faults.isEmpty(); ++opening)
    {
        juce::AudioProcessorEditor* editor = nullptr;

        onMessageThread ([&]
        {
            editor = instance->createEditorIfNeeded();

            if (editor != nullptr)
            {
                editor->setTopLeftPosition (20, 20);
                editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
                editor->setVisible (true);
            }
        });

        if (editor == nullptr)
        {
            faults.add ("opening " + juce::String (opening) + ": the host made no editor");
            break;
        }

        // The plug-in's view attaches, lays itself out and paints while messages run; on a busy
        // machine that can take a while.
        WindowLook look;
        juce::Rectangle<int> bounds;

        for (int waited = 0; waited < longestWaitMilliseconds; waited += pollMilliseconds)
        {
            letMessagesRun (pollMilliseconds);

            onMessageThread ([&]
            {
                bounds = editor->getLocalBounds();
                look = lookInside ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle(),
                                   expected.getWidth(), expected.getHeight());
            });

            if (look.found && look.numColours >= fewestColours)
                break;

            if (context.plugin.getFormat() == HostedPlugin::Format::lv2 && waited > 0 && waited % nudgeMilliseconds == 0)
                nudgeSize (*editor);
        }

        if (bounds.getWidth() != expected.getWidth() || bounds.getHeight() != expected.getHeight())
            faults.add ("opening " + juce::String (opening) + ": the editor is " + juce::String (bounds.getWidth()) + " x "
                        + juce::String (bounds.getHeight()));
        else if (! look.found)
            faults.add ("opening " + juce::String (opening) + ": no plug-in window of " + juce::String (expected.getWidth())
                        + " x " + juce::String (expected.getHeight()) + " is showing in the host's window");
        else if (look.numColours < fewestColours)
            faults.add ("opening " + juce::String (opening) + ": the plug-in's window shows only "
                        + juce::String (look.numColours) + " colours");

        // The framework's host editor detaches the plug-in's view in its destructor, while its
        // own window still exists; the window goes after.
        onMessageThread ([&] { delete editor; });
        letMessagesRun (50);
    }

    if (getNumXErrors() > errorsBefore)
        faults.add (juce::String (getNumXErrors() - errorsBefore) + " X errors, the first: " + getFirstXError());

    log.expect (faults.isEmpty(), "editor (" + juce::String (expected.getWidth()) + " x " + juce::String (expected.getHeight())
                + ", painted) opened in a window and closed " + juce::String (numOpenings) + " times",
                faults.joinIntoString ("; "));

    destroyInstance (instance);
}
