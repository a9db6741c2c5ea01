/*
 * Checks how a click on a replay file fills the five value labels under its list, and what happens
 * when the file cannot be read. MakeReplay builds the file bytes from a few named fields, the test
 * writes them into sr2 or tmp, and only then starts the form, as the lists are read at the start.
 * ClickItem then selects a row, and Left or Right gathers the labels for comparison. Errors arrive
 * in boxes, which the fixture fills in place of real message boxes.
 */
#include "ListInput.h"
#include "MainFormFixture.h"
#include "ReplayFixture.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "win/winuser.h"

#include <QLabel>
#include <QTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Both lists on folders of their own, each holding the replays a test writes.
class ReplayPanels : public MainFormFixture
{
protected:
    // The five value labels: driver, car, time, mode, second line.
    static QStringList Texts(const TForm1::TDetailLabels &panel)
    {
        QStringList texts;
        // All() yields the labels in the order in which the expected lists are written, so whole
        // panels can be compared at once.
        for (const QLabel *value : panel.All())
            texts << value->text();
        return texts;
    }
    QStringList Left() const { return Texts(form->Sr2Values); }
    QStringList Right() const { return Texts(form->TmpValues); }
};

// One replay and the texts expected for it. The panels differ only in the spelling of some cars,
// so the right side needs just that one string.
struct PanelCase
{
    const char *name;
    ReplayBytes replay;
    QStringList left; // driver, car, time, mode, second line
    QString rightCar; // the right list's spelling of the car
};

// GoogleTest finds this overload by the argument's type and prints the case name where it would
// otherwise dump the object's bytes.
void PrintTo(const PanelCase &c, std::ostream *os)
{
    *os << c.name;
}

class PanelFill : public ReplayPanels, public testing::WithParamInterface<PanelCase>
{
};

TEST_P(PanelFill, ShowsTheHeaderUnderEachList)
{
    const PanelCase &c = GetParam();
    // Both lists get the same bytes, so any difference between the panels comes from the panels
    // themselves.
    sr2.Write("r.sr2", MakeReplay(c.replay));
    tmp.Write("r.sr2", MakeReplay(c.replay));
    StartOnFolders();
    form->show();

    ClickItem(form->FileListBox1, 0);
    EXPECT_EQ(Left(), c.left);
    ClickItem(form->FileListBox2, 0);
    // The right panel is expected to equal the left one but for index 1, the car.
    QStringList right = c.left;
    right[1] = c.rightCar;
    EXPECT_EQ(Right(), right);
    EXPECT_TRUE(boxes.empty());
}

// Times are milliseconds split into minutes, seconds and thousandths, padded with blanks: 65123 is
// 1 minute, 5 seconds, 123, and 754012 is 12 minutes, 34 seconds, 12. Division rounds toward zero,
// so -1500 gives 0, -1 and -500. The year counts from zero, hence 2 shows as " 3rd Year". Driver
// and course bytes are Shift-JIS, and markup in a driver name must appear literally.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelFill,
    testing::Values(
        PanelCase{"practice_car_11",
                  {.mode = 2,
                   .driver = "ABCDEFG",
                   .timeMs = 65123,
                   .car = 11,
                   .course = "0123456789ABCDEF"},
                  {"ABCDEFG", "205 Turbo 16", " 1' 5\"123", "PRACTICE", "0123456789ABCDEF"},
                  "205 TURBO 16"},
        PanelCase{"time_attack_japanese_course",
                  {.mode = 3,
                   .driver = "\x83\x65",
                   .timeMs = 754012,
                   .car = 3,
                   .course = "\x83\x65\x83\x58\x83\x67"},
                  {"テ", "IMPREZA WRC", "12'34\" 12", "TIME ATTACK", "テスト"},
                  "IMPREZA WRC"},
        PanelCase{"ten_year_third",
                  {.mode = 4, .timeMs = -1500, .car = 28, .year = 2, .length = 49},
                  {"DRV", "IMPREZA WRC(99)", " 0'-1\"-500", "10 YEAR CHAMPIONSHIP", " 3rd Year"},
                  "IMPREZA WRC(99)"},
        PanelCase{"markup_in_driver",
                  {.mode = 0, .driver = "<b>&x"},
                  {"<b>&x", "COROLLA WRC", " 1' 5\"123", "", ""},
                  "COROLLA WRC"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ReplayPanels, EveryPassRewritesTheCourseLines)
{
    sr2.Write("a.sr2", MakeReplay({.mode = 2, .course = "SAFARI"}));
    sr2.Write("b.sr2", MakeReplay({.mode = 1}));
    StartOnFolders();
    form->show();
    ClickItem(form->FileListBox1, 0);
    EXPECT_EQ(form->Label21->text(), QStringLiteral("SAFARI"));
    ClickItem(form->FileListBox1, 1);
    EXPECT_EQ(form->Label20->text(), QStringLiteral("CHAMPIONSHIP"));
    // Mode 1 has no second line, so the course left by the first replay must be cleared and not
    // just skipped.
    EXPECT_TRUE(form->Label21->text().isEmpty());
    EXPECT_EQ(Right(), QStringList(5, QString())); // the other panel is never touched
}

TEST_F(ReplayPanels, ShortOrVanishedReplayIsReportedAndThePanelKeepsTheLastOne)
{
    sr2.Write("a.sr2", MakeReplay({.driver = "FIRST"}));
    // Cut to 37 bytes, the file is too short to be accepted, and its driver name must not reach
    // the panel even though other fields could be read.
    sr2.Write("b.sr2", MakeReplay({.mode = 1, .driver = "SHORT", .length = 37}));
    sr2.Write("c.sr2", MakeReplay({}));
    StartOnFolders();
    form->show();
    ClickItem(form->FileListBox1, 0);
    const QStringList first = Left();
    // The first click switched export on; it is switched off by hand so that the next click has
    // something to prove.
    form->SetExportEnabled(false);

    ClickItem(form->FileListBox1, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("SR2 もけらん"));
    EXPECT_EQ(Left(), first);
    EXPECT_TRUE(form->btnExport->isEnabled()); // switched on before the read

    // The list is not read again, so row 2 still names the file and the click runs into its
    // absence.
    fs::remove(sr2.File("c.sr2"));
    ClickItem(form->FileListBox1, 2);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.contains(QString::fromStdString(sr2.File("c.sr2"))));
    EXPECT_EQ(Left(), first);
}

TEST_F(ReplayPanels, CtrlClickThatUnselectsReadsNothing)
{
    sr2.Write("a.sr2", MakeReplay({.driver = "FIRST"}));
    StartOnFolders();
    form->show();
    ClickItem(form->FileListBox1, 0);
    fs::remove(sr2.File("a.sr2")); // a read would now fail
    form->SetExportEnabled(false);

    // Ctrl with a click on the selected row takes the selection away again.
    ClickItem(form->FileListBox1, 0, Qt::ControlModifier);
    EXPECT_FALSE(form->FileListBox1->Selected(0));
    // The click switches the command on even when it leaves nothing selected; only the reading of
    // the file depends on the selection.
    EXPECT_TRUE(form->btnExport->isEnabled());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->Label4->text(), QStringLiteral("FIRST"));
}

} // namespace
