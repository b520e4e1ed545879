/*
 * Builds the synthesizer's editor and wires it to the processor. The constructor creates, styles
 * and shows every child, binds each knob and box to its parameter through an attachment, and ends
 * with setSize, whose resized call cuts the window into header, preview, mode row and six section
 * rectangles and stores them in sections for paint to frame and title. Category buttons relist the
 * preset box through selectCategory, and a chosen entry is applied by presetChosen. The mode
 * buttons write the mode parameter themselves; syncModeButtons mirrors it back onto them and does
 * nothing while the index it last showed is unchanged.
 */
#include "editor/PluginEditor.h"

#include "editor/DisplayFrameRate.h"
#include "editor/Palette.h"
#include "editor/StyleLabel.h"
#include "editor/TypedValue.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <iterator>

namespace
{
// Two distinct radio groups, so lighting a mode button never unlatches a category button or the
// reverse; the ids only need to differ from each other and from zero, which means no group.
constexpr int categoryRadioGroup = 1002;
constexpr int modeRadioGroup = 1001;

void addItems (juce::ComboBox& box, std::initializer_list<const char*> texts)
{
    // Item ids run 1, 2, 3 in the order given, because a combo box reserves id 0 for having
    // nothing selected.
    for (auto* text : texts)
        box.addItem (text, box.getNumItems() + 1);
}

// Lays out n controls side by side in a section: a caption strip on top, equal cells, the
// last cell taking what the integer division leaves over.
void layOutRow (juce::Rectangle<int> section, std::initializer_list<juce::Component*> controls)
{
    auto inner = section.reduced (10);
    // The 18 px strip skipped here is where paint draws the section title.
    inner.removeFromTop (18);
    const int n = (int) controls.size();
    // For the unison row on this fixed window, the section is 892 wide, so inner is 872 and cellW
    // is 872 / 7 = 124; six cells take 744 and the last gets 128.
    const int cellW = inner.getWidth() / n;
    int k = 0;

    for (auto* control : controls)
    {
        // ++k < n holds for every control but the last, so the last cell is whatever remains of
        // inner.
        const auto cell = (++k < n) ? inner.removeFromLeft (cellW) : inner;
        control->setBounds (cell.reduced (6));
    }
}
} // namespace

