#include "ListInput.h"
#include "MainFormFixture.h"
#include "Seams.h"
#include "os/files.h"
#include "os/typed_path.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "win/winuser.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Transfer : public MainFormFixture
{
protected:
    static void SelectAll(TFileListBox *list)
    {
        list->SetItemIndex(0);
        for (int i = 0; i < int(list->Items().size()); ++i)
            list->SetSelected(i, true);
    }
};

TEST_F(Transfer, NoCurrentItemDoesNothingAtAll)
{
    tmp.Write("a.sr2", "a");
    StartOnFolders();
    form->SetImportEnabled(true);
    tmp.Write("late.sr2", "x");

    form->btnImportClick(form->btnImport);
    EXPECT_TRUE(fs::exists(tmp.File("a.sr2")));
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("a.sr2")); // not re-read
    EXPECT_TRUE(form->btnImport->isEnabled());
}

TEST_F(Transfer, CurrentItemWithoutSelectionMovesNothingButRereads)
{
    tmp.Write("a.sr2", "a");
    StartOnFolders();
    form->FileListBox2->SetItemIndex(0);
    form->FileListBox2->SetSelected(0, false);
    form->SetImportEnabled(true);
    form->SetExportEnabled(true);
    tmp.Write("late.sr2", "x");

    form->mFileImport->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("a.sr2", "late.sr2"));
    EXPECT_TRUE(form->FileListBox1->Items().empty());
    ExpectTransferCommands(false, false);
    EXPECT_FALSE(form->FImported);
}

class AcrossFileSystemsOrNot : public Transfer, public testing::WithParamInterface<bool>
{
};

// Across file systems the moves are made in batches: the clash is still told in its place.
TEST_P(AcrossFileSystemsOrNot, NameClashInTheMiddleWarnsOnceAndTheRestMove)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, std::string("new ") + name);
    sr2.Write("b.sr2", "old b");
    StartOnFolders();
    SelectAll(form->FileListBox2);
    form->SetImportEnabled(true);
    std::vector<std::string> movedAtTheWarning;
    onBox = [&](const RecordedBox &) { movedAtTheWarning = sr2.Names(); };

    {
        const ScopedValue faults(files::Faults(), {.forceCopy = GetParam()});
        form->btnImport->click();
    }
    EXPECT_THAT(movedAtTheWarning, ElementsAre("a.sr2", "b.sr2"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Warning(QStringLiteral(
                            "b.sr2をインポートできません！同じ名前のファイルがあります。")));
    EXPECT_EQ(sr2.Read("a.sr2"), "new a.sr2");
    EXPECT_EQ(sr2.Read("b.sr2"), "old b");
    EXPECT_EQ(sr2.Read("c.sr2"), "new c.sr2");
    EXPECT_EQ(tmp.Read("b.sr2"), "new b.sr2");
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("b.sr2"));
    EXPECT_FALSE(form->FileListBox2->Selected(0));
    ExpectTransferCommands(false, false);
    EXPECT_TRUE(form->FImported);
}

// A replay the game holds open for writing stays where it is, whole, as Windows moves no file in
// use; the warning says so and the others move.
TEST_P(AcrossFileSystemsOrNot, AReplayTheGameHoldsOpenIsNotMovedAndSaidToBeInUse)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, std::string("run ") + name);
    const int game = ::open(tmp.File("b.sr2").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(game, 0);
    StartOnFolders();
    SelectAll(form->FileListBox2);
    form->SetImportEnabled(true);
    {
        const ScopedValue faults(files::Faults(), {.forceCopy = GetParam()});
        form->btnImport->click();
    }
    ::close(game);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              Warning(QStringLiteral("b.sr2をインポートできません！別のプログラムが使用中です。")));
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2", "c.sr2"));
    EXPECT_THAT(tmp.Names(), ElementsAre("b.sr2"));
    EXPECT_EQ(tmp.Read("b.sr2"), "run b.sr2");
}

INSTANTIATE_TEST_SUITE_P(Table, AcrossFileSystemsOrNot, testing::Bool());

