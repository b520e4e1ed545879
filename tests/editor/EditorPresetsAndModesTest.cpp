/*
 * Drives the editor's category buttons, preset box and mode buttons as a user would, then checks
 * the processor's parameters and which buttons are lit. The fixture builds one processor and an
 * editor on it. Its helpers list the preset box's items, list the factory bank filtered by
 * category, and find the single toggled-on button in a row. Preset choices go through
 * setSelectedId with a synchronous notification, so the editor's response has finished when the
 * call returns. Mode buttons follow the mode parameter when the editor ticks, which a test calls
 * directly or triggers through FakeWindow's frames.
 */
#include "editor/FakeWindow.h"
#include "editor/PluginEditor.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace
{
class EditorPresetsAndModes : public ::testing::Test
{
protected:
    LumivoxAudioProcessor processor;
    // Declared after the processor, so members initialise in that order and the editor is built on
    // a constructed processor.
    LumivoxAudioProcessorEditor editor { processor };

    // Item texts in list order, to compare position by position with bankNames.
    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        for (int i = 0; i < editor.presetBox.getNumItems(); ++i)
            names.add (editor.presetBox.getItemText (i));
        return names;
    }

    // Names in the order getPresetIndicesForCategory gives, which the preset box is expected to
    // follow.
    static juce::StringArray bankNames (int category)
    {
        juce::StringArray names;
        for (int index : getPresetIndicesForCategory (category))
            names.add (getFactoryPresets()[(size_t) index].name);
        return names;
    }

    int litCategory() const { return litIndex (editor.categoryButtons); }
    int litMode() const { return litIndex (editor.modeButtons); }

    // Returns the index of the one toggled-on button, -1 if none is on, and 99 if more than one
    // is. For the states off, on, on: at i = 1, lit goes from -1 to 1; at i = 2, lit is already
    // set, so it becomes 99.
    template <typename Buttons>
    static int litIndex (const Buttons& buttons)
    {
        int lit = -1;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].getToggleState())
                lit = lit < 0 ? (int) i : 99; // 99: more than one lit
        return lit;
    }

    // The synchronous notification makes the editor's change handler run before this returns, so
    // checks can follow at once.
    void choose (int itemId) { editor.presetBox.setSelectedId (itemId, juce::sendNotificationSync); }

    // The raw value a parameter ends up with when `value` is written to it.
    float snapped (const char* id, float value)
    {
        // Converting to 0..1 and back applies whatever rounding or clamping the parameter does,
        // giving the value it really stores for a preset value.
        auto& parameter = testutils::param (processor, id);
        return parameter.convertFrom0to1 (parameter.convertTo0to1 (value));
    }
};

TEST_F (EditorPresetsAndModes, StartsOnLeadWithItsPresetsListedAndNoneChosen)
{
    // Lead is index 2 of the five categories.
    EXPECT_EQ (litCategory(), 2);
    ASSERT_EQ (editor.presetBox.getNumItems(), 8);
    // Item ids run 1 to 8 for positions 0 to 7. Later tests rely on this when they call choose(k +
    // 1) for the k-th preset of the shown bank.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (editor.presetBox.getItemId (k), k + 1);
    EXPECT_EQ (listedNames(), bankNames (2));
    EXPECT_EQ (listedNames()[0], "Trance Lead");
    EXPECT_EQ (listedNames()[7], "Cutting Edge Lead");

    EXPECT_EQ (editor.presetBox.getSelectedItemIndex(), -1);
    EXPECT_EQ (editor.presetBox.getTextWhenNothingSelected(), "Select preset...");
    EXPECT_TRUE (editor.presetBox.getText().isEmpty());

    EXPECT_EQ (litMode(), 0);
    // 33 ms gives about 30 ticks a second.
    EXPECT_EQ (editor.getTickIntervalMs(), 33);
}

TEST_F (EditorPresetsAndModes, ButtonTextsAndRadioGroups)
{
    const char* categories[] = { "BASS", "PAD", "LEAD", "PLUCK", "FX" };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (editor.categoryButtons[i].getButtonText(), categories[i]);
        // Categories use group 1002 and modes use group 1001, so lighting one row never unlights
        // the other.
        EXPECT_EQ (editor.categoryButtons[i].getRadioGroupId(), 1002);
        EXPECT_TRUE (editor.categoryButtons[i].getClickingTogglesState());
    }
    const char* modes[] = { "CLASSIC", "MASSIVE", "SWARM" };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (editor.modeButtons[i].getButtonText(), modes[i]);
        EXPECT_EQ (editor.modeButtons[i].getRadioGroupId(), 1001);
        EXPECT_TRUE (editor.modeButtons[i].getClickingTogglesState());
    }
}

TEST_F (EditorPresetsAndModes, CategoryChangeRebuildsTheListAndLoadsNothing)
{
    // Id 3 is the third Lead preset. Choosing it gives a name to clear and a state that no
    // category change may alter.
    choose (3);
    ASSERT_EQ (editor.presetBox.getText(), "Screech Lead");
    const auto before = testutils::saveState (processor);

    // Category 4 appears twice, to check that clicking the already-lit category still clears the
    // selection. The run ends back on Lead.
    for (int category : { 0, 1, 3, 4, 4, 2 })
    {
        // Calls the handler without a real click, so the lit state checked next must be set by the
        // handler itself.
        editor.categoryButtons[(size_t) category].onClick();
        EXPECT_EQ (litCategory(), category);
        EXPECT_EQ (listedNames(), bankNames (category)) << "category " << category;
        EXPECT_EQ (editor.presetBox.getSelectedItemIndex(), -1) << "category " << category;
        EXPECT_TRUE (editor.presetBox.getText().isEmpty());
    }
    EXPECT_EQ (testutils::saveState (processor), before) << "a category change changed a parameter";
}

