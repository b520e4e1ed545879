// lumivox-hostcheck: loads a built Lumivox plug-in bundle (VST3 or LV2) from disk with the
// framework's hosting for its format and checks what a strict plug-in validator checks:
// identity, parameters, processing, state, editor, preparing and releasing.
//
//   lumivox-hostcheck <bundle.vst3 | bundle.lv2> [--seed N]
//
// Prints one line per check and "N passed, N failed"; exit code 0 when nothing failed, 1 when
// something did, 2 when the bundle cannot be loaded at all or the arguments are wrong. The
// editor is checked when DISPLAY names an X server (its test runs a private Xvfb); without
// one that part is reported as skipped.

#include "Checks.h"
#include "EditorWindows.h"
#include "MessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <thread>

namespace
{
constexpr int exitFailed = 1, exitBadUse = 2;

int usage()
{
    std::cerr << "usage: lumivox-hostcheck <bundle.vst3 | bundle.lv2> [--seed N]" << std::endl;
    return exitBadUse;
}

int runChecks (const juce::File& bundle, juce::int64 seed, const juce::String& displayProblem, CheckLog& log)
{
    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<ReferenceSynth> reference;
    juce::String error;

    onMessageThread ([&]
    {
        reference = std::make_unique<ReferenceSynth>();
        plugin = HostedPlugin::open (bundle, error);
    });

    log.section ("lumivox-hostcheck " + bundle.getFullPathName() + " (seed " + juce::String (seed) + ")");

    if (! log.expect (plugin != nullptr, "the host finds the plug-in by the bundle's path", error))
    {
        onMessageThread ([&] { reference.reset(); });
        return exitBadUse;
    }

    juce::Random random (seed);
    CheckContext context { log, *plugin, *reference, random, displayProblem };

    for (auto* group : { checkIdentity, checkParameters, checkLv2Description, checkProcessing, checkState,
                         checkPrepareCycles, checkEditor })
        group (context);

    onMessageThread ([&] { plugin.reset(); reference.reset(); });
    return log.numFailed() == 0 ? 0 : exitFailed;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::int64 seed = juce::Time::currentTimeMillis();

    if (args.size() == 3 && args[1] == "--seed" && args[2].containsOnly ("0123456789") && args[2].isNotEmpty())
        seed = args[2].getLargeIntValue();
    else if (args.size() != 1)
        return usage();

    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    const auto started = juce::Time::getMillisecondCounterHiRes();

    // Before the framework first talks to the X server, which it does once, early.
    const auto displayProblem = prepareDisplay();
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    CheckLog log;
    int exitCode = 0;

    // The checks run on a thread of their own (the audio thread's part included) while this
    // one runs the message loop, as in a host.
    std::thread checks ([&]
    {
        exitCode = runChecks (bundle, seed, displayProblem, log);
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });

    juce::MessageManager::getInstance()->runDispatchLoop();
    checks.join();

    std::cout << "\n" << log.summary() << " (" << juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1)
              << " s)" << std::endl;
    return exitCode;
}