// A warning box lets the event loop run: a replay that arrives meanwhile must not shift the rows
// that the transfer still has to move.
TEST_F(Transfer, AReplayArrivingDuringAWarningMovesNothingElse)
{
    for (const char *name : {"b.sr2", "c.sr2", "d.sr2"})
        tmp.Write(name, std::string("new ") + name);
    sr2.Write("b.sr2", "old b");
    StartOnFolders();
    form->FileListBox2->SetItemIndex(0);
    form->FileListBox2->SetSelected(2, true); // b and d, not c
    form->SetImportEnabled(true);
    QSignalSpy followed(form->FileListBox2, &TFileListBox::FolderFollowed);
    onBox = [&](const RecordedBox &) {
        tmp.Write("a.sr2", "arrived");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !followed.isEmpty(); }, 10'000));
    };

    form->btnImport->click();
    EXPECT_EQ(sr2.Read("d.sr2"), "new d.sr2");
    EXPECT_THAT(tmp.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
}

// The progress dialog's clock has run out: its show timer fired and was not set again.
bool ProgressClockRanOut(QWidget *form)
{
    auto *progress = form->findChild<QProgressDialog *>();
    auto *clock = progress ? progress->findChild<QTimer *>(QStringLiteral("showTimer")) : nullptr;
    return clock && !clock->isActive();
}

// A warning left open past the progress dialog's half second: its time does not count, the
// dialog never comes over it; after OK the transfer goes on as if the warning had been
// answered at once, and the replays after the clash move.
TEST_F(Transfer, AWarningLeftOpenKeepsTheProgressAwayAndTheRestMoves)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2", "d.sr2"})
        tmp.Write(name, std::string("new ") + name);
    sr2.Write("b.sr2", "old b");
    StartOnFolders();
    SelectAll(form->FileListBox2);
    form->SetImportEnabled(true);
    bool shownOverTheBox = true;
    onBox = [&](const RecordedBox &) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ProgressClockRanOut(form); }, 10'000));
        shownOverTheBox = form->findChild<QProgressDialog *>()->isVisible();
    };
    form->btnImport->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(shownOverTheBox);
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2", "d.sr2"));
    EXPECT_EQ(sr2.Read("d.sr2"), "new d.sr2");
    EXPECT_THAT(tmp.Names(), ElementsAre("b.sr2"));
}

// The same with the real box, on Qt's own modality: while it waits, it stays the window that
// takes the user's answer, and Return answers it.
TEST_F(Transfer, ARealWarningLeftOpenStaysTheOneThatAnswers)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, std::string("new ") + name);
    sr2.Write("b.sr2", "old b");
    StartOnFolders();
    form->show();
    SelectAll(form->FileListBox2);
    form->SetImportEnabled(true);
    application->SetMessageBoxFunction({});
    bool answeredByTheBox = false;
    QTimer user;
    QElapsedTimer boxOpen;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QMessageBox *box = form->findChild<QMessageBox *>();
        if (!box)
            return;
        if (!boxOpen.isValid())
            boxOpen.start();
        if (!ProgressClockRanOut(form) && boxOpen.elapsed() < 10'000)
            return;
        // The box, not the progress dialog, is the modal window that takes the answer.
        answeredByTheBox = ProgressClockRanOut(form) && QApplication::activeModalWidget() == box;
        user.stop();
        QTest::keyClick(box, Qt::Key_Return);
    });
    user.start(10);
    form->btnImport->click();
    EXPECT_TRUE(answeredByTheBox);
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
    EXPECT_THAT(tmp.Names(), ElementsAre("b.sr2"));
}

// キャンセル pressed while the second of five replays is being copied: that one ends whole, the
// other three stay, and the rest is as if only the two had been selected.
TEST_F(Transfer, StoppedAfterTheReplayBeingMovedMovesExactlyThoseBefore)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2", "d.sr2", "e.sr2"})
        tmp.Write(name, name);
    StartOnFolders();
    SelectAll(form->FileListBox2);
    form->SetImportEnabled(true);
    int copies = 0;
    files::FaultInjection faults{.forceCopy = true};
    faults.atStep = [&](files::Step step) {
        auto *progress = form->findChild<QProgressDialog *>();
        if (step == files::Step::Created && ++copies == 2 && progress) {
            EXPECT_EQ(progress->windowTitle(), QStringLiteral("インポート"));
            EXPECT_EQ(progress->labelText(), QStringLiteral("2 / 5\nb.sr2"));
            progress->cancel();
        }
    };
    {
        const ScopedValue seam(files::Faults(), faults);
        form->btnImport->click();
    }
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2", "b.sr2"));
    EXPECT_THAT(tmp.Names(), ElementsAre("c.sr2", "d.sr2", "e.sr2"));
    EXPECT_EQ(sr2.Read("b.sr2"), "b.sr2");
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("c.sr2", "d.sr2", "e.sr2"));
    ExpectTransferCommands(false, false);
    EXPECT_TRUE(form->FImported);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->findChild<QProgressDialog *>(), nullptr); // gone with the transfer
}

