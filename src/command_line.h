// The program's command line: --help and --version are answered without a display and without
// the window, Qt's own options are left to Qt, and any other option is refused. One or two
// folders may follow: those the lists start on for this run.
#pragma once

#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The exit code when the command line was answered (0) or refused (2, with the usage on
// `errors`); nothing when the window is to start.
std::optional<int> AnswerCommandLine(const QStringList &arguments, std::FILE *output,
                                     std::FILE *errors);

// The folders named on a command line the window starts with, made absolute: the SR2 list's,
// then the holding list's.
std::vector<std::string> FoldersOnCommandLine(const QStringList &arguments);
