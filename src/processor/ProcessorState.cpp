#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdlib>

namespace
{
// A stored "value" must be plain decimal text for a finite float. The framework would read
// "nan" as NaN and "abc" as 0, so anything else counts as a missing value instead.
bool isFiniteDecimal (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
        return false;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double value = std::strtod (utf8.c_str(), &end);

    return end == utf8.c_str() + utf8.size()
        && std::isfinite (value)
        && std::isfinite ((float) value);
}

void dropChildrenWithUnreadableValues (juce::XmlElement& root)
{
    juce::Array<juce::XmlElement*> unreadable;

    for (auto* child : root.getChildIterator())
        if (! isFiniteDecimal (child->getStringAttribute ("value")))
            unreadable.add (child);

    for (auto* child : unreadable)
        root.removeChildElement (child, true);
}
} // namespace

void LumivoxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = valueTreeState.copyState();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void LumivoxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType()))
        return;

    dropChildrenWithUnreadableValues (*xml);
    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
}
