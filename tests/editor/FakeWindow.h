#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace editortest
{
// A window of the framework's own kind without a display: components in it have a peer, which
// here counts the repaints asked of it, can be marked minimised, and calls its frame listeners
// when the test says so (a real window does so on every frame of the display).
class FakePeer : public juce::ComponentPeer
{
public:
    FakePeer (juce::Component& c, int windowStyle) : juce::ComponentPeer (c, windowStyle) {}

    void deliverFrame() { vBlankListeners.call ([] (auto& listener) { listener.onVBlank(); }); }

    int repaintsAsked = 0;
    bool minimised = false;

    void repaint (const juce::Rectangle<int>&) override { ++repaintsAsked; }
    bool isMinimised() const override { return minimised; }
    void setMinimised (bool shouldBe) override { minimised = shouldBe; }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& b, bool) override { bounds = b; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }

private:
    juce::Rectangle<int> bounds;
};

// A top-level component on a FakePeer, shown, with `content` filling it.
class FakeWindow : public juce::Component
{
public:
    explicit FakeWindow (juce::Component& content)
    {
        setSize (content.getWidth(), content.getHeight());
        addAndMakeVisible (content);
        content.setTopLeftPosition (0, 0);
        setVisible (true);
        addToDesktop (0);
    }

    ~FakeWindow() override { removeFromDesktop(); }

    FakePeer& peer() { return *static_cast<FakePeer*> (getPeer()); }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new FakePeer (*this, styleFlags); }
};
} // namespace editortest
