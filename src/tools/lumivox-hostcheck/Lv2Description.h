#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// What an LV2 bundle's description says about its plug-in, read with lilv as hosts read it.
struct Lv2Description
{
    struct ScalePoint
    {
        juce::String label;
        std::optional<float> value;
    };

    struct Property
    {
        juce::String uri, label, range, unit;
        std::optional<float> minimum, maximum, defaultValue;
        std::vector<ScalePoint> scalePoints;
        bool readable = false;
    };

    juce::String error; // why the bundle could not be read; empty if it could

    juce::String uri, name, author, authorEmail;
    juce::StringArray types;
    std::vector<Property> writableProperties;
    juce::StringArray presetLabels;
};

Lv2Description readLv2Description (const juce::File& bundle);