LumivoxAudioProcessorEditor::LumivoxAudioProcessorEditor (LumivoxAudioProcessor& p)
    : AudioProcessorEditor (p), audioProcessor (p), preview (p)
{
    namespace id = ParamIDs;

    // A host opens the editor's window after making the editor.
    giveDesktopDisplaysAFrameRate();

    // Set before any child is added, so every child added afterwards draws with this look and feel
    // unless given its own.
    setLookAndFeel (&lookAndFeel);

    styleLabel (titleLabel, "LUMIVOX", Palette::textBright, 22.0f, 0.14f);
    addAndMakeVisible (titleLabel);
    styleLabel (subtitleLabel, "THE NEXT GENERATION OF SUPERSAW", Palette::textDim, 10.0f, 0.18f);
    addAndMakeVisible (subtitleLabel);

    for (int i = 0; i < (int) categoryButtons.size(); ++i)
    {
        auto& button = categoryButtons[(size_t) i];
        button.setClickingTogglesState (true);
        button.setRadioGroupId (categoryRadioGroup, juce::dontSendNotification);
        // i is captured by value, so each button selects its own category; onClick fires after the
        // click has toggled the button on.
        button.onClick = [this, i] { selectCategory (i); };
        addAndMakeVisible (button);
    }

    presetBox.setTextWhenNothingSelected ("Select preset...");
    presetBox.onChange = [this] { presetChosen(); };
    addAndMakeVisible (presetBox);

    // currentCategory starts at 2, so the LEAD button is lit and the LEAD presets are listed
    // before anything can be picked.
    selectCategory (currentCategory);

    addAndMakeVisible (preview);

    styleLabel (algorithmLabel, "Algorithm", Palette::textDim, 10.0f, 0.14f);
    addAndMakeVisible (algorithmLabel);

    for (auto& button : modeButtons)
    {
        button.setClickingTogglesState (true);
        button.setRadioGroupId (modeRadioGroup, juce::dontSendNotification);
        addAndMakeVisible (button);
    }
    for (int i = 0; i < (int) modeButtons.size(); ++i)
        modeButtons[(size_t) i].onClick = [this, i] { setMode (i); };

    // lastModeIndex starts at -1, so this first call always lights exactly one mode button.
    syncModeButtons();

    // Every knob and box is shown, given its unit and bound to its parameter the same way. A
    // knob reads typed text itself, after attaching: the attachment's reader takes any text
    // that is not a plain number for zero.
    auto knob = [this] (LabelledKnob& k, const char* suffix, const char* parameterId)
    {
        addAndMakeVisible (k);
        // The suffix is also the unit the typed-value reader accepts, trimmed at parse time: " Hz"
        // becomes "Hz", so typing "2k" on the cutoff knob gives 2000.
        k.slider.setTextValueSuffix (suffix);
        auto attachment = attach (k, parameterId);
        readTypedValuesInOwnUnit (k.slider);
        return attachment;
    };
    auto box = [this] (LabelledCombo& b, std::initializer_list<const char*> items, const char* parameterId)
    {
        addAndMakeVisible (b);
        // Items go in before attaching, so the attachment's first selection of the parameter's
        // current choice finds an item to select.
        addItems (b.comboBox, items);
        return attach (b, parameterId);
    };

    // UNISON
    voicesAttachment = knob (voicesKnob, " v", id::voices);
    detuneAttachment = knob (detuneKnob, " %", id::detune);
    curveAttachment = knob (curveKnob, " %", id::detuneCurve);
    phaseAttachment = knob (phaseKnob, " %", id::phase);
    mixAttachment = knob (mixKnob, " %", id::mix);
    widthAttachment = knob (widthKnob, " %", id::width);
    driftAttachment = knob (driftKnob, " %", id::drift);
    // Whole numbers on these seven. The attachment formats the value with the parameter's own
    // two decimals, which would override any number of decimals set on the slider.
    for (auto* k : { &voicesKnob, &detuneKnob, &curveKnob, &phaseKnob, &mixKnob, &widthKnob, &driftKnob })
    {
        k->slider.textFromValueFunction = nullptr;
        // With the attachment's formatter cleared, the slider formats by itself with its suffix
        // and these zero decimals, e.g. "50 %".
        k->slider.setNumDecimalPlacesToDisplay (0);
        // Refreshes the shown text now; otherwise the old two-decimal text would stay until the
        // value next changes.
        k->slider.updateText();
    }

    // OSCILLATOR
    shapeAttachment = knob (shapeKnob, " %", id::oscShape);
    subAttachment = knob (subKnob, " %", id::subLevel);

    // FILTER
    filterTypeAttachment = box (filterTypeBox, { "Lowpass", "Bandpass", "Highpass" }, id::filterType);
    cutoffAttachment = knob (cutoffKnob, " Hz", id::filterCutoff);
    keyTrackAttachment = knob (keyTrackKnob, " %", id::filterKeytrack);
    resonanceAttachment = knob (resonanceKnob, " %", id::filterResonance);
    envAttachment = knob (envKnob, " %", id::filterEnvAmount);

    // AMP ENVELOPE
    attackAttachment = knob (attackKnob, " s", id::ampAttack);
    decayAttachment = knob (decayKnob, " s", id::ampDecay);
    sustainAttachment = knob (sustainKnob, " %", id::ampSustain);
    releaseAttachment = knob (releaseKnob, " s", id::ampRelease);

    // LFO
    lfoRateAttachment = knob (lfoRateKnob, " Hz", id::lfoRate);
    lfoDepthAttachment = knob (lfoDepthKnob, " %", id::lfoDepth);
    lfoWaveformAttachment = box (lfoWaveformBox, { "Sine", "Triangle", "Square", "Sample & Hold" }, id::lfoWaveform);
    lfoDestinationAttachment = box (lfoDestinationBox, { "Pitch", "Filter", "Pan", "Amp" }, id::lfoDestination);

    // MASTER
    tiltAttachment = knob (tiltKnob, " %", id::tilt);
    // Style and colours are set before attaching, so the output slider is a horizontal teal bar
    // from the first time it shows its value.
    outputKnob.slider.setSliderStyle (juce::Slider::LinearHorizontal);
    outputKnob.slider.setColour (juce::Slider::trackColourId, Palette::accentTeal);
    outputKnob.slider.setColour (juce::Slider::backgroundColourId, Palette::track);
    outputAttachment = knob (outputKnob, " dB", id::outputGain);

    styleLabel (brandLabel, "ORVANE", Palette::textDim, 10.0f, 0.28f);
    addAndMakeVisible (brandLabel);

    // Titles are in the same order as sectionBounds in resized; changing one order without the
    // other puts titles on the wrong panels.
    for (auto* title : { "UNISON", "OSCILLATOR", "FILTER", "AMP ENVELOPE", "LFO", "MASTER" })
        sections.push_back ({ {}, title });

    // The background fills every pixel, so nothing behind the editor needs painting.
    setOpaque (true);
    setResizable (false, false);
    // setSize runs resized, which fills sections, so it has to come after sections and every child
    // exist.
    setSize (editorWidth, editorHeight);
}

