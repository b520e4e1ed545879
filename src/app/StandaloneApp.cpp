#include <juce_core/system/juce_TargetPlatform.h>

#if JucePlugin_Build_Standalone

#include "app/PluginFactory.h"
#include "app/SettingsFileGuard.h"
#include "app/StoredStateCheck.h"
#include "editor/DisplayFrameRate.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
const juce::String storedStateKey { "filterState" };

// The standalone app: the framework's standalone window and plug-in holder, configured the way
// the framework's default application configures them. It exists as our own class because the
// framework trusts its settings file: its reader must not be given a damaged file at all, and
// the holder decodes the stored state without checking its byte count, so a damaged
// "filterState" has to be dropped before the holder ever sees it.
class LumivoxStandaloneApp final : public juce::JUCEApplication
{
public:
    LumivoxStandaloneApp()
    {
        settingsOptions.applicationName = getApplicationName();
        settingsOptions.filenameSuffix = ".settings";
        settingsOptions.osxLibrarySubFolder = "Application Support";
       #if JUCE_LINUX || JUCE_BSD
        settingsOptions.folderName = "~/.config";
       #else
        settingsOptions.folderName = "";
       #endif
        appProperties.setStorageParameters (settingsOptions);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        setAsideDamagedSettingsFiles();
        dropUndecodableStoredState();
        // The window opens before the editor inside it is made.
        giveDesktopDisplaysAFrameRate();

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            appProperties.getUserSettings(),
            false,   // the settings belong to appProperties, not to the window
            juce::String(),
            nullptr,
            juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
            false);  // MIDI inputs are opened only when the user enables them

       #if JUCE_STANDALONE_FILTER_WINDOW_USE_KIOSK_MODE
        juce::Desktop::getInstance().setKioskModeComponent (mainWindow.get(), false);
       #endif

        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow.reset();
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // An open dialog has to finish closing first; ask again shortly afterwards.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }

        quit();
    }

private:
    // Runs before the framework first opens the settings. A file its reader must not be given is
    // renamed beside itself (the user keeps it) and the app starts at its defaults, writing a
    // fresh file when it quits. A damaged file that cannot be moved is neither read nor
    // overwritten: the settings then live in memory for this run.
    void setAsideDamagedSettingsFiles()
    {
        auto commonOptions = settingsOptions;
        commonOptions.commonToAllUsers = true;
        bool allSafe = true;

        juce::Array<juce::File> files { settingsOptions.getDefaultFile() };
        files.addIfNotAlreadyThere (commonOptions.getDefaultFile()); // both are one file on Linux

        for (const auto& file : files)
        {
            const auto path = file.getFullPathName().toStdString();

            if (examineSettingsFile (path) == SettingsFileVerdict::damaged && moveSettingsFileAside (path).empty())
                allSafe = false;
        }

        if (! allSafe)
        {
            auto inMemory = settingsOptions;
            inMemory.folderName = settingsOptions.getDefaultFile().getFullPathName(); // a folder inside a file: never there
            inMemory.doNotSave = true;
            appProperties.setStorageParameters (inMemory);
        }
    }

    // Without "filterState" the processor keeps its defaults, which is also what a state it
    // refuses gives; the next quit stores a good state again.
    //
    // The user settings fall back to the settings common to all users for any key they lack, and
    // on Linux both are read from the same file, so a bad value has to leave both views. The
    // common view is cleared in memory only: saving it would write its own copy over the file
    // the user settings keep.
    void dropUndecodableStoredState()
    {
        auto* userSettings = appProperties.getUserSettings();
        if (holdsUndecodableState (userSettings))
            userSettings->removeValue (storedStateKey);

        auto* commonSettings = appProperties.getCommonSettings (false);
        if (commonSettings != userSettings && holdsUndecodableState (commonSettings))
            commonSettings->getAllProperties().remove (juce::StringRef (storedStateKey));
    }

    static bool holdsUndecodableState (juce::PropertiesFile* settings)
    {
        if (settings == nullptr || ! settings->getAllProperties().containsKey (storedStateKey))
            return false;

        // Only the bytes are looked at: the text may be anything the file held.
        const auto text = settings->getAllProperties()[storedStateKey];
        return ! storedStateDecodesSafely (std::string_view (text.toRawUTF8()));
    }

    juce::PropertiesFile::Options settingsOptions;
    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

// The framework's program entry creates the application through this.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new LumivoxStandaloneApp();
}

#endif
