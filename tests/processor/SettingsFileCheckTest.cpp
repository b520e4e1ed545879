/*
 * Tests the check that runs on the settings file before the framework's reader sees it.
 * settingsFileIsSafeToRead judges raw bytes; examineSettingsFile reports whether the file at a
 * path is absent, damaged, safe to read or not examined; and moveSettingsFileAside renames a
 * damaged file beside itself. Accepted inputs come from a file actually written by
 * juce::PropertiesFile, plus small hand edits of it. Refused inputs cover document types, bad
 * references, deep nesting, malformed bytes and markup, foreign roots, the framework's non-XML
 * forms and oversized files.
 */
#include "app/SettingsFileCheck.h"
#include "app/SettingsFileGuard.h"
#include "support/StateBlockTestUtils.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
using testutils::repeated;
// Reads a whole file into a string. An empty or unreadable file yields an empty string, so no
// string is ever built from the data pointer of an empty block.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// A settings file as the app writes it: the framework's properties, with a stored state, a
// device setup element and a path with characters that need escaping (control characters
// among them, which the framework writes as numeric references that XML itself does not allow).
std::string settingsWrittenByTheFramework (const juce::File& folder)
{
    const auto file = folder.getChildFile ("Lumivox.settings");
    {
        // Scoped so that the PropertiesFile and the processor are destroyed before the file's
        // bytes are read back below.
        juce::PropertiesFile::Options options;
        juce::PropertiesFile settings (file, options);
        LumivoxAudioProcessor processor;
        settings.setValue ("filterState", testutils::saveState (processor).toBase64Encoding());
        settings.setValue ("windowX", 120);
        settings.setValue ("lastStateFile", juce::String (juce::CharPointer_UTF8 ("/home/m\xc3\xbcller/\"a&b\" <1>\x01\x1b.state")));
        auto setup = juce::parseXML (R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="default"><MIDIINPUT name="in &amp; out"/></DEVICESETUP>)");
        // Stored as an XML element, so the file holds a nested DEVICESETUP element with an escaped
        // ampersand in one of its attributes.
        settings.setValue ("audioSetup", setup.get());
        settings.saveIfNeeded();
    }
    return bytesOf (file);
}

// A valid ending shared by many cases: one VALUE element followed by the closing root tag.
const std::string goodTail = R"(<VALUE name="windowX" val="10"/></PROPERTIES>)";

TEST (SettingsFileCheck, AcceptsWhatTheFrameworkWritesAndHandEditsOfIt)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto written = settingsWrittenByTheFramework (folder.getFile());
    // These confirm that the written file really contains the nested element and a numeric
    // reference for a control character, so the first case below covers both.
    ASSERT_NE (written.find ("DEVICESETUP"), std::string::npos);
    ASSERT_NE (written.find ("&#1;"), std::string::npos);

    // An empty file is accepted, as are a byte order mark, comments, a missing declaration and a
    // lower-case root name.
    const std::pair<const char*, std::string> cases[] = {
        { "written by the framework", written },
        { "empty", "" },
        { "without declaration", "<PROPERTIES>" + goodTail },
        { "with a comment", "<?xml version=\"1.0\"?>\n<!-- mine -->\n<PROPERTIES><!-- x -->" + goodTail },
        { "with a byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><PROPERTIES>" + goodTail },
        { "root in lower case", R"(<properties><VALUE name="windowX" val="10"/></properties>)" },
    };

    for (const auto& [what, bytes] : cases)
        EXPECT_TRUE (settingsFileIsSafeToRead (bytes)) << what;
}

