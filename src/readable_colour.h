// Colours of text that stay readable on whatever ground the desktop's palette gives: the
// contrast ratio of two colours as the Web's accessibility guidelines (WCAG 2) define it, and
// a shade of a text's own hue that reaches a ratio.
#pragma once

#include <QColor>

// From 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);

// `wanted` where it stands out from `background` by `least` at least; else the shade of its hue
// nearest to it that does (lighter on a dark ground, darker on a light one), or white or black
// where none does.
QColor ShadeReadableOn(const QColor &wanted, const QColor &background, double least);