TEST_F (EditorPresetsAndModes, ChoosingAPresetWritesAllItsValuesAndLightsItsModeAtOnce)
{
    const auto indices = getPresetIndicesForCategory (2);
    ASSERT_EQ (indices.size(), 8u);

    for (int k = 0; k < 8; ++k)
    {
        const auto& preset = getFactoryPresets()[(size_t) indices[(size_t) k]];
        choose (k + 1);

        EXPECT_EQ (editor.presetBox.getText(), preset.name);
        // Every factory preset is expected to carry 25 parameter values.
        ASSERT_EQ (preset.values.size(), 25u);
        for (const auto& [id, value] : preset.values)
            EXPECT_FLOAT_EQ (testutils::getRaw (processor, id), snapped (id, value)) << preset.name << " " << id;

        // Lit at once, before any timer tick.
        EXPECT_EQ (litMode(), (int) testutils::getRaw (processor, ParamIDs::mode)) << preset.name;
    }
}

TEST_F (EditorPresetsAndModes, ChoosingAPresetFromAnotherCategoryUsesTheBankIndex)
{
    editor.categoryButtons[4].onClick();
    choose (4); // the fourth FX preset, bank index 35
    EXPECT_EQ (editor.presetBox.getText(), "Noise Wash");
    // Values from Noise Wash. Mode 2 lights the third mode button, SWARM.
    EXPECT_FLOAT_EQ (testutils::getRaw (processor, ParamIDs::voices), 24.0f);
    EXPECT_FLOAT_EQ (testutils::getRaw (processor, ParamIDs::detune), 100.0f);
    EXPECT_EQ (litMode(), 2);

    // Turning a knob afterwards keeps the name shown.
    editor.detuneKnob.slider.setValue (40.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (testutils::getRaw (processor, ParamIDs::detune), 40.0f);
    // The slider writes straight through to the parameter, and the box keeps the preset's name
    // rather than clearing it.
    EXPECT_EQ (editor.presetBox.getText(), "Noise Wash");
}

TEST_F (EditorPresetsAndModes, InvalidSelectionsDoNothing)
{
    const auto before = testutils::saveState (processor);

    choose (99);                                                        // no such item
    editor.presetBox.setSelectedItemIndex (-1, juce::sendNotificationSync); // nothing selected
    editor.presetBox.addItem ("Not in the bank", 9);                     // beyond the listed presets
    choose (9);

    // Id 99 matches no item, index -1 selects nothing, and item 9 lies beyond the bank's eight
    // presets, so no parameter may change.
    EXPECT_EQ (testutils::saveState (processor), before);
}

TEST_F (EditorPresetsAndModes, ModeButtonsWriteTheModeAndLightAtOnce)
{
    // Repeats mode 1, so clicking an already-lit mode must still write and keep it lit.
    for (int mode : { 2, 1, 1, 0 })
    {
        editor.modeButtons[(size_t) mode].onClick();
        EXPECT_FLOAT_EQ (testutils::getRaw (processor, ParamIDs::mode), (float) mode);
        EXPECT_EQ (litMode(), mode);
    }
}

TEST_F (EditorPresetsAndModes, ModeChangedElsewhereShowsAtTheNextTick)
{
    // Writes the parameter behind the editor's back; nothing notifies the buttons.
    testutils::setRaw (processor, ParamIDs::mode, 2.0f);
    EXPECT_EQ (litMode(), 0) << "the buttons follow the parameter by polling, not by listening";
    editor.tick();
    EXPECT_EQ (litMode(), 2);

    testutils::setRaw (processor, ParamIDs::mode, 1.0f);
    editor.tick();
    EXPECT_EQ (litMode(), 1);

    // In a window the ticks come with its frames; the first frame ticks.
    testutils::setRaw (processor, ParamIDs::mode, 0.0f);
    // Putting the editor on a peer does not tick it by itself, so the buttons still show the old
    // mode 1.
    editortest::FakeWindow window (editor);
    EXPECT_EQ (litMode(), 1);
    // Calls the peer's frame listeners, as a real display would on each frame; the editor ticks
    // from that.
    window.peer().deliverFrame();
    EXPECT_EQ (litMode(), 0);
}

TEST_F (EditorPresetsAndModes, ANewEditorStartsAgainOnLeadAndShowsTheCurrentMode)
{
    editor.categoryButtons[0].onClick();
    choose (3); // Reese Growler: Swarm

    // Category and selection are not restored, so a new editor starts on Lead with nothing chosen.
    // Its mode buttons, though, already match the processor's mode at construction.
    LumivoxAudioProcessorEditor second (processor);
    EXPECT_EQ (litIndex (second.categoryButtons), 2);
    EXPECT_EQ (second.presetBox.getSelectedItemIndex(), -1);
    EXPECT_EQ (litIndex (second.modeButtons), 2);
}
} // namespace
