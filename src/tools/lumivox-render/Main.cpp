/*
 * Runs the command-line renderer. main parses the arguments and either prints the help, or creates
 * the processor and then lists or renders. render checks the paths, reads the MIDI file and turns
 * it into a sample-exact schedule, sets up the sound, and opens the WAV output. It then runs the
 * render loop with progress and interruption checks and commits the file only after a full render.
 * Bad input fails before the output is opened, so it leaves nothing written. Every error goes to
 * stderr through fail, with a distinct exit code for each kind of failure.
 */
#include "EventSchedule.h"
#include "HelpText.h"
#include "Interruption.h"
#include "Listings.h"
#include "MidiFileLoading.h"
#include "ProgressDisplay.h"
#include "RenderLoop.h"
#include "RenderOptions.h"
#include "RenderReport.h"
#include "SoundSetup.h"
#include "WavFileOutput.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// 130 follows the shell convention of 128 plus the number of SIGINT.
constexpr int exitOk = 0, exitWriteFailed = 1, exitBadInput = 2, exitInterrupted = 130;
// At 48000 Hz this allows 4 × 3600 × 48000 = 691,200,000 samples.
constexpr int longestRenderHours = 4; // the last event must come within this time of the start

// Errors always print, even with --quiet.
int fail (const juce::String& message, int exitCode = exitBadInput)
{
    std::cerr << "lumivox-render: " << message << std::endl;
    return exitCode;
}

void warn (const juce::String& message, const RenderOptions& options)
{
    // The prefix is added only when the message does not already carry it, so no message reads
    // "warning: warning:".
    if (! options.quiet)
        std::cerr << "lumivox-render: " << (message.startsWith ("warning: ") ? message : "warning: " + message) << std::endl;
}

juce::String describeHours (double seconds)
{
    const double hours = seconds / 3600.0;
    // 5400 seconds gives "1.5 hours"; very large values get a fixed phrase instead of a long
    // number.
    return hours < 1.0e6 ? juce::String (hours, 1) + " hours" : juce::String ("more than a million hours");
}

// Relative paths are taken from the current working directory.
juce::File resolve (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }

int listAndExit (LumivoxAudioProcessor& processor, const RenderOptions& options)
{
    // The sound is set up first so that the value column shows the patch a render would use; when
    // both lists are asked for, a blank line separates them.
    if (options.listParameters)
    {
        juce::StringArray warnings;
        const auto setUp = setUpSound (processor, options, warnings);
        if (setUp.failed())
            return fail (setUp.getErrorMessage());
        for (const auto& w : warnings)
            warn (w, options);
        std::cout << listParameters (processor);
    }

    if (options.listPresets)
        std::cout << (options.listParameters ? "\n" : "") << listFactoryPresets();

    return exitOk;
}

int render (LumivoxAudioProcessor& processor, const RenderOptions& options)
{
    if (options.inputPath.isEmpty())
        return fail ("no MIDI file given; usage: lumivox-render IN.mid -o OUT.wav (see --help)");
    if (options.outputPath.isEmpty())
        return fail ("no output file given; add -o OUT.wav");

    const auto input = resolve (options.inputPath);
    const auto output = resolve (options.outputPath);
    // Comparing the resolved files catches this before anything is read or written.
    if (input == output)
        return fail ("the output " + output.getFullPathName().quoted() + " would overwrite the MIDI file");

    EventSchedule schedule;
    {
        // Inside this block, the parsed file is freed once the schedule has been built.
        MidiFileContent midi; // only needed until the schedule is made
        if (const auto read = loadMidiFile (input, midi); read.failed())
            return fail (read.getErrorMessage());

        const auto rate = (std::uint32_t) options.sampleRate;
        // The cast to int64 comes before the multiplication because 4 × 3600 × 384000 =
        // 5,529,600,000 would overflow a 32-bit int.
        schedule = scheduleEvents (midi, rate, options.channelMask, (juce::int64) longestRenderHours * 3600 * rate);
        if (schedule.tooLong)
            return fail (input.getFullPathName().quoted() + " plays for " + describeHours (schedule.lastEventSeconds)
                         + "; renders are limited to " + juce::String (longestRenderHours) + " hours");
    }

    juce::StringArray warnings;
    // Sound setup runs after the MIDI checks, so a bad MIDI file is reported before any problem
    // with a preset or --set.
    if (const auto setUp = setUpSound (processor, options, warnings); setUp.failed())
        return fail (setUp.getErrorMessage());
    for (const auto& w : warnings)
        warn (w, options);

    WavFileOutput wav;
    // The output is opened only once every input has been accepted.
    if (const auto opened = wav.open (output, options.sampleRate, options.format); opened.failed())
        return fail (opened.getErrorMessage());

    // Handlers are installed only now; before this point an interruption has the signal's default
    // effect.
    catchInterruptions();

    // Fixed before preparation, so that even the drift set up by prepareToPlay repeats.
    if (options.seed)
        processor.getRandomSource().useFixedSeed (*options.seed);

    // The wall-clock start time feeds the summary line's timing.
    const double startMs = juce::Time::getMillisecondCounterHiRes();
    ProgressDisplay progress (! options.quiet, options.sampleRate);

    const auto outcome = renderSchedule (
        processor, schedule, { options.sampleRate, options.blockSize, options.tailSeconds }, wav,
        [&progress] (juce::int64 done, juce::int64 most) { progress.update (done, most); }, interruptionRequested);

    progress.clear();
    const double wallSeconds = secondsSince (startMs);

    // Both early returns skip commit, so the finished output is never put in place.
    if (outcome.status == RenderOutcome::Status::interrupted)
        return fail ("interrupted; nothing was written", exitInterrupted);
    if (outcome.status == RenderOutcome::Status::writeFailed)
        return fail ("writing " + output.getFullPathName().quoted() + " failed (disk full?); nothing was written", exitWriteFailed);

    if (const auto committed = wav.commit(); committed.failed())
        return fail (committed.getErrorMessage(), exitWriteFailed);

    // The current output gain goes into the clip warning, which can suggest lowering it.
    const float outputGainDb = processor.valueTreeState.getRawParameterValue (ParamIDs::outputGain)->load();
    if (const auto clipWarning = formatClipWarning (options.format, outcome.levels, outputGainDb); clipWarning.isNotEmpty())
        warn (clipWarning, options);

    if (! options.quiet)
        std::cout << formatSummary (output, outcome.samplesWritten, options.sampleRate, options.format, outcome.levels, wallSeconds)
                  << std::endl;

    return exitOk;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // Argument errors and --help are handled before the framework is started.
    const auto parsed = parseCommandLine (arguments);
    if (parsed.error.isNotEmpty())
        return fail (parsed.error);

    const auto& options = parsed.options;
    if (options.showHelp)
    {
        std::cout << getHelpText();
        return exitOk;
    }

    // The processor's parameter tree runs on the framework's message system.
    juce::ScopedJuceInitialiser_GUI framework;
    // The processor is declared after the initialiser, so it is destroyed before the framework
    // shuts down.
    auto processor = std::make_unique<LumivoxAudioProcessor>();

    if (options.listPresets || options.listParameters)
        return listAndExit (*processor, options);

    return render (*processor, options);
}