LumivoxAudioProcessorEditor::~LumivoxAudioProcessorEditor()
{
    // The Component base outlives the lookAndFeel member, so it must stop referring to it before
    // that member is destroyed.
    setLookAndFeel (nullptr);
}

std::unique_ptr<LumivoxAudioProcessorEditor::SliderAttachment>
    LumivoxAudioProcessorEditor::attach (LabelledKnob& knob, const char* parameterId)
{
    // The attachment keeps slider and parameter in step both ways and sets the slider's range from
    // the parameter.
    return std::make_unique<SliderAttachment> (audioProcessor.valueTreeState, parameterId, knob.slider);
}

std::unique_ptr<LumivoxAudioProcessorEditor::ComboBoxAttachment>
    LumivoxAudioProcessorEditor::attach (LabelledCombo& box, const char* parameterId)
{
    return std::make_unique<ComboBoxAttachment> (audioProcessor.valueTreeState, parameterId, box.comboBox);
}

void LumivoxAudioProcessorEditor::tick()
{
    // Only re-syncs the mode buttons; the early return in syncModeButtons makes repeated calls
    // cheap while the mode stays the same.
    syncModeButtons();
}

void LumivoxAudioProcessorEditor::selectCategory (int category)
{
    currentCategory = category;

    for (int i = 0; i < (int) categoryButtons.size(); ++i)
        categoryButtons[(size_t) i].setToggleState (i == category, juce::dontSendNotification);

    // Maps list position to bank index: if this category holds bank presets 4, 9 and 12, item id 2
    // (position 1) shows and later applies preset 9.
    visiblePresets = getPresetIndicesForCategory (category);

    const auto& bank = getFactoryPresets();
    // Cleared silently, so emptying the list does not run presetChosen.
    presetBox.clear (juce::dontSendNotification);
    for (size_t k = 0; k < visiblePresets.size(); ++k)
        presetBox.addItem (bank[(size_t) visiblePresets[k]].name, (int) k + 1);

    // A category change only lists; nothing is loaded until a preset is chosen.
    presetBox.setSelectedItemIndex (-1, juce::dontSendNotification);
}

void LumivoxAudioProcessorEditor::presetChosen()
{
    const int k = presetBox.getSelectedItemIndex();
    // A negative index means nothing is selected; an index past the list is also ignored.
    if (k < 0 || k >= (int) visiblePresets.size())
        return;

    // Writes the preset's values into the parameters; the attachments then move the knobs and
    // boxes.
    applyFactoryPreset (audioProcessor, visiblePresets[(size_t) k]);
    // Show the preset's mode now rather than at the next tick.
    syncModeButtons();
}