// The flush of the copies, which may take long on a slow disk, leaves the window's events
// running (a repaint, the window manager's ping), so it never looks hung.
TEST_F(Transfer, TheWindowKeepsHandlingEventsWhileTheCopiesAreFlushed)
{
    for (const char *name : {"a.sr2", "b.sr2"})
        tmp.Write(name, name);
    StartOnFolders();
    SelectAll(form->FileListBox2);
    bool handled = false;
    std::optional<bool> handledBeforeFlushed;
    files::FaultInjection faults{.forceCopy = true};
    faults.atStep = [&](files::Step step) {
        if (step == files::Step::Created && !handled)
            QTimer::singleShot(0, form, [&] { handled = true; });
        if (step == files::Step::Written && !handledBeforeFlushed)
            handledBeforeFlushed = handled;
    };
    {
        const ScopedValue seam(files::Faults(), faults);
        form->btnImportClick(nullptr);
    }
    EXPECT_EQ(handledBeforeFlushed, true);
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2", "b.sr2"));
}

TEST_F(Transfer, ImportInWhichEveryMoveFailsLeavesTheFlagAndAsksNothingAtClose)
{
    tmp.Write("a.sr2", "new");
    tmp.Write("<b>\x83\x65&amp;.sr2", "new");
    sr2.Write("a.sr2", "old");
    sr2.Write("<b>\x83\x65&amp;.sr2", "old");
    StartOnFolders();
    SelectAll(form->FileListBox2);

    form->btnImportClick(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral(
                  "<b>\uFFFDe&amp;.sr2をインポートできません！同じ名前のファイルがあります。"));
    EXPECT_EQ(boxes[1].text,
              QStringLiteral("a.sr2をインポートできません！同じ名前のファイルがあります。"));
    EXPECT_FALSE(form->FImported);
    form->close();
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Transfer, ReplayRemovedByAnotherProgramWarnsAndTheOthersStillMove)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, name);
    StartOnFolders();
    SelectAll(form->FileListBox2);
    fs::remove(tmp.File("a.sr2"));

    form->btnImportClick(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("a.sr2をインポートできません！ファイルが見つかりません。"));
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("b.sr2", "c.sr2"));
    EXPECT_TRUE(form->FImported);
}

TEST_F(Transfer, ExportMovesAndNeverSetsTheFlag)
{
    sr2.Write("\x83\x65.sr2", "replay");
    StartOnFolders();
    SelectAll(form->FileListBox1);
    form->btnExportClick(nullptr);
    EXPECT_EQ(tmp.Read("\x83\x65.sr2"), "replay");
    EXPECT_FALSE(fs::exists(sr2.File("\x83\x65.sr2")));
    EXPECT_FALSE(form->FImported);
}

TEST_F(Transfer, BothListsOnOneFolderIsAFailedMove)
{
    sr2.Write("a.sr2", "replay");
    StartOnFolders(sr2.Path(), sr2.Path());
    SelectAll(form->FileListBox2);
    form->btnImportClick(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("a.sr2をインポートできません！同じ名前のファイルがあります。"));
    EXPECT_EQ(sr2.Read("a.sr2"), "replay");
    EXPECT_FALSE(form->FImported);
}

