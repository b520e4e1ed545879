#include "editor/CachedPicture.h"

#include <cmath>

void CachedPicture::clear()
{
    image = {};
    paintedArea = {};
    paintedScale = 0.0f;
}

bool CachedPicture::makeImage (juce::Rectangle<int> area, float scale)
{
    clear();

    const int width = (int) std::ceil ((float) area.getWidth() * scale);
    const int height = (int) std::ceil ((float) area.getHeight() * scale);
    if (area.isEmpty() || ! (scale > 0.0f) || width <= 0 || height <= 0)
        return false;

    // Without an alpha channel: the picture is opaque, and copying such an image is a plain
    // copy of each pixel rather than a blend.
    image = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    paintedArea = area;
    paintedScale = scale;
    return true;
}

void CachedPicture::copyInto (juce::Graphics& g) const
{
    // Whatever colour the caller left set must not fade the copy.
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / paintedScale)
                                       .translated ((float) paintedArea.getX(), (float) paintedArea.getY()));
}
