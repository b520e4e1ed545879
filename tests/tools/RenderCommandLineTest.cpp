/*
 * End-to-end tests of the command-line render tool, run through the RenderToolTest fixture's
 * folder, file lookup, file listing and run(), which returns the exit code and captured output.
 * Every kind of bad input must end with exit code 2, one line on stderr, nothing on stdout and no
 * change to the folder. The preset and parameter listings must have the expected rows and columns.
 * Settings layer as defaults, then state file, then preset, then each --set, whatever the argument
 * order. Out-of-range values are clamped with a warning, and the WAV header and the summary line
 * follow the options.
 */
#include "RenderToolRunner.h"
#include "SmfBuilder.h"
#include "WavReader.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <functional>
#include <map>

namespace
{
constexpr int ppq = 96; // ticks per quarter note; at the default 120 bpm a tick is 1/192 s

// One half-second note at the start.
std::vector<std::uint8_t> shortNoteFile()
{
    return makeSmf (0, ppq, { SmfTrack().noteOn (0, 1, 60).noteOff (96, 1, 60) });
}

// The slowest tempo at one tick per quarter, then thousands of the longest delta times a file
// can hold, then a note: about 10^13 seconds in, more sample positions than 64 bits count at
// 384 kHz, from a file of 36 kB.
std::vector<std::uint8_t> endlessFile()
{
    SmfTrack track;
    track.tempo (0, 0xffffff).noteOn (0, 1, 60);
    // Each record is the delta 0x0fffffff in four bytes followed by a running-status note-on of
    // velocity 0. 6000 of them reach about 1.6 × 10^12 ticks, which at 0xffffff µs per quarter is
    // about 2.7 × 10^13 s. At 384 kHz that is about 1.04 × 10^19 samples, past the int64 maximum
    // of about 9.2 × 10^18. At six bytes a record the track stays near 36 kB.
    for (int i = 0; i < 6000; ++i)
        track.raw ({ 0xff, 0xff, 0xff, 0x7f, 60, 0 }); // (running status: note-on, velocity 0)
    // A last note-on at delta 0, again by running status, so the file ends on a scheduled event at
    // that far tick.
    track.raw ({ 0x00, 64, 100 });
    return makeSmf (0, 1, { track });
}

// A listing line with its column padding squeezed to single spaces.
juce::String words (const juce::String& line)
{
    // Splitting on single spaces leaves one empty token for each extra padding space; removing
    // them collapses any run of spaces.
    auto tokens = juce::StringArray::fromTokens (line, " ", "");
    tokens.removeEmptyStrings();
    return tokens.joinIntoString (" ");
}

// The value column of --list-parameters, by identifier. Columns are set apart by at least
// two spaces; values themselves ("Sample & Hold") have single spaces at most.
std::map<juce::String, juce::String> listedValues (const RenderRun& run)
{
    std::map<juce::String, juce::String> values;
    // The identifier is everything before the first space and the value is what follows the last
    // double space, trimmed. Every line, the heading too, becomes an entry, but tests look up only
    // identifiers.
    for (const auto& line : run.outLines())
        values[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromLastOccurrenceOf ("  ", false, false).trim();
    return values;
}
} // namespace

TEST_F (RenderToolTest, EveryKindOfBadInputExitsWithTwoAndOneLineAndLeavesNoFile)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File& folder)> prepare;
        juce::StringArray args;
        juce::StringArray messageParts;
    };

    // Most cases need a valid note.mid so that the failure comes from the option under test and
    // not the input.
    auto noteFile = [] (const juce::File& f) { writeBytes (f.getChildFile ("note.mid"), shortNoteFile()); };

    // The five-hour file ends at 5 × 3600 × 192 ticks, since a tick is 1/192 s at 96 per quarter
    // and the default tempo. In the damaged track the 0x80 sits at byte 25: 14 header bytes, 8
    // chunk-header bytes, then the delta, the status and the note.
    const Case cases[] = {
        { "no input given", noteFile, { "-o", "out.wav" }, { "no MIDI file given" } },
        { "missing input", noteFile, { "absent.mid", "-o", "out.wav" }, { "absent.mid", "no such file" } },
        { "input is a folder", [] (const juce::File& f) { f.getChildFile ("songs.mid").createDirectory(); },
          { "songs.mid", "-o", "out.wav" }, { "folder" } },
        { "text file", [] (const juce::File& f) { f.getChildFile ("notes.mid").replaceWithText ("C E G, then A minor\n"); },
          { "notes.mid", "-o", "out.wav" }, { "notes.mid", "is not a MIDI file" } },
        { "empty file", [] (const juce::File& f) { f.getChildFile ("empty.mid").create(); },
          { "empty.mid", "-o", "out.wav" }, { "is not a MIDI file" } },
        { "truncated MIDI file", [] (const juce::File& f) {
              auto bytes = shortNoteFile();
              bytes.resize (bytes.size() - 6);
              writeBytes (f.getChildFile ("cut.mid"), bytes); },
          { "cut.mid", "-o", "out.wav" }, { "damaged MIDI file" } },
        { "damaged track", [] (const juce::File& f) {
              writeBytes (f.getChildFile ("bad.mid"), makeSmf (0, ppq, { SmfTrack().event (0, { 0x90, 60, 0x80 }) })); },
          { "bad.mid", "-o", "out.wav" }, { "is a damaged MIDI file (track 1, byte 25: ", "where a data byte belongs)" } },
        { "five hours long", [] (const juce::File& f) {
              writeBytes (f.getChildFile ("long.mid"), makeSmf (0, ppq, { SmfTrack().noteOn (0, 1, 60).noteOff (5 * 3600 * 192, 1, 60) })); },
          { "long.mid", "-o", "out.wav" }, { "long.mid\" plays for 5.0 hours; renders are limited to 4 hours" } },
        { "past 64 bits of samples", [] (const juce::File& f) { writeBytes (f.getChildFile ("endless.mid"), endlessFile()); },
          { "endless.mid", "-o", "out.wav", "--rate", "384000" }, { "plays for more than a million hours", "limited to 4 hours" } },
        { "format 2 file", [] (const juce::File& f) {
              writeBytes (f.getChildFile ("f2.mid"), makeSmf (2, ppq, { SmfTrack().noteOn (0, 1, 60).noteOff (96, 1, 60) })); },
          { "f2.mid", "-o", "out.wav" }, { "format 2" } },
        { "unknown preset name", noteFile, { "note.mid", "-o", "out.wav", "--preset", "Trance Led" },
          { "unknown preset \"Trance Led\"", "\"Trance Lead\"" } },
        { "preset index past the bank", noteFile, { "note.mid", "-o", "out.wav", "--preset", "40" }, { "0 to 39" } },
        { "unknown parameter", noteFile, { "note.mid", "-o", "out.wav", "--set", "cutof=300" },
          { "unknown parameter \"cutof\"", "\"filter_cutoff\"" } },
        { "value that is no number", noteFile, { "note.mid", "-o", "out.wav", "--set", "filter_cutoff=loud" },
          { "\"loud\" is not a number" } },
        { "value that is no choice", noteFile, { "note.mid", "-o", "out.wav", "--set", "lfo_waveform=Saw" },
          { "\"Saw\" is not a choice of lfo_waveform", "\"Sample & Hold\"" } },
        { "--set without =", noteFile, { "note.mid", "-o", "out.wav", "--set", "detune" }, { "expected id=value" } },
        { "unknown flag", noteFile, { "note.mid", "-o", "out.wav", "--rat", "44100" }, { "unknown option --rat", "--rate" } },
        { "flag without its value", noteFile, { "note.mid", "-o", "out.wav", "--tail" }, { "--tail needs a value" } },
        { "bad bit depth", noteFile, { "note.mid", "-o", "out.wav", "--bits", "20" }, { "16, 24 or 32f" } },
        { "bad rate", noteFile, { "note.mid", "-o", "out.wav", "--rate", "fast" }, { "--rate fast" } },
        { "bad channel list", noteFile, { "note.mid", "-o", "out.wav", "--channels", "0,17" }, { "--channels 0,17" } },
        { "two input files", noteFile, { "note.mid", "other.mid", "-o", "out.wav" }, { "one MIDI file" } },
        { "no output given", noteFile, { "note.mid" }, { "no output file" } },
        { "output folder missing", noteFile, { "note.mid", "-o", "nowhere/out.wav" }, { "does not exist" } },
        { "output is a folder", [noteFile] (const juce::File& f) { noteFile (f); f.getChildFile ("out.wav").createDirectory(); },
          { "note.mid", "-o", "out.wav" }, { "it is a folder" } },
        { "output over the input", noteFile, { "note.mid", "-o", "note.mid" }, { "would overwrite the MIDI file" } },
        { "missing state file", noteFile, { "note.mid", "-o", "out.wav", "--state", "absent.state" }, { "absent.state", "no such file" } },
        { "state file that is none", noteFile, { "note.mid", "-o", "out.wav", "--state", "note.mid" }, { "not a Lumivox state file" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an empty folder, so files from the previous case can neither
        // satisfy nor disturb it.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        c.prepare (folder);
        // Snapshot taken after preparation: a refused run must leave the listing exactly as it
        // was, with no output or partial file added.
        const auto before = filesInFolder();

        const auto result = run (c.args);

        EXPECT_EQ (result.exitCode, 2);
        EXPECT_EQ (result.errLines().size(), 1) << result.err;
        for (const auto& part : c.messageParts)
            EXPECT_TRUE (result.err.contains (part)) << "message: " << result.err << "wanted: " << part;
        EXPECT_TRUE (result.out.isEmpty()) << result.out;
        EXPECT_EQ (filesInFolder(), before);
    }
}

// The preset listing has a heading row, then index, category and name per preset; padding is
// squeezed out before comparing.
TEST_F (RenderToolTest, ListsEveryPresetAndEveryParameter)
{
    const auto presets = run ({ "--list-presets" });
    EXPECT_EQ (presets.exitCode, 0);
    const auto presetLines = presets.outLines();
    ASSERT_EQ (presetLines.size(), 41); // heading and 40 presets
    EXPECT_EQ (words (presetLines[1]), "0 BASS Lumivox Bass");
    EXPECT_EQ (words (presetLines[35]), "34 FX Impact Hit");
    EXPECT_EQ (words (presetLines[40]), "39 FX Filter Sweep FX");

    const auto parameters = run ({ "--list-parameters" });
    EXPECT_EQ (parameters.exitCode, 0);
    const auto parameterLines = parameters.outLines();
    // One heading line plus one line per parameter, in the order of ParamIDs::all, as the loop
    // checks.
    ASSERT_EQ (parameterLines.size(), 26);
    for (int i = 0; i < ParamIDs::count; ++i)
        EXPECT_TRUE (parameterLines[i + 1].startsWith (juce::String (ParamIDs::all[i]) + " ")) << parameterLines[i + 1];

    // identifier, name, range, default, unit (and the value in use)
    EXPECT_EQ (words (parameterLines[13]),
               "filter_cutoff Filter Cutoff 20 to 20000 80 Hz 80");
    // A choice parameter lists its choices joined by |, shows its default by name and has '-' as
    // its unit.
    EXPECT_EQ (words (parameterLines[23]),
               "lfo_waveform LFO Waveform Sine|Triangle|Square|Sample & Hold Sine - Sine");
}

TEST_F (RenderToolTest, SoundIsLayeredDefaultsThenStateThenPresetThenEachSet)
{
    {
        // A processor with three values changed is saved as the state file the cases load, so the
        // state layer differs from both the defaults and the preset.
        LumivoxAudioProcessor processor;
        testutils::setRaw (processor, ParamIDs::detune, 11.0f);
        testutils::setRaw (processor, ParamIDs::voices, 20.0f);
        testutils::setRaw (processor, ParamIDs::filterCutoff, 1234.0f);
        const auto state = testutils::saveState (processor);
        ASSERT_TRUE (file ("patch.state").replaceWithData (state.getData(), state.getSize()));
    }

    struct Case
    {
        juce::StringArray args;
        std::map<juce::String, juce::String> expected;
    };

    // "Sub Warrior" (index 1) has detune 10, voices 7, cutoff 2500, mode Classic.
    const Case cases[] = {
        { {}, { { "detune", "25" }, { "voices", "7" }, { "filter_cutoff", "80" } } },
        { { "--state", "patch.state" }, { { "detune", "11" }, { "voices", "20" }, { "filter_cutoff", "1234" } } },
        { { "--state", "patch.state", "--preset", "Sub Warrior" }, { { "detune", "10" }, { "voices", "7" }, { "filter_cutoff", "2500" } } },
        { { "--set", "detune=33", "--preset", "sub warrior", "--state", "patch.state" },
          { { "detune", "33" }, { "voices", "7" }, { "filter_cutoff", "2500" } } },
        { { "--state", "patch.state", "--set", "detune=33", "--set", "detune=44", "--set", "mode=swarm" },
          { { "detune", "44" }, { "voices", "20" }, { "mode", "Swarm" } } },
        { { "--preset", "1", "--set", "lfo_waveform=sample & hold", "--set", "filter_type=0" },
          { { "lfo_waveform", "Sample & Hold" }, { "filter_type", "Lowpass" }, { "detune", "10" } } },
    };

    for (const auto& c : cases)
    {
        // The fourth case gives --set before --preset and --state and still ends at 33, so layers
        // follow a fixed order, not the argument order. The fifth shows that a later --set of one
        // id wins and that choice names match regardless of case. The sixth shows a preset chosen
        // by index and a choice set by its index.
        SCOPED_TRACE (c.args.joinIntoString (" "));
        auto args = c.args;
        // With --list-parameters first, each case resolves the settings and lists them without any
        // MIDI file.
        args.insert (0, "--list-parameters");
        const auto result = run (args);
        ASSERT_EQ (result.exitCode, 0) << result.err;

        const auto values = listedValues (result);
        // at throws for an identifier missing from the listing, which fails the test.
        for (const auto& [id, value] : c.expected)
            EXPECT_EQ (values.at (id), value) << id;
    }
}

TEST_F (RenderToolTest, OutOfRangeValuesAreClampedWithAWarning)
{
    // filter_cutoff ranges from 20 to 20000, so 30000 is clamped to the top and the run still
    // exits with 0.
    const auto result = run ({ "--list-parameters", "--set", "filter_cutoff=30000" });
    EXPECT_EQ (result.exitCode, 0);
    EXPECT_EQ (listedValues (result).at ("filter_cutoff"), "20000");
    EXPECT_TRUE (result.err.contains ("warning") && result.err.contains ("20 to 20000")) << result.err;
}

TEST_F (RenderToolTest, WavHeaderMatchesRateBitsAndChannels)
{
    writeBytes (file ("note.mid"), shortNoteFile());

    // In the WAV format, tag 1 is integer PCM and tag 3 is IEEE float. The row without --bits
    // checks the defaults of 48000 Hz and 24-bit.
    const struct { const char* rate; const char* bits; int bitsPerSample; int formatTag; } cases[] = {
        { "48000", nullptr, 24, 1 }, // the defaults
        { "44100", "16", 16, 1 },
        { "96000", "24", 24, 1 },
        { "22050", "32f", 32, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, bits " + (c.bits != nullptr ? c.bits : "default"));
        juce::StringArray args { "note.mid", "-o", "out.wav", "--quiet", "--rate", c.rate };
        if (c.bits != nullptr)
            args.addArray ({ "--bits", c.bits });

        ASSERT_EQ (run (args).exitCode, 0);
        const auto wav = readWav (file ("out.wav"));
        ASSERT_TRUE (wav.has_value());
        EXPECT_EQ (wav->channels, 2);
        EXPECT_EQ (wav->sampleRate, juce::String (c.rate).getIntValue());
        EXPECT_EQ (wav->bitsPerSample, c.bitsPerSample);
        EXPECT_EQ (wav->formatTag, c.formatTag);
        // Stereo, so a frame is two samples of bitsPerSample / 8 bytes each, for example 6 bytes
        // at 24-bit.
        EXPECT_EQ (wav->blockAlign, 2 * c.bitsPerSample / 8);
        EXPECT_GT (wav->frames(), 0);
        // The data chunk must hold whole frames and nothing else.
        EXPECT_EQ ((std::int64_t) wav->dataBytes, wav->frames() * wav->blockAlign);
    }
}

TEST_F (RenderToolTest, ReportsOneSummaryLineOrNothingWhenQuiet)
{
    writeBytes (file ("note.mid"), shortNoteFile());
    // A non-WAV file already at the output path must be replaced, not refused.
    ASSERT_TRUE (file ("out.wav").replaceWithText ("an older render"));

    const auto normal = run ({ "note.mid", "-o", "out.wav", "--seed", "3" });
    EXPECT_EQ (normal.exitCode, 0);
    ASSERT_EQ (normal.outLines().size(), 1) << normal.out;
    const auto summary = normal.outLines()[0];
    EXPECT_TRUE (summary.startsWith ("wrote out.wav: ")) << summary;
    EXPECT_TRUE (summary.contains (" s, 48000 Hz 24-bit stereo, peak ") && summary.contains (" dBFS, ")
                 && summary.endsWith ("x real time")) << summary;
    EXPECT_TRUE (normal.err.isEmpty()) << "no progress off a terminal: " << normal.err;
    EXPECT_TRUE (readWav (file ("out.wav")).has_value()) << "the older file is replaced";

    const auto quiet = run ({ "note.mid", "-o", "quiet.wav", "--quiet" });
    EXPECT_EQ (quiet.exitCode, 0);
    EXPECT_TRUE (quiet.out.isEmpty() && quiet.err.isEmpty()) << quiet.out << quiet.err;

    // Exactly these three files remain, so a render leaves no temporary file beside its output.
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "note.mid", "out.wav", "quiet.wav" })) << "no temporary file is left";
}
