#pragma once

#include <juce_graphics/juce_graphics.h>

// An opaque picture of one area of a component, painted once into an image at the screen's
// pixel scale and copied from there on every later paint, until it is cleared or wanted for
// another area or scale. The image has no alpha channel: whatever the picture leaves
// unpainted shows black, so the painting must cover its whole area.
class CachedPicture
{
public:
    // Draws the picture of `area` (in the component's coordinates) into `g`, calling
    // `paintPicture` with a Graphics in the same coordinates first if there is none yet.
    template <typename PaintFunction>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, PaintFunction&& paintPicture)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (image.isNull() || area != paintedArea || scale != paintedScale)
        {
            if (! makeImage (area, scale))
                return;

            juce::Graphics imageGraphics (image);
            imageGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                                            .scaled (scale));
            paintPicture (imageGraphics);
        }

        copyInto (g);
    }

    // Drops the picture; the next draw paints it again.
    void clear();

private:
    bool makeImage (juce::Rectangle<int> area, float scale);
    void copyInto (juce::Graphics& g) const;

    juce::Image image;
    juce::Rectangle<int> paintedArea;
    float paintedScale = 0.0f;
};
