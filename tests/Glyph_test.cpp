#include "vcl/Glyph.h"

#include <gtest/gtest.h>

namespace {

// A 2-frame strip of 3x2 pixels each: frame 0 red on white, frame 1 blue on white.
QImage Strip()
{
    QImage strip(6, 2, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(1, 0, qRgb(255, 0, 0));
    strip.setPixel(4, 0, qRgb(0, 0, 255));
    return strip;
}

TEST(GlyphFrame, PicksTheFrameOfTheState)
{
    const QImage up = GlyphFrame(Strip(), 2, TButtonState::Up);
    const QImage disabled = GlyphFrame(Strip(), 2, TButtonState::Disabled);
    ASSERT_EQ(up.size(), QSize(3, 2));
    EXPECT_EQ(up.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(disabled.pixel(1, 0), qRgb(0, 0, 255));
    // A state without a frame of its own shows the first one.
    EXPECT_EQ(GlyphFrame(Strip(), 2, TButtonState::Down).pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(GlyphFrame(Strip(), 1, TButtonState::Disabled).size(), QSize(6, 2));
}

TEST(GlyphFrame, BottomLeftColourIsTransparent)
{
    QImage strip = Strip();
    strip.setPixel(0, 1, qRgb(0, 255, 0)); // the bottom-left pixel names the colour
    strip.setPixel(2, 0, qRgb(0, 255, 0));
    const QImage up = GlyphFrame(strip, 2, TButtonState::Up);
    EXPECT_EQ(qAlpha(up.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(up.pixel(0, 0)), 255); // white stays
    EXPECT_EQ(qAlpha(up.pixel(1, 0)), 255);
}

} // namespace