void LumivoxAudioProcessorEditor::setMode (int modeIndex)
{
    if (auto* mode = audioProcessor.valueTreeState.getParameter (ParamIDs::mode))
        mode->setValueNotifyingHost (mode->convertTo0to1 ((float) modeIndex));

    // The clicked button has already lit itself through its radio group; this brings lastModeIndex
    // up to date.
    syncModeButtons();
}

void LumivoxAudioProcessorEditor::syncModeButtons()
{
    const auto* mode = dynamic_cast<juce::AudioParameterChoice*> (audioProcessor.valueTreeState.getParameter (ParamIDs::mode));
    // If mode is missing or is not a choice parameter, index 0 is used and CLASSIC is lit.
    const int index = mode != nullptr ? mode->getIndex() : 0;

    // Skips setting toggle states when the mode has not changed since the last call.
    if (index == lastModeIndex)
        return;

    lastModeIndex = index;
    for (int j = 0; j < (int) modeButtons.size(); ++j)
        modeButtons[(size_t) j].setToggleState (j == index, juce::dontSendNotification);
}

void LumivoxAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto height = (float) getHeight();
    // A vertical gradient from window colour at the top to panel colour at the bottom.
    g.setGradientFill (juce::ColourGradient (Palette::bgWindow, 0.0f, 0.0f, Palette::bgPanel, 0.0f, height, false));
    g.fillAll();

    const auto outer = getLocalBounds().toFloat().reduced (10.0f);
    g.setColour (Palette::bgRaised);
    g.fillRoundedRectangle (outer, 20.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (outer, 20.0f, 1.0f);

    // A faint highlight along the top edge of the panel.
    g.setColour (Palette::white.withAlpha ((juce::uint8) 0x0f));
    // Inset 22 px from each end so the line stays clear of the panel's 20 px corner radius.
    g.drawLine (outer.getX() + 22.0f, outer.getY() + 1.0f, outer.getRight() - 22.0f, outer.getY() + 1.0f, 1.0f);

    juce::Font titleFont (10.5f, juce::Font::bold);
    titleFont.setExtraKerningFactor (0.16f);

    for (const auto& section : sections)
    {
        // Sections keep empty bounds until resized has assigned them; those are not drawn.
        if (section.bounds.getWidth() <= 0 || section.bounds.getHeight() <= 0)
            continue;

        const auto r = section.bounds.toFloat();
        g.setColour (Palette::controlFill);
        g.fillRoundedRectangle (r, 10.0f);
        g.setColour (Palette::outline);
        // Inset by half a pixel so the 1 px outline lies inside the filled shape rather than
        // straddling its edge.
        g.drawRoundedRectangle (r.reduced (0.5f), 10.0f, 1.0f);

        g.setColour (Palette::textDim);
        g.setFont (titleFont);
        const auto& b = section.bounds;
        // The title box starts 10 px in and 4 px down, is at most 16 px tall and is clamped to
        // zero size in a tiny section, so it sits in the 18 px caption strip layOutRow leaves
        // free.
        g.drawText (section.title,
                    juce::Rectangle<int> (b.getX() + 10, b.getY() + 4, std::max (0, b.getWidth() - 20),
                                          std::min (std::max (0, b.getHeight() - 8), 16)),
                    juce::Justification::centredLeft, true);
    }
}

