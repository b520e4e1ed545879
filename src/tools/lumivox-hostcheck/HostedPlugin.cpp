/*
 * Opens a .vst3 or .lv2 bundle through the framework's matching plug-in format, requires it to
 * hold exactly one plug-in, and then makes instances from that one description. It also maps
 * between a host's saved state and the processor's own state block. For VST3, the block is base-64
 * text in an IComponent child of the host's XML. For LV2, it is a base-64 string literal under the
 * plug-in's StateString key in the Turtle text. findPluginBlock pulls the block out of a host
 * state, and hostStateGiving puts given bytes back in; for LV2, the rest of the Turtle comes from
 * an earlier save.
 */
#include "HostedPlugin.h"
#include "Lv2Description.h"
#include "processor/StateBlockFormat.h"

#include <filesystem>

namespace
{
// The framework's VST3 host keeps the plug-in's component state as base-64 text in this child.
constexpr auto vst3ComponentTag = "IComponent";

// A state block of the processor: the header, the XML, a zero byte.
std::optional<juce::MemoryBlock> blockAtStartOf (const juce::MemoryBlock& bytes)
{
    // The header plus the trailing zero byte.
    constexpr auto framing = StateBlockFormat::headerSize + 1;

    if (bytes.getSize() < framing || std::memcmp (bytes.getData(), StateBlockFormat::magic, sizeof (StateBlockFormat::magic)) != 0)
        return std::nullopt;

    // The XML length is read as a little-endian integer at byte offset 4 of the header.
    const auto xmlLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);

    // A block with 100 bytes of XML spans headerSize + 101 bytes. Anything after that is dropped
    // from the copy.
    if (xmlLength + framing > bytes.getSize())
        return std::nullopt;

    return juce::MemoryBlock (bytes.getData(), xmlLength + framing);
}

// The LV2 wrapper stores the state block as the framework's base-64 text of a memory block,
// under this key; lilv writes it as a plain string literal (the alphabet has no quotes).
juce::String lv2StateKey (const juce::String& pluginUri) { return "<" + pluginUri + ":StateString>"; }

juce::Range<int> lv2StateLiteral (const juce::String& turtle, const juce::String& pluginUri)
{
    // Only the first occurrence of the key is used.
    const auto key = turtle.indexOf (lv2StateKey (pluginUri));

    if (key < 0)
        return {};

    // The literal is the text between the first quote after the key and the next quote. If either
    // quote is missing, the range is empty.
    const auto open = turtle.indexOfChar (key, '"');
    const auto close = open < 0 ? -1 : turtle.indexOfChar (open + 1, '"');

    return close < 0 ? juce::Range<int>() : juce::Range<int> (open + 1, close);
}
} // namespace

HostedPlugin::~HostedPlugin() = default;

std::unique_ptr<HostedPlugin> HostedPlugin::open (const juce::File& bundleIn, juce::String& error)
{
    std::unique_ptr<HostedPlugin> plugin (new HostedPlugin());
    plugin->bundle = bundleIn;

    if (! bundleIn.isDirectory())
    {
        error = "no plug-in bundle at " + bundleIn.getFullPathName();
        return {};
    }

    juce::OwnedArray<juce::PluginDescription> found;

    // The format is chosen by the bundle's extension alone.
    if (bundleIn.hasFileExtension ("vst3"))
    {
        plugin->format = Format::vst3;
        plugin->pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        plugin->pluginFormat->findAllTypesForFile (found, bundleIn.getFullPathName());
    }
    else if (bundleIn.hasFileExtension ("lv2"))
    {
        plugin->format = Format::lv2;
        // The LV2 path needs the plug-in's URI from the bundle's own files. A failure to read it
        // is reported as it stands.
        const auto described = readLv2Description (bundleIn);

        if (described.error.isNotEmpty())
        {
            error = described.error;
            return {};
        }

        plugin->lv2Uri = described.uri;
        plugin->pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        // The host searches only the bundle's parent directory, not its subdirectories, and then
        // finds the plug-in by URI rather than by path.
        plugin->pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundleIn.getParentDirectory().getFullPathName()), false);
        plugin->pluginFormat->findAllTypesForFile (found, plugin->lv2Uri);
    }
    else
    {
        error = "not a .vst3 or .lv2 bundle: " + bundleIn.getFullPathName();
        return {};
    }

    // No plug-in and more than one plug-in both fail here.
    if (found.size() != 1)
    {
        error = "the " + plugin->getFormatName() + " host finds " + juce::String (found.size())
                + " plug-ins in " + bundleIn.getFullPathName() + " (expected 1)";
        return {};
    }

    plugin->description = *found[0];
    return plugin;
}

