/*
 * Holds the built main window against tables of expected values: geometry, captions, fonts, tab
 * order, menu, button picture, and what a screen reader is told. SetUp starts and shows a form for
 * each test, so the tests only read it or make a small change and look again. No folders are
 * stored, so both lists begin on the executable's folder; tests that need list items write to
 * exeFolder and then call Update. The accessibility tests go through Qt's accessible interfaces
 * and not the widgets, since that is the path a screen reader takes.
 */
#include "MainFormFixture.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/StdCtrls.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class MainLayout : public MainFormFixture
{
protected:
    void SetUp() override
    {
        // The base fixture prepares the folders that Start reads, so it has to run first.
        MainFormFixture::SetUp();
        Start();
        form->show();
    }
};

// One row of the geometry table. Position and size are in the coordinates of the control's parent,
// so equal positions in different panels do not collide.
struct Placement
{
    const char *name;
    const QWidget *control;
    QRect bounds; // width and height 0: sized to its text
    // Null means that the row's text and tool tip are not compared; an empty string means that a
    // label or button must be empty.
    const char *caption;
};

TEST_F(MainLayout, EveryControlStandsInItsPlace)
{
    // Labels in Panel3 and Panel2 repeat the same coordinates: Label1 and Label7 both stand at 8,
    // 8, each inside its own panel.
    const Placement placements[] = {
        {"Label14", form->Label14, {8, 8, 0, 0}, "SR2フォルダ"},
        {"Label15", form->Label15, {320, 8, 0, 0}, "一時フォルダ"},
        {"FileListBox1", form->FileListBox1, {8, 24, 209, 217}, ""},
        {"FileListBox2", form->FileListBox2, {320, 24, 209, 217}, ""},
        {"btnImport", form->btnImport, {224, 24, 89, 57}, "インポート(&I)"},
        {"btnExport", form->btnExport, {224, 88, 89, 57}, "エクスポート(&E)"},
        {"btnBackup", form->btnBackup, {224, 152, 89, 57}, "バックアップ(&B)"},
        {"btnRestore", form->btnRestore, {224, 216, 89, 57}, "リストア(&R)"},
        {"btnRefresh", form->btnRefresh, {224, 280, 89, 57}, "リフレッシュ(&F)"},
        {"Panel3", form->Panel3, {8, 248, 209, 89}, ""},
        {"Panel2", form->Panel2, {320, 248, 209, 89}, ""},
        {"Panel5", form->Panel5, {8, 344, 521, 45}, ""},
        {"btnExit", form->btnExit, {440, 396, 89, 34}, "終了(&X)"},
        {"Label1", form->Label1, {8, 8, 0, 0}, "DRIVER"},
        {"Label2", form->Label2, {8, 24, 0, 0}, "CAR"},
        {"Label3", form->Label3, {8, 40, 0, 0}, "TIME"},
        {"Label19", form->Label19, {8, 56, 0, 0}, "COURSE"},
        {"Label7", form->Label7, {8, 8, 0, 0}, "DRIVER"},
        {"Label8", form->Label8, {8, 24, 0, 0}, "CAR"},
        {"Label9", form->Label9, {8, 40, 0, 0}, "TIME"},
        {"Label22", form->Label22, {8, 56, 0, 0}, "COURSE"},
        {"Label4", form->Label4, {72, 8, 0, 0}, ""},
        {"Label5", form->Label5, {72, 24, 0, 0}, ""},
        {"Label6", form->Label6, {72, 40, 0, 0}, ""},
        {"Label20", form->Label20, {72, 56, 0, 0}, ""},
        {"Label21", form->Label21, {72, 72, 0, 0}, ""},
        {"Label10", form->Label10, {72, 8, 0, 0}, ""},
        {"Label11", form->Label11, {72, 24, 0, 0}, ""},
        {"Label12", form->Label12, {72, 40, 0, 0}, ""},
        {"Label23", form->Label23, {72, 56, 0, 0}, ""},
        {"Label24", form->Label24, {72, 72, 0, 0}, ""},
        {"Label25", form->Label25, {8, 8, 0, 0}, "SR2フォルダ"},
        {"Label26", form->Label26, {8, 24, 0, 0}, "一時フォルダ"},
        {"Label27", form->Label27, {92, 8, 0, 0}, nullptr},
        {"Label28", form->Label28, {92, 24, 0, 0}, nullptr},
    };
    for (const Placement &p : placements) {
        // Names the row in a failure message, as the checks below look the same for each control.
        SCOPED_TRACE(p.name);
        const QWidget *control = p.control;
        EXPECT_EQ(control->pos(), p.bounds.topLeft());
        // A fixed size is compared exactly, for example 209 by 217 for a list. A zero width asks
        // instead that the control be as large as its own size hint, which varies with the font.
        if (p.bounds.width() > 0) {
            EXPECT_EQ(control->size(), p.bounds.size());
        } else {
            EXPECT_EQ(control->size(), control->sizeHint());
        }
        // Label27 and Label28 show folder paths that change from run to run, so their rows carry
        // no caption and end here.
        if (!p.caption)
            continue;
        // The casts choose the text to read by the control's kind; lists and panels match neither,
        // so their empty caption is not compared.
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(p.caption));
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(p.caption));
        }
        EXPECT_TRUE(control->toolTip().isEmpty());
    }
    // Detail panels hold their labels; the folder panel its four.
    EXPECT_EQ(form->Label4->parentWidget(), form->Panel3);
    // Label24 and Label4 share no coordinates, yet their twins do, so the parent is what proves
    // that a value stands under the right list.
    EXPECT_EQ(form->Label24->parentWidget(), form->Panel2);
    EXPECT_EQ(form->Label28->parentWidget(), form->Panel5);
}

