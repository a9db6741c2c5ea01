/*
 * Measures contrast from the relative luminance of sRGB colours, as WCAG does, and shifts a
 * colour's lightness in small steps, keeping hue and saturation, until it stands out enough from
 * its background.
 */
#include "readable_colour.h"

#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Ranges from 1 for equal luminances to 1.05 / 0.05 = 21 for black and white, whichever comes
    // first.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ShadeReadableOn(const QColor &wanted, const QColor &background, double least)
{
    if (ContrastRatio(wanted, background) >= least)
        return wanted;
    // Away from the ground's side: towards white on a dark ground, black on a light one.
    const bool darkGround =
        ContrastRatio(background, Qt::white) > ContrastRatio(background, Qt::black);
    const QColor hsl = wanted.toHsl();
    constexpr int kSteps = 100;
    for (int step = 1; step <= kSteps; ++step) {
        const double from = hsl.lightnessF();
        // From 0.4, step 50 gives 0.7 on a dark ground and 0.2 on a light one.
        const double lightness = from + (darkGround ? 1.0 - from : -from) * step / kSteps;
        const QColor shade = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness);
        if (ContrastRatio(shade, background) >= least)
            return shade.toRgb();
    }
    // Reached when no shade gives `least`; the result may then fall short of it.
    return darkGround ? QColor(Qt::white) : QColor(Qt::black);
}
