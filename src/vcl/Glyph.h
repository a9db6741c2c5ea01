// The glyph strip of the form library's bitmap buttons, as plain functions on images: a strip
// of NumGlyphs frames side by side (up, disabled, clicked, down), the transparent colour
// being the strip's bottom-left pixel.
#pragma once

#include <QImage>

enum class TButtonState
{
    Up = 0,
    Disabled = 1,
    Down = 2,
    Exclusive = 3
};

// The frame for `state`, with the transparent colour made transparent. A state without a
// frame of its own in the strip takes the first frame.
QImage GlyphFrame(const QImage &strip, int numGlyphs, TButtonState state);
