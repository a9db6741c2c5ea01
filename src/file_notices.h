// What the file layer tells beyond an operation's success or failure (a file kept under
// another name, a file of ours left behind), in the user's words, and the one warning box
// that shows such lines.
#pragma once

#include "os/own_files.h"

#include <QStringList>
#include <vector>

// A line for each notice.
QStringList NoticeLines(const std::vector<files::Notice> &notices);

// The notices given since the last call, a line each.
QStringList TakeFileNotices();

// One warning box of `lines`.
void ShowWarning(const QStringList &lines);

// Shows the notices given since the last call in one warning, if there are any.
void ReportFileNotices();