void LumivoxAudioProcessorEditor::resized()
{
    // On the fixed 940 x 880 window this leaves 892 x 832.
    auto area = getLocalBounds().reduced (24);

    auto header = area.removeFromTop (60);
    // Leaves 320 px on the right for the category row and preset box, so the title block is 572
    // wide.
    auto titleBlock = header.removeFromLeft (header.getWidth() - 320);
    titleLabel.setBounds (titleBlock.removeFromTop (26));
    subtitleLabel.setBounds (titleBlock);

    auto catRow = header.removeFromTop (22);
    // 320 / 5 = 64 px per category button; the last also takes any remainder.
    const int catW = catRow.getWidth() / (int) categoryButtons.size();
    for (size_t i = 0; i < categoryButtons.size(); ++i)
    {
        const auto cell = (i + 1 < categoryButtons.size()) ? catRow.removeFromLeft (catW) : catRow;
        categoryButtons[i].setBounds (cell.reduced (2, 0));
    }
    header.removeFromTop (4);
    presetBox.setBounds (header.removeFromTop (26));

    area.removeFromTop (14);
    preview.setBounds (area.removeFromTop (100));
    // The preview repaints 30 times a second; it paints what shows through its rounded corners
    // itself, from a picture it keeps, so that nothing of the editor is painted with it.
    preview.setBackdrop ([this, origin = preview.getPosition()] (juce::Graphics& g)
    {
        // Shifting by minus the preview's position paints the editor as it lies under the preview:
        // with the preview at (24, 98), editor pixel (24, 98) lands at the preview's (0, 0).
        g.setOrigin (-origin);
        paint (g);
    });

    area.removeFromTop (10);
    auto modeRow = area.removeFromTop (46);
    algorithmLabel.setBounds (modeRow.removeFromTop (16));
    // Three 150 px buttons with 10 px gaps are 470 wide; centred in 892 they start at 24 + 211 =
    // 235, and 2 px down in the 30 px left under the label.
    const int modeX = modeRow.getX() + (modeRow.getWidth() - 470) / 2;
    const int modeY = modeRow.getY() + (modeRow.getHeight() - 26) / 2;
    for (size_t i = 0; i < modeButtons.size(); ++i)
        modeButtons[i].setBounds (modeX + (int) i * 160, modeY, 150, 26);

    area.removeFromTop (12);
    const auto unison = area.removeFromTop (130);

    area.removeFromTop (12);
    auto row2 = area.removeFromTop (140);
    // 28 % of 892 gives the oscillator 249 px; the filter gets 892 - 249 - 12 = 631.
    const auto oscillator = row2.removeFromLeft ((int) (row2.getWidth() * 0.28));
    row2.removeFromLeft (12);
    const auto filter = row2;

    area.removeFromTop (12);
    area.removeFromBottom (8);
    // Brand and master are cut from the bottom so the envelope and LFO row takes whatever height
    // is left between; on this window that is 142 px.
    brandLabel.setBounds (area.removeFromBottom (24));
    area.removeFromBottom (10);
    const auto master = area.removeFromBottom (100);
    area.removeFromBottom (12);
    auto row3 = area;

    // 45 % of 892 gives the envelope 401 px; the LFO gets 892 - 401 - 12 = 479.
    const auto envelope = row3.removeFromLeft ((int) (row3.getWidth() * 0.45));
    row3.removeFromLeft (12);
    const auto lfo = row3;

    const juce::Rectangle<int> sectionBounds[] = { unison, oscillator, filter, envelope, lfo, master };
    // Stops at the shorter of the two lists, so each stored rectangle goes to the title at the
    // same position.
    for (size_t i = 0; i < sections.size() && i < std::size (sectionBounds); ++i)
        sections[i].bounds = sectionBounds[i];

    layOutRow (unison, { &voicesKnob, &detuneKnob, &curveKnob, &phaseKnob, &mixKnob, &widthKnob, &driftKnob });
    layOutRow (oscillator, { &shapeKnob, &subKnob });
    layOutRow (filter, { &filterTypeBox, &cutoffKnob, &keyTrackKnob, &resonanceKnob, &envKnob });
    layOutRow (envelope, { &attackKnob, &decayKnob, &sustainKnob, &releaseKnob });
    layOutRow (lfo, { &lfoRateKnob, &lfoDepthKnob, &lfoWaveformBox, &lfoDestinationBox });

    auto masterInner = master.reduced (10);
    masterInner.removeFromTop (18);
    // Master is laid out by hand: a 110 px tilt knob, a 12 px gap, and the output bar taking the
    // remaining 750 px.
    tiltKnob.setBounds (masterInner.removeFromLeft (110).reduced (2));
    masterInner.removeFromLeft (12);
    outputKnob.setBounds (masterInner.reduced (2));
}