// A destination folder gone is told once in all: by the transfer, not again by the re-reading
// after it nor by the following of the folder; a Refresh the user asks for tells it again.
TEST_F(Transfer, VanishedDestinationIsReportedOnceInAllAndTheOtherListStillRereads)
{
    const std::string gone = sr2.File("gone");
    fs::create_directory(gone);
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, name);
    StartOnFolders(gone, tmp.Path());
    fs::remove(gone);
    SelectAll(form->FileListBox2);
    form->SetImportEnabled(true);
    tmp.Write("d.sr2", "d"); // the right list's re-read shows it

    form->btnImport->click();
    QSignalSpy followed(form->FileListBox1, &TFileListBox::FolderFollowed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !followed.isEmpty(); }, 10'000));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0],
        Warning(
            QStringLiteral("フォルダ「%1」が見つかりません。").arg(QString::fromStdString(gone))));
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        EXPECT_EQ(tmp.Read(name), name);
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("a.sr2", "b.sr2", "c.sr2", "d.sr2"));
    ExpectTransferCommands(false, false);

    form->btnRefreshClick(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].flags, MB_OK | MB_ICONSTOP); // the left list cannot re-read its folder
}

struct Cause
{
    const char *name;
    files::FaultInjection faults;
    const char *text; // %1: the SR2 folder
};

void PrintTo(const Cause &cause, std::ostream *os)
{
    *os << cause.name;
}

class OneReportPerCause : public Transfer, public testing::WithParamInterface<Cause>
{
};