juce::File HostedPlugin::getBinary() const
{
    // A VST3 binary is looked for only in the x86_64-linux folder, named after the bundle.
    if (format == Format::vst3)
        return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");

    return bundle.getChildFile ("lib" + bundle.getFileNameWithoutExtension() + ".so");
}

bool HostedPlugin::isBinaryLoaded() const
{
    // The process's mappings name each file by its canonical path.
    std::error_code error;
    // canonical resolves links and fails if the file is missing; a failure is reported as not
    // loaded.
    const auto binary = std::filesystem::canonical (getBinary().getFullPathName().toStdString(), error);

    if (error)
        return false;

    // Rereads the process's mappings on every call and matches lines that end in a space followed
    // by the path.
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/maps").loadFileAsString()))
        if (line.endsWith (" " + juce::String (binary.string())))
            return true;

    return false;
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::createInstance (double sampleRate, int blockSize,
                                                                         juce::String& error) const
{
    // pluginFormat and description are set only by open, so an instance can only come from a
    // plug-in that opened.
    return pluginFormat->createInstanceFromDescription (description, sampleRate, blockSize, error);
}

std::optional<juce::MemoryBlock> HostedPlugin::findPluginBlock (const juce::MemoryBlock& hostState) const
{
    juce::MemoryBlock stored;

    if (format == Format::vst3)
    {
        // getXmlFromBinary gives null when the bytes are not the framework's binary XML, which
        // leads to nullopt below.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        const auto* component = xml != nullptr ? xml->getChildByName (vst3ComponentTag) : nullptr;

        if (component == nullptr || ! stored.fromBase64Encoding (component->getAllSubText()))
            return std::nullopt;
    }
    else
    {
        const auto turtle = hostState.toString();
        const auto literal = lv2StateLiteral (turtle, lv2Uri);

        // An empty literal counts the same as a missing one, as does text that is not valid
        // base-64.
        if (literal.isEmpty() || ! stored.fromBase64Encoding (turtle.substring (literal.getStart(), literal.getEnd())))
            return std::nullopt;
    }

    // The decoded bytes must also start with a complete state block.
    return blockAtStartOf (stored);
}

juce::MemoryBlock HostedPlugin::hostStateGiving (const juce::MemoryBlock& pluginBytes, const juce::MemoryBlock& saved) const
{
    if (format == Format::vst3)
    {
        // Builds a new state holding only the component child. Nothing else from a host's earlier
        // state is carried over, and saved is not used for VST3.
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement (vst3ComponentTag)->addTextElement (pluginBytes.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (state, result);
        return result;
    }

    return lv2StateWithStoredText (pluginBytes.toBase64Encoding(), saved);
}

juce::MemoryBlock HostedPlugin::lv2StateWithStoredText (const juce::String& text, const juce::MemoryBlock& saved) const
{
    auto turtle = saved.toString();
    const auto literal = lv2StateLiteral (turtle, lv2Uri);

    // If the saved Turtle has no literal, it comes back unchanged, without the new text.
    if (! literal.isEmpty())
        turtle = turtle.replaceSection (literal.getStart(), literal.getLength(), text);

    juce::MemoryBlock result;
    // The bytes are appended without a terminating zero.
    result.append (turtle.toRawUTF8(), turtle.getNumBytesAsUTF8());
    return result;
}
