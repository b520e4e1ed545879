#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// A plug-in bundle on disk, opened with the framework's hosting for its format (chosen by the
// folder's extension, .vst3 or .lv2), the way a host finds it: by its path.
class HostedPlugin
{
public:
    enum class Format { vst3, lv2 };

    ~HostedPlugin();

    // Finds the one plug-in in the bundle. Message thread.
    static std::unique_ptr<HostedPlugin> open (const juce::File& bundle, juce::String& error);

    Format getFormat() const noexcept { return format; }
    juce::String getFormatName() const { return format == Format::vst3 ? "VST3" : "LV2"; }
    const juce::PluginDescription& getDescription() const noexcept { return description; }
    const juce::File& getBundle() const noexcept { return bundle; }

    // The shared object inside the bundle, which a new instance must have loaded.
    juce::File getBinary() const;

    // Whether this process has the bundle's binary mapped (and not another copy of it).
    bool isBinaryLoaded() const;

    // A new instance, or nothing with the reason in `error`. Message thread.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize,
                                                               juce::String& error) const;

    // The plug-in's own state block inside a state the host saved, or nothing if it is not there.
    std::optional<juce::MemoryBlock> findPluginBlock (const juce::MemoryBlock& hostState) const;

    // A host state that hands exactly these bytes to the plug-in's state call when restored.
    // `saved` is a state the host saved from the plug-in, to build on.
    juce::MemoryBlock hostStateGiving (const juce::MemoryBlock& pluginBytes, const juce::MemoryBlock& saved) const;

    // LV2 only: a host state whose stored text for the plug-in is this text, which the plug-in
    // reads as the framework's base-64 form of a memory block ("<byte count>.<characters>").
    juce::MemoryBlock lv2StateWithStoredText (const juce::String& text, const juce::MemoryBlock& saved) const;

private:
    HostedPlugin() = default;

    Format format = Format::vst3;
    juce::File bundle;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::PluginDescription description;
    juce::String lv2Uri;
};
