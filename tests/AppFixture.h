// An application object for one test: the executable's path points into a temporary folder
// (so the settings file lives there), and every message box is recorded and answered from
// a script instead of being shown.
#pragma once

#include "TempDir.h"
#include "vcl/Forms.h"
#include "win/winuser.h"

#include <QString>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct RecordedBox
{
    QString text;
    QString caption;
    UINT flags;

    bool operator==(const RecordedBox &) const = default;
};
void PrintTo(const RecordedBox &box, std::ostream *os);

// The boxes the program shows: a question, a message, a warning, and the default error report.
RecordedBox Question(const QString &text, UINT icon = MB_ICONQUESTION);
RecordedBox Info(const QString &text);
RecordedBox Warning(const QString &text);
RecordedBox ErrorReport(const QString &text);

class AppFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file's path and content ("" when there is none).
    std::string IniPath() const { return exeFolder.File("mokeran.ini"); }
    std::string IniText() const { return exeFolder.Read("mokeran.ini"); }

    TempDir exeFolder;
    std::unique_ptr<TApplication> application;
    std::vector<RecordedBox> boxes;
    std::deque<int> answers;                        // for Yes/No boxes, in order
    std::function<void(const RecordedBox &)> onBox; // runs while a box is "shown"
};