TEST (SettingsFileCheck, RefusesWhatTheFrameworkReaderMustNotSee)
{
    // Depth counts the root: "nesting 33 deep" is PROPERTIES plus 32 nested a elements. In "larger
    // than the bound", the comment body alone is maxSettingsFileBytes spaces long, so the whole
    // input exceeds the bound.
    const std::pair<const char*, std::string> cases[] = {
        // Document types once crashed the framework's reader before any of our code ran.
        { "self-referring entity", R"(<?xml version="1.0"?><!DOCTYPE PROPERTIES [<!ENTITY v "&&v;">]><PROPERTIES><VALUE name="a" val="&v;"/></PROPERTIES>)" },
        { "document type in a comment", R"(<PROPERTIES><!-- <!DOCTYPE x [<!ENTITY v "&v;">]><a b="&v;"/> -->)" + goodTail },
        { "declaration in a comment", "<PROPERTIES><!-- <?xml x?> -->" + goodTail },
        { "second declaration in a comment", "<?xml version=\"1.0\"?><PROPERTIES><!-- <?xml x?> -->" + goodTail },
        { "unknown entity", R"(<PROPERTIES><VALUE name="a" val="&v;"/></PROPERTIES>)" },
        { "reference to character zero", R"(<PROPERTIES><VALUE name="a" val="&#0;"/></PROPERTIES>)" },
        { "reference to a surrogate", R"(<PROPERTIES><VALUE name="a" val="&#xDC00;"/></PROPERTIES>)" },
        { "nesting 33 deep", "<PROPERTIES>" + repeated ("<a>", 32) + repeated ("</a>", 32) + "</PROPERTIES>" },
        { "nesting 30,000 deep", "<PROPERTIES>" + repeated ("<a>", 30000) + repeated ("</a>", 30000) + "</PROPERTIES>" },
        { "broken UTF-8 in the state", "<PROPERTIES><VALUE name=\"filterState\" val=\"3.AB" + repeated ("\xF0\x9F\x98x", 100) + "\"/></PROPERTIES>" },
        { "duplicate attributes", R"(<PROPERTIES><VALUE name="a" name="b" val="1"/></PROPERTIES>)" },
        { "unclosed element", R"(<PROPERTIES><VALUE name="a" val="1">)" },
        { "attribute name with an ampersand", R"(<PROPERTIES><VALUE a&="<?x?>"/></PROPERTIES>)" },
        { "CDATA section", "<PROPERTIES><![CDATA[x]]>" + goodTail },
        { "processing instruction", "<PROPERTIES><?x y?>" + goodTail },
        { "other root", R"(<?xml version="1.0"?><SETTINGS><VALUE name="a" val="1"/></SETTINGS>)" },
        { "the framework's binary form", std::string ("PROP\x01\x00\x00\x00", 8) + "windowX" },
        { "its compressed form", std::string ("CPRP\xff\xff\xff\x7f", 8) },
        { "text only", "windowX=10\n" },
        { "only whitespace", "\n\n" },
        { "larger than the bound", "<PROPERTIES><!--" + std::string (maxSettingsFileBytes, ' ') + "-->" + goodTail },
    };

    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE (settingsFileIsSafeToRead (bytes)) << what;
}

// A damaged file is renamed beside itself, never over an earlier one, and keeps its bytes.
TEST (SettingsFileCheck, MovesDamagedFilesAsideWithoutReplacingEarlierOnes)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto file = folder.getFile().getChildFile ("Lumivox.settings");
    const auto path = file.getFullPathName().toStdString();

    // With no file at the path the verdict is absent, not damaged.
    EXPECT_EQ (examineSettingsFile (path), SettingsFileVerdict::absent);

    const std::string damaged[] = { "<!DOCTYPE PROPERTIES>one", "<PROPERTIES>two", "three\xF0\x9F\x98x" };
    // The first move takes the plain suffix. Later moves add -2 and -3 because the files moved
    // earlier are still there.
    const char* expectedNames[] = { "Lumivox.settings.damaged", "Lumivox.settings.damaged-2", "Lumivox.settings.damaged-3" };

    for (size_t i = 0; i < std::size (damaged); ++i)
    {
        ASSERT_TRUE (file.replaceWithData (damaged[i].data(), damaged[i].size()));
        EXPECT_EQ (examineSettingsFile (path), SettingsFileVerdict::damaged);

        // Returns the path the file was moved to.
        const auto movedTo = moveSettingsFileAside (path);
        EXPECT_EQ (juce::File (movedTo).getFileName(), juce::String (expectedNames[i]));
        EXPECT_FALSE (file.exists());
        // The path is free again, so the next iteration writes a new file there.
        EXPECT_EQ (examineSettingsFile (path), SettingsFileVerdict::absent);
    }

    // Each moved file still holds exactly the bytes that were written to it.
    for (size_t i = 0; i < std::size (damaged); ++i)
        EXPECT_EQ (bytesOf (folder.getFile().getChildFile (expectedNames[i])), damaged[i]);

    const std::string good = "<PROPERTIES>" + goodTail;
    ASSERT_TRUE (file.replaceWithData (good.data(), good.size()));
    EXPECT_EQ (examineSettingsFile (path), SettingsFileVerdict::safeToRead);

    // A directory at the path cannot be read as a file, so the verdict is notExamined rather than
    // absent or damaged.
    ASSERT_TRUE (file.deleteFile() && file.createDirectory());
    EXPECT_EQ (examineSettingsFile (path), SettingsFileVerdict::notExamined);
}
} // namespace
