#include "StoredState.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
// The framework's text form is "<byte count>.<six bits per character>". Its decoder sizes the
// block from the count before it looks at the characters, so a count that does not fit the
// characters (a huge or negative one) is refused here before the framework sees it.
bool isFrameworkBase64 (const juce::String& text)
{
    const auto count = text.upToFirstOccurrenceOf (".", false, false);
    const auto characters = text.fromFirstOccurrenceOf (".", false, false);

    if (! text.contains (".") || count.isEmpty() || count.length() > 9 || ! count.containsOnly ("0123456789")
        || ! characters.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
        return false;

    const auto bytes = count.getLargeIntValue();
    return bytes > 0 && characters.length() == (bytes * 8 + 5) / 6;
}
} // namespace

StoredState readStoredState (const juce::File& settingsFile)
{
    StoredState result;

    if (! settingsFile.existsAsFile())
    {
        result.error = "no settings file at " + settingsFile.getFullPathName();
        return result;
    }

    // Read the file the way the wrapper does; the wrapper writes XML.
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (settingsFile, options);

    if (! settings.isValidFile())
    {
        result.error = settingsFile.getFullPathName() + " is not a settings file";
        return result;
    }

    if (! settings.containsKey ("filterState"))
    {
        result.error = settingsFile.getFullPathName() + " holds no \"filterState\"";
        return result;
    }

    const auto text = settings.getValue ("filterState");

    if (! isFrameworkBase64 (text) || ! result.block.fromBase64Encoding (text))
    {
        result.block.reset();
        result.error = "the \"filterState\" in " + settingsFile.getFullPathName()
                     + " is not the base-64 text of a state block";
    }

    return result;
}
