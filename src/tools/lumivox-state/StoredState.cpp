#include "StoredState.h"

#include "app/SettingsFileGuard.h"
#include "app/StoredStateCheck.h"

#include <juce_data_structures/juce_data_structures.h>

StoredState readStoredState (const juce::File& settingsFile)
{
    StoredState result;

    if (! settingsFile.existsAsFile())
    {
        result.error = "no settings file at " + settingsFile.getFullPathName();
        return result;
    }

    // Checked first as the app checks it: the framework's reader must not see a damaged file.
    if (examineSettingsFile (settingsFile.getFullPathName().toStdString()) != SettingsFileVerdict::safeToRead)
    {
        result.error = settingsFile.getFullPathName() + " is not a settings file the app would read";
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

    // The same check the app makes before it lets the framework decode a stored state.
    if (! storedStateDecodesSafely (std::string_view (text.toRawUTF8())) || ! result.block.fromBase64Encoding (text) || result.block.isEmpty())
    {
        result.block.reset();
        result.error = "the \"filterState\" in " + settingsFile.getFullPathName()
                     + " is not the base-64 text of a state block";
    }

    return result;
}