TEST_F(MainLayout, WindowHasAFixedBorderAndItsCaptionAndFont)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("もけらん"));
    EXPECT_EQ(form->Client()->size(), QSize(538, 434));
    // Equal minimum and maximum sizes leave the user no other size to drag the window to.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form->windowIcon().isNull());

    // font().family() returns the name that was asked for, whether or not such a font is
    // installed. QFontInfo, at the end of the test, tells which font was really found for it, so
    // that line depends on the fonts of the machine.
    EXPECT_EQ(form->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_EQ(form->Label1->font().pixelSize(), 12);
    // The lists carry a font of their own, one pixel larger than the 12 of the form and its
    // labels, and it must not be replaced by the inherited one.
    for (const TFileListBox *list : {form->FileListBox1, form->FileListBox2}) {
        EXPECT_EQ(list->font().pixelSize(), 13);
        EXPECT_EQ(list->Mask(), "*.sr2");
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
    EXPECT_EQ(QFontInfo(form->font()).family(), QStringLiteral("IPAPGothic"));
}

TEST_F(MainLayout, OnlyTheListsAndTheExitButtonTakeFocusInTabOrder)
{
    std::vector<QWidget *> focusable;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // TabFocus is one bit of the policy, so controls that also take focus by click or wheel
        // are counted. isVisibleTo leaves out children hidden within the form.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(form))
            focusable.push_back(w);
    }
    std::vector<QWidget *> inOrder;
    // The focus chain is a ring without a null at its end, so the walk stops at the third match.
    // It starts at the first list, because a ring has no first member of its own.
    for (QWidget *w = form->FileListBox1; inOrder.size() < 3; w = w->nextInFocusChain()) {
        if (std::find(focusable.begin(), focusable.end(), w) != focusable.end())
            inOrder.push_back(w);
    }
    EXPECT_EQ(inOrder,
              (std::vector<QWidget *>{form->FileListBox1, form->FileListBox2, form->btnExit}));
    // The walk above ends after three, so a fourth control in the tab order would show only in
    // this count.
    EXPECT_EQ(focusable.size(), 3u);
}

TEST_F(MainLayout, LongFolderPathIsCutAtThePanelEdge)
{
    const QSize before = form->size();
    SetCaption(form->Label27, QString(400, QLatin1Char('x')));
    // The label's right edge is in panel coordinates and so compares directly with the panel's
    // width. The label must outgrow the panel, or the cut at its edge would not be tested at all.
    EXPECT_GT(form->Label27->geometry().right(), form->Panel5->width());
    EXPECT_EQ(form->Label27->parentWidget(), form->Panel5); // the panel clips its children
    // A layout that followed the label would have widened the window here.
    EXPECT_EQ(form->size(), before);
}

// One expected menu command. The item is a pointer to member, so a row names the action without
// needing a form, and the loop binds it to the form under test.
struct MenuEntry
{
    QAction *TForm1::*item;
    const char *caption;
    // An empty sequence means that the command has no shortcut, as with the About item.
    QKeySequence shortcut;
    bool enabledAtStart;
};

