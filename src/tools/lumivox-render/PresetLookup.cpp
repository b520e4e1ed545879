/*
 * Finds a factory preset's bank position from a command-line argument. Text that reads as a whole
 * number is always treated as an index and checked against the bank size. Any other text is
 * compared with each preset's name in any letter case, and the first match wins.
 */
#include "PresetLookup.h"
#include "CloseMatches.h"
#include "NumberText.h"
#include "presets/FactoryPresets.h"

juce::Result findFactoryPreset (const juce::String& nameOrIndex, int& bankIndex)
{
    const auto& bank = getFactoryPresets();
    const auto wanted = nameOrIndex.trim();

    if (const auto index = parseInteger (wanted))
    {
        if (*index >= 0 && *index < (juce::int64) bank.size())
        {
            bankIndex = (int) *index;
            return juce::Result::ok();
        }
        return juce::Result::fail ("unknown preset " + wanted + ": preset indices run from 0 to "
                                   + juce::String ((int) bank.size() - 1) + " (see --list-presets)");
    }

    juce::StringArray names;
    for (size_t i = 0; i < bank.size(); ++i)
    {
        if (wanted.equalsIgnoreCase (bank[i].name))
        {
            bankIndex = (int) i;
            return juce::Result::ok();
        }
        names.add (bank[i].name);
    }

    // The names are gathered only on this path, where nothing matched, so the failure can suggest
    // close spellings.
    const auto close = findCloseMatches (wanted, names);
    return juce::Result::fail ("unknown preset \"" + wanted + "\""
                               + (close.isEmpty() ? juce::String ("; see --list-presets")
                                                  : "; closest: " + joinQuoted (close)));
}
