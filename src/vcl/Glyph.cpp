/*
 * Cuts one frame out of a strip and clears the pixels of its key colour.
 */
#include "vcl/Glyph.h"

QImage GlyphFrame(const QImage &strip, int numGlyphs, TButtonState state)
{
    if (strip.isNull() || numGlyphs < 1)
        return {};
    const int width = strip.width() / numGlyphs;
    const int index = int(state) < numGlyphs ? int(state) : 0;
    const QRgb transparent = strip.pixel(0, strip.height() - 1);

    // The conversion to 32 bits lets each scan line be read as QRgb values below.
    QImage frame =
        strip.copy(index * width, 0, width, strip.height()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Alpha is masked out, so only red, green and blue decide.
            if ((line[x] & RGB_MASK) == (transparent & RGB_MASK))
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return frame;
}