// When the destination's folder is at fault, not the file, the import says so once, naming the
// folder and the reason, and stops: every replay stays where it was.
TEST_P(OneReportPerCause, FolderAtFaultIsReportedOnceAndTheImportStops)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, name);
    StartOnFolders();
    SelectAll(form->FileListBox2);
    {
        const ScopedValue faults(files::Faults(), GetParam().faults);
        form->btnImportClick(nullptr);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              Warning(QString::fromUtf8(GetParam().text).arg(QString::fromStdString(sr2.Path()))));
    EXPECT_THAT(tmp.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
    EXPECT_THAT(sr2.Names(), IsEmpty());
    EXPECT_FALSE(form->FImported);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneReportPerCause,
    testing::Values(
        Cause{"read_only_disk",
              {.forceCopy = true, .failCreate = EROFS},
              "フォルダ「%1」にリプレイを移動できません。書き込み禁止のディスクです。"},
        Cause{"full_disk",
              {.forceCopy = true, .failAfterBytes = 0},
              "フォルダ「%1」にリプレイを移動できません。ディスクの空き領域が不足しています。"},
        Cause{"quota_reached",
              {.forceCopy = true, .failCreate = EDQUOT},
              "フォルダ「%1」にリプレイを移動できません。ディスクの使用量の制限を超えています。"},
        Cause{"no_way_to_place_without_replacing",
              {.forceCopy = true, .noHardLinks = true, .failRenameNoReplace = EINVAL},
              "フォルダ「%1」にリプレイを移動できません。"
              "このファイルシステムでは、上書きせずにファイルを置くことができません。"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(Transfer, VanishedSourceFolderIsReportedOnce)
{
    const std::string gone = tmp.File("gone");
    fs::create_directory(gone);
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        TempDir::WriteFile(gone + "/" + name, name);
    StartOnFolders(sr2.Path(), gone);
    SelectAll(form->FileListBox2);
    fs::remove_all(gone);

    form->btnImportClick(nullptr);
    QSignalSpy followed(form->FileListBox2, &TFileListBox::FolderFollowed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !followed.isEmpty(); }, 10'000));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0],
        Warning(
            QStringLiteral("フォルダ「%1」が見つかりません。").arg(QString::fromStdString(gone))));
}

TEST_F(Transfer, ReplaysInUseAreEachReportedWithTheReason)
{
    for (const char *name : {"a.sr2", "b.sr2"})
        sr2.Write(name, name);
    StartOnFolders();
    SelectAll(form->FileListBox1);
    std::vector<int> locks;
    for (const char *name : {"a.sr2", "b.sr2"}) {
        locks.push_back(::open(sr2.File(name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0); // another copy of the program moves it
    }
    {
        const ScopedValue faults(files::Faults(), {.forceCopy = true});
        form->btnExportClick(nullptr);
    }
    for (const int lock : locks)
        ::close(lock);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("a.sr2をエクスポートできません！別のプログラムが使用中です。"));
    EXPECT_EQ(boxes[1].text,
              QStringLiteral("b.sr2をエクスポートできません！別のプログラムが使用中です。"));
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2", "b.sr2"));
}

// The game rewrites a replay while it is set aside to be removed, and saves a new one under its
// name: the rewritten one is kept visibly, and the warning says where.
TEST_F(Transfer, ReplayKeptUnderAnotherNameIsNamedInItsWarning)
{
    sr2.Write("a.sr2", "old run");
    StartOnFolders();
    SelectAll(form->FileListBox1);
    const auto rewriteAndTakeTheName = [&](files::Step step) {
        if (step != files::Step::SetAside)
            return;
        for (const std::string &name : sr2.Names())
            if (name.starts_with(".mokeran-"))
                sr2.Write(name, "rewritten");
        sr2.Write("a.sr2", "new run");
    };
    {
        const ScopedValue faults(files::Faults(),
                                 {.forceCopy = true, .atStep = rewriteAndTakeTheName});
        form->btnExportClick(nullptr);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("a.sr2をエクスポートできません！別のプログラムが使用中です。\r\n"
                             "「%1」には新しいファイルがあるため、元のファイルを「%1.mokeran-kept」"
                             "として残しました。")
                  .arg(QString::fromStdString(sr2.File("a.sr2"))));
    EXPECT_EQ(sr2.Read("a.sr2.mokeran-kept"), "rewritten");
    EXPECT_EQ(sr2.Read("a.sr2"), "new run");
    EXPECT_THAT(tmp.Names(), IsEmpty());
}

// Another copy of the program was killed while it wrote into both folders; a re-read of the
// lists finds what it left, and the next import clears it away before moving.
TEST_F(Transfer, WhatACrashLeftInEitherFolderIsClearedBeforeMoving)
{
    tmp.Write("a.sr2", "a");
    StartOnFolders();
    sr2.Write(".mokeran-abc123", "half a copy");
    tmp.Write(".mokeran-abc124.b.sr2", "set aside");
    form->btnRefreshClick(nullptr);
    SelectAll(form->FileListBox2);
    form->btnImportClick(nullptr);
    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2"));
    EXPECT_THAT(tmp.Names(), ElementsAre("b.sr2"));
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("b.sr2"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Transfer, RefreshShowsThePresentContentsWithCommandsOff)
{
    sr2.Write("a.sr2", "a");
    tmp.Write("b.sr2", "b");
    StartOnFolders();
    SelectAll(form->FileListBox1);
    form->SetExportEnabled(true);
    form->SetImportEnabled(true);
    fs::remove(sr2.File("a.sr2"));
    sr2.Write("c.sr2", "c");
    tmp.Write("d.sr2", "d");

    form->mFileRefresh->trigger();
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("c.sr2"));
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("b.sr2", "d.sr2"));
    EXPECT_FALSE(form->FileListBox1->Selected(0));
    ExpectTransferCommands(false, false);
}

// Records the order in which the four transfer controls are switched off.
class OffOrder : public QObject
{
public:
    explicit OffOrder(TestForm1 *form)
    {
        for (QWidget *button :
             {static_cast<QWidget *>(form->btnImport), static_cast<QWidget *>(form->btnExport)})
            button->installEventFilter(this);
        for (QAction *item : {form->mFileImport, form->mFileExport}) {
            connect(item, &QAction::enabledChanged, this, [this, item](bool enabled) {
                if (!enabled)
                    order << item->text();
            });
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *button = qobject_cast<QAbstractButton *>(watched);
        if (event->type() == QEvent::EnabledChange && button && !button->isEnabled())
            order << QStringLiteral("button ") + button->text();
        return false;
    }
    QStringList order;
};

TEST_F(Transfer, CommandsGoOffButtonsFirstThenMenuItems)
{
    StartOnFolders();
    form->SetImportEnabled(true);
    form->SetExportEnabled(true);
    OffOrder recorder(form);
    form->btnRefreshClick(nullptr);
    EXPECT_EQ(recorder.order,
              (QStringList{QStringLiteral("button インポート(&I)"),
                           QStringLiteral("button エクスポート(&E)"),
                           QStringLiteral("インポート(&I)"), QStringLiteral("エクスポート(&E)")}));
}

// Whether `list` takes a drag carrying `replays`, offered as the lists offer theirs: a copy.
bool TakesDragOver(TFileListBox *list, const QMimeData *replays)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, replays, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &enter);
    return enter.isAccepted();
}

// Drags `dropped` over `list` and drops it there; returns the action told to the program it
// came from.
Qt::DropAction DropOn(TFileListBox *list, const QMimeData *dropped,
                      Qt::DropActions offered = Qt::CopyAction,
                      Qt::KeyboardModifiers modifiers = {})
{
    QDragEnterEvent enter(QPoint(10, 10), offered, dropped, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), offered, dropped, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    QCoreApplication::processEvents(); // the transfer runs once the drag has ended
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

TEST_F(Transfer, DragFromTheRightListOntoTheLeftImportsAsTheButtonDoes)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        tmp.Write(name, name);
    StartOnFolders();
    form->show();
    ClickItem(form->FileListBox2, 0);
    ClickItem(form->FileListBox2, 2, Qt::ControlModifier);
    const std::unique_ptr<QMimeData> replays(form->FileListBox2->NewDragData());

    EXPECT_FALSE(TakesDragOver(form->FileListBox2, replays.get())); // its own list
    DropOn(form->FileListBox2, replays.get());
    EXPECT_THAT(form->FileListBox1->Items(), IsEmpty());

    EXPECT_TRUE(TakesDragOver(form->FileListBox1, replays.get()));
    DropOn(form->FileListBox1, replays.get());
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("a.sr2", "c.sr2"));
    EXPECT_THAT(form->FileListBox2->Items(), ElementsAre("b.sr2"));
    EXPECT_TRUE(form->FImported);
    ExpectTransferCommands(false, false);
}

