// Stand-in for the form library's message dialog: a modal Qt message box with Japanese
// button texts, the text shown as plain text, Yes or OK the default.
#pragma once

#include "win/types.h"

#include <QString>

class QWidget;

// Shows the box modally over `owner` (none: over no window) and returns the button pressed:
// IDOK, IDYES or IDNO, as `flags` (MB_OK or MB_YESNO, and an icon) ask for.
int MessageDialog(QWidget *owner, const QString &text, const QString &caption, UINT flags);

// What the box shows of `text`: all of it, or, past a few thousand characters (a huge value in a
// report), its start and end around "…", so that laying it out stays quick.
QString ShownMessageText(const QString &text);
