// The program's command line: --help and --version are answered without a display and without
// the window, Qt's own options are left to Qt, and any other option is refused.
#pragma once

#include <QStringList>
#include <cstdio>
#include <optional>

// The exit code when the command line was answered (0) or refused (2, with the usage on
// `errors`); nothing when the window is to start.
std::optional<int> AnswerCommandLine(const QStringList &arguments, std::FILE *output,
                                     std::FILE *errors);