TEST_F(Transfer, DragFromAnotherProgramOrWhileTheCommandIsOffDoesNothing)
{
    tmp.Write("a.sr2", "a");
    StartOnFolders();
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-mokeran-replays"), "1:FileListBox2");
    EXPECT_FALSE(TakesDragOver(form->FileListBox1, &foreign));

    form->FileListBox2->SetItemIndex(0); // selected by the program: Import stays off
    form->FileListBox2->SetSelected(0, true);
    const std::unique_ptr<QMimeData> replays(form->FileListBox2->NewDragData());
    DropOn(form->FileListBox1, replays.get());
    EXPECT_EQ(tmp.Read("a.sr2"), "a");
    EXPECT_FALSE(form->FImported);
}

TEST_F(Transfer, PlainClickOnASelectedReplayKeepsTheSelectionUntilTheRelease)
{
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
        sr2.Write(name, name);
    StartOnFolders();
    form->show();
    TFileListBox *list = form->FileListBox1;
    ClickItem(list, 0);
    ClickItem(list, 2, Qt::ControlModifier);
    QSignalSpy clicks(list, &TFileListBox::Click);

    const QPoint onC = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, onC);
    EXPECT_TRUE(list->Selected(0) && list->Selected(2)); // a drag of both may start here
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, onC);
    EXPECT_FALSE(list->Selected(0));
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(clicks.count(), 1);
}

// Files another program drops on a list: replays copied in (moved with Shift held) as a
// transfer moves them, never over a file; anything else refused in one warning.
class FilesDropped : public Transfer, public testing::WithParamInterface<bool>
{
protected:
    TempDir elsewhere;
};

