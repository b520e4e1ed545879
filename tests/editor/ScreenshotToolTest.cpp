/*
 * Runs the screenshot tool built beside the tests as a child process and checks the result. A
 * valid run writes a PNG of the editor at full size. Bad arguments make it fail with a prefixed
 * message and leave the folder empty. Each test gets a temporary folder that TearDown deletes, and
 * SetUp stops a test early when the tool has not been built.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
// <build>/src/tools/lumivox-screenshot, beside <build>/tests/ where this test program lives.
juce::File screenshotTool()
{
    // A non-empty environment variable names the build folder. Otherwise the path is worked out
    // from where this test program lives.
    if (const char* binaryDir = std::getenv ("LUMIVOX_BINARY_DIR"); binaryDir != nullptr && *binaryDir != 0)
        return juce::File (binaryDir).getChildFile ("src/tools/lumivox-screenshot");
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getSiblingFile ("src/tools/lumivox-screenshot");
}

struct Run
{
    int exitCode;
    juce::String output;
};

Run runTool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { screenshotTool().getFullPathName() };
    command.addArray (arguments);
    // A process that cannot be started is reported as exit code -1 with no output.
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, {} };
    // Standard output and error are read together to the end, then the test waits up to 60 s for
    // the exit code.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), output };
}

class ScreenshotTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp stops the test before its body runs.
        ASSERT_TRUE (screenshotTool().existsAsFile()) << "not built: " << screenshotTool().getFullPathName();
    }

    void TearDown() override { folder.getFile().deleteRecursively(); }

    // dir() creates this temporary path as a folder; calling it again when the folder already
    // exists does no harm.
    juce::TemporaryFile folder;
    juce::File dir()
    {
        folder.getFile().createDirectory();
        return folder.getFile();
    }
};

TEST_F (ScreenshotTool, PaintsTheEditorAtItsRealSizeWithALeadPresetChosen)
{
    const auto png = dir().getChildFile ("editor.png");
    const auto run = runTool ({ png.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto image = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (image.isValid());
    // The image must be 940 x 880, the editor's own size.
    EXPECT_EQ (image.getWidth(), 940);
    EXPECT_EQ (image.getHeight(), 880);
    // The chosen preset (Festival Lead) is in Massive mode: MASSIVE (395, 226, 150, 26) is lit.
    const auto massive = image.getPixelAt (400, 239);
    EXPECT_GT (massive.getGreen(), 150) << massive.toDisplayString (true);
}

TEST_F (ScreenshotTool, RefusesBadArgumentsWithoutWritingAnything)
{
    const auto folder1 = dir();
    const std::pair<const char*, juce::StringArray> cases[] = {
        { "no argument", {} },
        { "two arguments", { folder1.getChildFile ("a.png").getFullPathName(), "b.png" } },
        { "missing folder", { folder1.getChildFile ("nowhere/editor.png").getFullPathName() } },
        { "a folder", { folder1.getFullPathName() } },
    };

    for (const auto& [what, arguments] : cases)
    {
        const auto run = runTool (arguments);
        EXPECT_NE (run.exitCode, 0) << what;
        EXPECT_TRUE (run.output.contains ("lumivox-screenshot:")) << what << ": " << run.output;
    }
    // Across every bad run, nothing at all was written into the folder.
    EXPECT_EQ (folder1.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
