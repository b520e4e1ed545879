/*
 * Applies the requested sound to a processor layer by layer, each later layer overriding the
 * earlier ones. It returns the first failing Result unchanged, so layers after it are never
 * applied.
 */
#include "SoundSetup.h"
#include "ParameterValues.h"
#include "PresetLookup.h"
#include "StateFile.h"
#include "presets/FactoryPresets.h"
#include "processor/PluginProcessor.h"

juce::Result setUpSound (LumivoxAudioProcessor& processor, const RenderOptions& options, juce::StringArray& warnings)
{
    if (options.statePath.isNotEmpty())
    {
        // A relative state path is resolved against the working directory.
        const auto loaded = loadStateFile (processor, juce::File::getCurrentWorkingDirectory().getChildFile (options.statePath));
        if (loaded.failed())
            return loaded;
    }

    if (options.preset.isNotEmpty())
    {
        // -1 is never applied: a failed lookup returns before applyFactoryPreset.
        int bankIndex = -1;
        const auto found = findFactoryPreset (options.preset, bankIndex);
        if (found.failed())
            return found;
        applyFactoryPreset (processor, bankIndex);
    }

    for (const auto& assignment : options.assignments)
    {
        // Warnings appended here are kept even if a later assignment fails.
        const auto applied = applyAssignment (processor, assignment, warnings);
        if (applied.failed())
            return applied;
    }
    return juce::Result::ok();
}
