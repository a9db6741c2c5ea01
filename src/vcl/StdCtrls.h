// Small helpers for the plain Qt labels, panels and fonts of the forms: what the form
// library's designer settings (auto-sized labels, bevelled panels, fonts by character
// height) come to on Qt.
#pragma once

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <string>

// A label at (left, top) sized to its text, which is plain text, never markup.
QLabel *NewLabel(QWidget *parent, int left, int top, const QString &caption);

// Bytes of a file name or path as display text (UTF-8, broken sequences replaced).
QString DisplayText(const std::string &bytes);

// Sets a label's text and sizes the label to it.
void SetCaption(QLabel *label, const QString &caption);

enum class TPanelBevel
{
    Lowered,
    Framed
};

// A panel without caption: `Lowered` is a lowered outer bevel, `Framed` a lowered outer
// with a raised inner bevel.
QFrame *NewPanel(QWidget *parent, const QRect &bounds, TPanelBevel bevel);

// A font by family and character height in pixels, as the form data gives it.
QFont MakeFont(const QString &family, int pixelHeight, bool bold = false);

// The Japanese faces of the forms, mapped to IPA fonts where they are not installed.
void SubstituteMissingFonts();
