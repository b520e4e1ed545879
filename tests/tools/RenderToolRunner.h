#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

// Runs the built lumivox-render in a fresh folder of its own and collects what it says.
struct RenderRun
{
    int exitCode = -1;
    juce::String out;
    juce::String err;

    juce::StringArray errLines() const { return juce::StringArray::fromLines (err.trimEnd()); }
    juce::StringArray outLines() const { return juce::StringArray::fromLines (out.trimEnd()); }
};

class RenderToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (tool().existsAsFile()) << "lumivox-render is not built: " << tool().getFullPathName();
        // ctest runs these cases as parallel processes: a name that is merely free when it is
        // looked at can be taken, or deleted, by a sibling before it is used, so the folder is
        // created atomically under a random name.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("lumivox-render-test.XXXXXX").getFullPathName().toStdString();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr) << "cannot create " << pattern;
        folder = juce::File (pattern);
    }

    void TearDown() override { folder.deleteRecursively(); }

    // In the build tree: <build>/src/tools/lumivox-render, beside <build>/tests/ where this
    // test program lives.
    static juce::File tool()
    {
        if (const char* binaryDir = std::getenv ("LUMIVOX_BINARY_DIR"); binaryDir != nullptr && *binaryDir != 0)
            return juce::File (binaryDir).getChildFile ("src/tools/lumivox-render");

        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getParentDirectory().getSiblingFile ("src/tools/lumivox-render");
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    RenderRun run (const juce::StringArray& args) const
    {
        auto quote = [] (const juce::String& s) { return "'" + s.replace ("'", "'\\''") + "'"; };
        const auto outFile = folder.getChildFile (".stdout"), errFile = folder.getChildFile (".stderr");

        juce::String command = "cd " + quote (folder.getFullPathName()) + " && " + quote (tool().getFullPathName());
        for (const auto& a : args)
            command << " " << quote (a);
        command << " >" << quote (outFile.getFullPathName()) << " 2>" << quote (errFile.getFullPathName());

        const int status = std::system (command.toRawUTF8());
        RenderRun result;
        result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        result.out = outFile.loadFileAsString();
        result.err = errFile.loadFileAsString();
        outFile.deleteFile();
        errFile.deleteFile();
        return result;
    }

    // Every file in the folder, hidden ones too: what a run left behind.
    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            names.add (f.getRelativePathFrom (folder));
        names.sort (false);
        return names;
    }

    juce::File folder;
};