TEST_P(FilesDropped, AreCopiedOrMovedInAndWhatIsNoReplayIsRefusedOnce)
{
    const bool move = GetParam();
    elsewhere.Write("new.sr2", "new run");
    elsewhere.Write("clash.sr2", "dropped run");
    elsewhere.Write("notes.txt", "text");
    fs::create_directory(elsewhere.File("folder.sr2"));
    fs::create_symlink(elsewhere.File("new.sr2"), elsewhere.File("link.sr2"));
    ASSERT_EQ(::mkfifo(elsewhere.File("fifo.sr2").c_str(), 0600), 0);
    elsewhere.Write("notes", "text"); // what a NUL in a name would cut it to
    sr2.Write("clash.sr2", "best run");
    StartOnFolders();

    QMimeData dropped;
    const QString folder = QString::fromStdString(elsewhere.Path());
    const QUrl cut(QStringLiteral("file://") + folder + QStringLiteral("/notes%00.sr2"));
    QList<QUrl> urls{QUrl(QStringLiteral("sftp://host/remote.sr2")), cut};
    for (const char *name :
         {"new.sr2", "clash.sr2", "notes.txt", "folder.sr2", "link.sr2", "fifo.sr2"})
        urls << QUrl::fromLocalFile(QString::fromStdString(elsewhere.File(name)));
    dropped.setUrls(urls);
    EXPECT_TRUE(TakesDragOver(form->FileListBox1, &dropped));
    EXPECT_EQ(DropOn(form->FileListBox1, &dropped, Qt::CopyAction | Qt::MoveAction,
                     move ? Qt::ShiftModifier : Qt::NoModifier),
              Qt::CopyAction); // whatever is done: the other program removes nothing

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              QStringList({QStringLiteral("次のものはこのコンピューターのリプレイファイルではない"
                                          "ため、取り込めません。"),
                           QStringLiteral("sftp://host/remote.sr2"), cut.toDisplayString(),
                           folder + "/notes.txt", folder + "/folder.sr2", folder + "/link.sr2",
                           folder + "/fifo.sr2"})
                  .join(QStringLiteral("\r\n")));
    EXPECT_TRUE(boxes[1].text.startsWith(move ? QStringLiteral("clash.sr2を移動できません！")
                                              : QStringLiteral("clash.sr2をコピーできません！")));
    EXPECT_EQ(sr2.Read("new.sr2"), "new run");
    EXPECT_EQ(sr2.Read("clash.sr2"), "best run");
    EXPECT_EQ(fs::exists(elsewhere.File("new.sr2")), !move);
    EXPECT_EQ(elsewhere.Read("clash.sr2"), "dropped run");
    EXPECT_EQ(elsewhere.Read("notes"), "text");
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("clash.sr2", "new.sr2"));
    EXPECT_TRUE(form->FImported); // a backup is called for, as after an Import
}

// Replays dropped on the holding list call for no backup: the game's folder did not change.
TEST_P(FilesDropped, OnTheHoldingListCallForNoBackup)
{
    elsewhere.Write("new.sr2", "new run");
    StartOnFolders();
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(elsewhere.File("new.sr2")))});
    DropOn(form->FileListBox2, &dropped, Qt::CopyAction | Qt::MoveAction,
           GetParam() ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(tmp.Read("new.sr2"), "new run");
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->FImported);
}

INSTANTIATE_TEST_SUITE_P(CopiedOrMovedWithShift, FilesDropped, testing::Bool());

TEST_F(Transfer, ManyRefusedFilesAreNamedUpToTwentyInTheOneWarning)
{
    StartOnFolders();
    QMimeData dropped;
    QList<QUrl> urls;
    for (int i = 0; i < 25; ++i)
        urls << QUrl::fromLocalFile(
            QString::fromStdString(tmp.Write(std::to_string(i) + ".txt", "")));
    dropped.setUrls(urls);
    DropOn(form->FileListBox2, &dropped);
    ASSERT_EQ(boxes.size(), 1u);
    const QStringList lines = boxes[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.back(), QStringLiteral("ほか 5 件"));
    EXPECT_THAT(form->FileListBox2->Items(), IsEmpty());
}

// A drag out of a list offers its selected replays as files, by their bytes.
TEST_F(Transfer, DragOfReplaysCarriesTheirFilesForOtherPrograms)
{
    for (const char *name : {"a.sr2", "b\xff.sr2", "c.sr2"})
        sr2.Write(name, name);
    StartOnFolders();
    SelectAll(form->FileListBox1);
    form->FileListBox1->SetSelected(0, false);
    const std::unique_ptr<QMimeData> replays(form->FileListBox1->NewDragData());
    ASSERT_EQ(replays->urls().size(), 2);
    EXPECT_EQ(paths::LocalPathOf(replays->urls()[0]), sr2.File("b\xff.sr2"));
    EXPECT_EQ(paths::LocalPathOf(replays->urls()[1]), sr2.File("c.sr2"));
}

} // namespace