TEST_F(MainLayout, MenuHasEveryCaptionShortcutAndState)
{
    EXPECT_EQ(form->mFile->title(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(form->mHelp->title(), QStringLiteral("ヘルプ(&H)"));
    // Import and export start disabled because nothing is selected in either list yet; the other
    // commands need no selection.
    const MenuEntry entries[] = {
        {&TForm1::mFileImport, "インポート(&I)", QKeySequence("Ctrl+I"), false},
        {&TForm1::mFileExport, "エクスポート(&E)", QKeySequence("Ctrl+E"), false},
        {&TForm1::mFileBackup, "バックアップ(&B)", QKeySequence("Ctrl+B"), true},
        {&TForm1::mFileRestore, "リストア(&R)", QKeySequence("Ctrl+R"), true},
        {&TForm1::mFileRefresh, "リフレッシュ(&F)", QKeySequence("Ctrl+F"), true},
        {&TForm1::mFileSr2Folder, "SR2 フォルダの指定(&S)...", QKeySequence("Ctrl+S"), true},
        {&TForm1::mFileTmpFolder, "一時フォルダの指定(&T)...", QKeySequence("Ctrl+T"), true},
        {&TForm1::mFileExit, "もけらん終了(&X)", QKeySequence("Ctrl+X"), true},
        {&TForm1::mFileAbout, "もけらんについて(&A)...", QKeySequence(), true},
    };
    for (const MenuEntry &e : entries) {
        // The member access in e.item binds before the ->* operator, so this reads as
        // form->*(e.item).
        const QAction *item = form->*e.item;
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(item->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(item->shortcut(), e.shortcut);
        EXPECT_EQ(item->isEnabled(), e.enabledAtStart);
    }
    const QList<QAction *> file = form->mFile->actions();
    // Eight commands and two separators make ten entries. The separators at 5 and 8 split them
    // into groups of five, two and one.
    ASSERT_EQ(file.size(), 10);
    EXPECT_TRUE(file[5]->isSeparator());
    EXPECT_TRUE(file[8]->isSeparator());
    EXPECT_EQ(file[9], form->mFileExit);
    EXPECT_EQ(form->mHelp->actions(), QList<QAction *>{form->mFileAbout});
}

TEST_F(MainLayout, ImportButtonShowsItsDarkPictureWhileOff)
{
    const QIcon icon = form->btnImport->icon();
    // Asking for the picture's own size avoids scaling, so single pixels can be compared without
    // blended colours.
    const QImage on = icon.pixmap(QSize(24, 25), QIcon::Normal).toImage();
    const QImage off = icon.pixmap(QSize(24, 25), QIcon::Disabled).toImage();
    ASSERT_EQ(on.size(), QSize(24, 25));
    EXPECT_EQ(on.pixelColor(12, 12), QColor(0x00, 0xFF, 0x00));
    // The disabled state has a picture of its own: half as bright but still green, where a picture
    // greyed by the style would have lost the hue.
    EXPECT_EQ(off.pixelColor(12, 12), QColor(0x00, 0x80, 0x00));
    // Column 0, row 24 is the bottom left corner of a picture 25 pixels high, well outside the
    // drawing.
    EXPECT_EQ(on.pixelColor(0, 24).alpha(), 0); // white background is transparent
    // Without focus the button stays out of the tab order, which holds just the lists and the exit
    // button.
    EXPECT_EQ(form->btnImport->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(form->btnImport->autoRaise());
}

TEST_F(MainLayout, LabelsListsItemsAndButtonsAreVisibleToScreenReaders)
{
    // The list was read when the form started, so a file written now appears only after Update.
    exeFolder.Write("a.sr2", "x");
    form->FileListBox1->Update();
    // A missing interface gives an empty name, so the comparison fails with a message where a
    // direct call would crash.
    const auto nameOf = [](QAccessibleInterface *item) {
        return item ? item->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(nameOf(QAccessible::queryAccessibleInterface(form->Label1)),
              QStringLiteral("DRIVER"));
    // The name drops the ampersand that marks the access key: the caption ends in "(&E)", the
    // spoken name in "(E)".
    EXPECT_EQ(nameOf(QAccessible::queryAccessibleInterface(form->btnExport)),
              QStringLiteral("エクスポート(E)"));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(form->FileListBox1);
    ASSERT_NE(list, nullptr);
    // Qt offers an item view to screen readers as a table, so the first file is the cell at row 0,
    // column 0.
    QAccessibleTableInterface *table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(nameOf(table->cellAt(0, 0)), QStringLiteral("a.sr2"));
}

TEST_F(MainLayout, ListsAndValuesAreNamedAndLabelledByTheirTitles)
{
    // Collects the names of the objects that stand in a label relation to the widget. It is a
    // list, so a second, unwanted label would make the comparison fail too.
    const auto labelledBy = [](QWidget *widget) {
        QStringList labels;
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(widget);
        for (const auto &[label, relation] : item->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        return labels;
    };
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->FileListBox1)->text(QAccessible::Name),
              QStringLiteral("SR2フォルダ"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->FileListBox2)->text(QAccessible::Name),
              QStringLiteral("一時フォルダ"));
    // The relation is checked apart from the name above: a list could carry the right name and
    // still have no link to the title beside it.
    EXPECT_EQ(labelledBy(form->FileListBox1), QStringList{QStringLiteral("SR2フォルダ")});
    EXPECT_EQ(labelledBy(form->FileListBox2), QStringList{QStringLiteral("一時フォルダ")});
    // A value label's own name is the value it shows, so its title can be reached only through the
    // relation.
    EXPECT_EQ(labelledBy(form->Label4), QStringList{QStringLiteral("DRIVER")});
    EXPECT_EQ(labelledBy(form->Label23), QStringList{QStringLiteral("COURSE")});
    // The second course line has no title of its own and shares COURSE with the line above it.
    // Once it has text, its name must be that text and not the title.
    for (QLabel *secondCourseLine : {form->Label21, form->Label24}) {
        EXPECT_EQ(labelledBy(secondCourseLine), QStringList{QStringLiteral("COURSE")});
        SetCaption(secondCourseLine, QStringLiteral("DESERT"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(secondCourseLine)->text(QAccessible::Name),
                  QStringLiteral("DESERT"));
    }
    // Panels have no text that could serve as a name, so each needs one given to it.
    const std::pair<QFrame *, QString> panels[] = {{form->Panel3, QStringLiteral("SR2フォルダ")},
                                                   {form->Panel2, QStringLiteral("一時フォルダ")},
                                                   {form->Panel5, QStringLiteral("フォルダ")}};
    for (const auto &[panel, name] : panels)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name), name);
    // Extended selection is of use to a screen reader only if the list also says that several
    // items can be selected.
    for (TFileListBox *list : {form->FileListBox1, form->FileListBox2})
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(list)->state().multiSelectable);
    EXPECT_EQ(labelledBy(form->Label27), QStringList{QStringLiteral("SR2フォルダ")});
    EXPECT_EQ(labelledBy(form->Label28), QStringList{QStringLiteral("一時フォルダ")});
}

TEST_F(MainLayout, WindowsAreAFrameAndADialogNamedByTheirCaptions)
{
    // The role is checked along with the name, because it is what makes a reader announce a window
    // or a dialog. The About box is queried without having been shown.
    QAccessibleInterface *main = QAccessible::queryAccessibleInterface(form);
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(main->text(QAccessible::Name), QStringLiteral("もけらん"));
    QAccessibleInterface *about = QAccessible::queryAccessibleInterface(frmAbout);
    EXPECT_EQ(about->role(), QAccessible::Dialog);
    EXPECT_EQ(about->text(QAccessible::Name), QStringLiteral("もけらんについて"));
}

TEST_F(MainLayout, ListItemsFollowTheNamesAndTheSelection)
{
    exeFolder.Write("a.sr2", "x");
    exeFolder.Write("b.sr2", "x");
    TFileListBox *list = form->FileListBox1;
    list->Update();
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(view->childCount(), 2);
    EXPECT_EQ(view->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(view->child(1)->text(QAccessible::Name), QStringLiteral("b.sr2"));
    // Going from the list to an item and back must agree in both directions, as a reader walks the
    // tree both ways.
    EXPECT_EQ(view->indexOfChild(view->child(1)), 1);
    EXPECT_EQ(view->child(1)->parent(), view);

    list->SetItemIndex(1);
    // Only row 1 is selected, and row 0 is checked as well, so a state taken from the list as a
    // whole would be caught.
    list->SetSelected(1, true);
    EXPECT_TRUE(view->child(1)->state().selected);
    EXPECT_FALSE(view->child(0)->state().selected);
    // The table interface and the item states are two routes to the same selection and have to
    // agree.
    EXPECT_EQ(view->tableInterface()->selectedRows(), QList<int>{1});

    // With a.sr2 gone, b.sr2 moves from row 1 to row 0, so an item kept from before the re-read
    // would answer with the old name.
    fs::remove(exeFolder.File("a.sr2"));
    list->Update(); // a re-read: the items are made anew
    ASSERT_EQ(view->childCount(), 1);
    EXPECT_EQ(view->child(0)->text(QAccessible::Name), QStringLiteral("b.sr2"));
}

} // namespace
