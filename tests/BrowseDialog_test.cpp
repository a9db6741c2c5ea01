/*
 * Drives the folder browser as its caller and its user do: BFFM_ messages go straight to
 * WindowProc, keys and clicks go to the tree, the buttons and the path field, and the results are
 * read from SelectedPath, the tree's captions and the status line. Each test gets a temporary
 * folder as HOME, so the tree's contents are known. The fixtures build on each other:
 * BrowseDialogTest sets the environment, PathFieldTest adds folders and an open, active dialog,
 * and the parameterised suites run one body over a table of rows.
 */
#include "TempDir.h"
#include "vcl/FolderTreeAccessible.h"
#include "win/BrowseDialog.h"
#include "win/PathField.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCompleter>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A dialog over a home folder of the test's own, with no browse callback.
class BrowseDialogTest : public testing::Test
{
protected:
    // The environment belongs to the whole process, so the old values are saved before they are
    // replaced and TearDown puts them back. The dialog must be made after this, when HOME already
    // names the test's folder.
    void SetUp() override
    {
        savedHome = qgetenv("HOME");
        savedPrefix = qgetenv("WINEPREFIX");
        // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
        // tells them apart, so that TearDown does not set a variable that was not there.
        hadPrefix = qEnvironmentVariableIsSet("WINEPREFIX");
        qputenv("HOME", QByteArray::fromStdString(home.Path()));
        qunsetenv("WINEPREFIX");
        QAccessible::installFactory(FolderTreeAccessible); // as the application object does
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        if (hadPrefix)
            qputenv("WINEPREFIX", savedPrefix);
    }

    // Opens the dialog asked to select `path`, as the folder chooser does.
    std::unique_ptr<TBrowseDialog> OpenOn(const std::string &path)
    {
        // The dialog is built from `info`, so a test that wants a title sets it before calling
        // this.
        auto dialog = std::make_unique<TBrowseDialog>(info, nullptr);
        // A wParam of 1 says that lParam points to a path string rather than to an item ID list.
        dialog->WindowProc(BFFM_SETSELECTIONA, 1, reinterpret_cast<LPARAM>(path.c_str()));
        return dialog;
    }

    // The captions the tree shows under `parent`.
    static QStringList Shown(const QTreeView *tree, const QModelIndex &parent)
    {
        QStringList captions;
        for (int row = 0; row < tree->model()->rowCount(parent); ++row)
            captions << tree->model()->index(row, 0, parent).data().toString();
        return captions;
    }

    TempDir home;
    BROWSEINFOA info = {};
    QByteArray savedHome, savedPrefix;
    bool hadPrefix = false;
};

TEST_F(BrowseDialogTest, OpensInsideAHiddenFolderAndCtrlHShowsTheOthers)
{
    const std::string target = home.File(".hidden/sr2");
    fs::create_directories(target);
    fs::create_directories(home.File(".other"));
    fs::create_directories(home.File("visible"));

    const auto dialog = OpenOn(target);
    QTreeView *tree = dialog->Tree();
    EXPECT_EQ(dialog->SelectedPath(), target);
    // The selection is sr2; its parent is .hidden and the parent of that is the home folder.
    const QModelIndex homeItem = tree->currentIndex().parent().parent();
    // .hidden shows only because the selection lies inside it; .other, just as hidden, stays out
    // until Ctrl+H.
    EXPECT_EQ(Shown(tree, homeItem), (QStringList{".hidden", "visible"}));

    dialog->show();
    dialog->activateWindow();
    // Keys reach the dialog's shortcuts only while its window is active, so a failure here ends
    // the test instead of giving misleading results below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(tree, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Shown(tree, homeItem), (QStringList{".hidden", ".other", "visible"}));
    EXPECT_EQ(dialog->SelectedPath(), target);

    // The second press turns the setting off again: .other goes, while .hidden stays for the sake
    // of the selection.
    QTest::keyClick(tree, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Shown(tree, homeItem), (QStringList{".hidden", "visible"}));
    EXPECT_EQ(dialog->SelectedPath(), target);
}

TEST_F(BrowseDialogTest, HidingAgainKeepsAFolderChosenInsideAHiddenOne)
{
    fs::create_directories(home.File(".config/game"));
    const auto dialog = OpenOn(home.Path());
    QTreeView *tree = dialog->Tree();
    // Switches the action itself, so this test needs no visible or active window.
    dialog->ShowHiddenFolders()->setChecked(true);

    // The user walks down the tree into the hidden folder.
    tree->expand(tree->currentIndex());
    // .config is the only folder in this home, so it is row 0; the check after it stops the test
    // before it walks down a wrong branch.
    const QModelIndex config = tree->model()->index(0, 0, tree->currentIndex());
    ASSERT_EQ(config.data().toString(), QStringLiteral(".config"));
    tree->expand(config);
    tree->setCurrentIndex(tree->model()->index(0, 0, config));
    ASSERT_EQ(dialog->SelectedPath(), home.File(".config/game"));

    // The folder was reached by hand, not by BFFM_SETSELECTIONA as in the test above, and must
    // survive the hiding all the same.
    dialog->ShowHiddenFolders()->setChecked(false);
    EXPECT_EQ(dialog->SelectedPath(), home.File(".config/game"));
}

TEST_F(BrowseDialogTest, HiddenFolderOnTheWayHidesAgainOnceTheSelectionLeavesIt)
{
    fs::create_directories(home.File(".hidden/sr2"));
    fs::create_directories(home.File("visible"));
    const auto dialog = OpenOn(home.File(".hidden/sr2"));
    QTreeView *tree = dialog->Tree();
    const QModelIndex homeItem = tree->currentIndex().parent().parent();

    tree->setCurrentIndex(tree->currentIndex().parent()); // up to .hidden: still on the way
    EXPECT_EQ(Shown(tree, homeItem), (QStringList{".hidden", "visible"}));
    // Row 1 counts .hidden at row 0. Once the selection moves, .hidden disappears and "visible"
    // slides up to row 0, yet it has to remain the selected folder.
    tree->setCurrentIndex(tree->model()->index(1, 0, homeItem)); // to "visible"
    EXPECT_EQ(Shown(tree, homeItem), (QStringList{"visible"}));
    EXPECT_EQ(dialog->SelectedPath(), home.File("visible"));

    // A path that cannot be reached reveals nothing and leaves the selection.
    dialog->WindowProc(BFFM_SETSELECTIONA, 1,
                       reinterpret_cast<LPARAM>(home.File(".hidden/missing").c_str()));
    EXPECT_EQ(Shown(tree, homeItem), (QStringList{"visible"}));
    EXPECT_EQ(dialog->SelectedPath(), home.File("visible"));
}

TEST_F(BrowseDialogTest, WinePrefixIsADriveUnderTheComputer)
{
    // Neither WINEPREFIX nor a callback is involved: the drive is found from .wine in the test's
    // HOME, which must therefore exist before the dialog is opened.
    const std::string game = home.File(".wine/drive_c/Games/SR2");
    fs::create_directories(game);
    const auto dialog = OpenOn(game);
    QTreeView *tree = dialog->Tree();
    const QModelIndex computer = tree->model()->index(0, 0);
    // The home folder is captioned with the last part of its path, which differs from run to run
    // as the folder is temporary.
    const QString homeName = QString::fromStdString(fs::path(home.Path()).filename().string());
    EXPECT_EQ(Shown(tree, computer), (QStringList{"/", homeName, "C: (~/.wine)"}));

    // It opens on the game's folder through the drive, which is a folder like any other.
    EXPECT_EQ(dialog->SelectedPath(), game);
    // From SR2 up to Games, and from there to the drive. The drive item stands for drive_c itself,
    // so neither .wine nor drive_c appears as a step of its own.
    const QModelIndex drive = tree->currentIndex().parent().parent();
    EXPECT_EQ(drive.data().toString(), QStringLiteral("C: (~/.wine)"));
    tree->setCurrentIndex(drive);
    EXPECT_EQ(dialog->SelectedPath(), home.File(".wine/drive_c"));
}

TEST_F(BrowseDialogTest, LongStatusTextIsShortenedInTheMiddleNotWidened)
{
    const auto dialog = OpenOn(home.Path());
    dialog->show();
    const QSize size = dialog->size();
    // 6 + 2000 + 4 = 2010 characters, far wider than the dialog, with a recognisable start and end
    // to look for after the shortening.
    const std::string path = "/start" + std::string(2000, 'x') + "/end";
    dialog->WindowProc(BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path.c_str()));
    // Lets events that are already pending run, so that a resize caused by the new text would show
    // in the comparison.
    QTest::qWait(0);

    EXPECT_EQ(dialog->size(), size);
    const QLabel *status = dialog->StatusLine();
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("/start")));
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("/end")));
    EXPECT_TRUE(status->text().contains(QChar(0x2026)));
    // Measured in the label's own font, so the test does not depend on which font the machine has.
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->width());
    // The visible text is shortened but the description keeps the whole path; TypedPaths reads
    // messages from there for the same reason.
    EXPECT_EQ(status->accessibleDescription(), QString::fromStdString(path));
}

TEST_F(BrowseDialogTest, IsADialogWhoseTreeIsNamedByThePromptAndShowsFoldersOnly)
{
    info.lpszTitle = "一時フォルダの選択";
    fs::create_directories(home.File(".hidden"));
    const auto dialog = OpenOn(home.Path());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.get())->role(), QAccessible::Dialog);
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(dialog->Tree());
    EXPECT_EQ(tree->text(QAccessible::Name), QStringLiteral("一時フォルダの選択"));

    // コンピューター, "/" and the home folder, whose hidden folder is left out: no header.
    dialog->Tree()->expand(dialog->Tree()->currentIndex());
    ASSERT_EQ(tree->childCount(), 3);
    QAccessibleInterface *computer = tree->child(0);
    EXPECT_EQ(computer->role(), QAccessible::TreeItem);
    EXPECT_EQ(computer->text(QAccessible::Name), QStringLiteral("コンピューター"));
    EXPECT_TRUE(computer->state().expanded);
    // The accessible tree is flat: コンピューター is 0, "/" is 1 and the home folder is 2. Index and
    // child must agree, and the parent is the tree itself even for an item nested under another.
    EXPECT_EQ(tree->indexOfChild(tree->child(2)), 2);
    EXPECT_EQ(tree->child(2)->parent(), tree);

    // The home folder was expanded above, so its new child counts as a visible row and becomes the
    // fourth entry, at index 3.
    dialog->ShowHiddenFolders()->setChecked(true); // .hidden comes in below the home folder
    ASSERT_EQ(tree->childCount(), 4);
    EXPECT_EQ(tree->child(3)->text(QAccessible::Name), QStringLiteral(".hidden"));
}

// One row of the key table: the button that has the focus, by its caption in UTF-8, the key
// pressed on it, and the result the dialog must close with.
struct DialogKeyCase
{
    const char *name;
    const char *focusedButton;
    Qt::Key key;
    QDialog::DialogCode result;
};

// googletest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const DialogKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrowseDialogKeys : public BrowseDialogTest, public testing::WithParamInterface<DialogKeyCase>
{
};

// Checks that Return and Enter press the button with the focus, not always OK, and that Escape
// cancels even while OK has it.
TEST_P(BrowseDialogKeys, PressTheFocusedButtonOrCancel)
{
    const auto dialog = OpenOn(home.Path());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QPushButton *focused = nullptr;
    // Buttons are looked up by caption, so a changed caption ends the test at the check below
    // instead of sending the key to a null button.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QString::fromUtf8(GetParam().focusedButton))
            focused = button;
    }
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    QTest::keyClick(focused, GetParam().key);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), GetParam().result);
}

// The two キャンセル rows would be accepted if Return went to a fixed default button, and ok_escape if
// the key simply pressed the focused one. The last argument makes the row names part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowseDialogKeys,
    testing::Values(DialogKeyCase{"ok_return", "OK", Qt::Key_Return, QDialog::Accepted},
                    DialogKeyCase{"ok_space", "OK", Qt::Key_Space, QDialog::Accepted},
                    DialogKeyCase{"cancel_return", "キャンセル", Qt::Key_Return, QDialog::Rejected},
                    DialogKeyCase{"cancel_keypad_enter", "キャンセル", Qt::Key_Enter,
                                  QDialog::Rejected},
                    DialogKeyCase{"ok_escape", "OK", Qt::Key_Escape, QDialog::Rejected}),
    [](const auto &row) { return std::string(row.param.name); });

// The path field: opened by typing "/" or "~" in the tree or by Ctrl+L; Return goes to the
// folder, Escape leaves the field and then the dialog.
class PathFieldTest : public BrowseDialogTest
{
protected:
    // The base runs first because it points HOME at the test's folder. The folders come next,
    // before the dialog opens: games and gadgets share the beginning "ga", which the completion
    // tests need, and .hidden must stay unoffered until a dot is typed.
    void SetUp() override
    {
        BrowseDialogTest::SetUp();
        fs::create_directories(home.File("games/sr2"));
        fs::create_directories(home.File("gadgets"));
        fs::create_directories(home.File(".hidden"));
        dialog = OpenOn(home.File("games"));
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Puts `text` in the field, opened by Ctrl+L.
    void Type(const QString &text) const
    {
        QTest::keyClick(dialog->Tree(), Qt::Key_L, Qt::ControlModifier);
        // Replaces the text, since Ctrl+L opens the field with the selected folder's path already
        // in it.
        dialog->PathField()->setText(text);
    }

    // Destroyed before the base's `home`, so the folder outlives the dialog that shows it.
    std::unique_ptr<TBrowseDialog> dialog;
};

TEST_F(PathFieldTest, TypedPathIsSelectedAndEscapeLeavesTheFieldThenTheDialog)
{
    // The key typed in the tree both opens the field and becomes its first character, so the rest
    // is typed without the "~".
    QTest::keyClicks(dialog->Tree(), QStringLiteral("~"));
    TPathField *field = dialog->PathField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("/games/sr2"));
    EXPECT_EQ(field->text(), QStringLiteral("~/games/sr2"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dialog->SelectedPath(), home.File("games/sr2"));
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(dialog->isVisible()); // Return went to the path, not to OK

    QTest::keyClick(dialog->Tree(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->text().toStdString(), home.File("games/sr2"));
    // The whole path is selected, so that the next key typed replaces it.
    EXPECT_EQ(field->selectedText(), field->text());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    // With the field closed, the same key now cancels the dialog; the selection is still readable
    // afterwards.
    QTest::keyClick(dialog->Tree(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->SelectedPath(), home.File("games/sr2"));
}

TEST_F(PathFieldTest, TabCompletesFoldersAndOffersHiddenOnesOnceADotIsTyped)
{
    TPathField *field = dialog->PathField();
    QTest::keyClicks(dialog->Tree(), QStringLiteral("/"));
    EXPECT_EQ(field->text(), QStringLiteral("/"));
    field->clear();
    QTest::keyClicks(field, QStringLiteral("~/g"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), QStringLiteral("~/ga")); // games/ and gadgets/ agree that far
    EXPECT_TRUE(field->hasFocus());
    // "~/gam" fits games alone, so Tab completes the name and adds a slash, ready for the next
    // level.
    QTest::keyClicks(field, QStringLiteral("m"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), QStringLiteral("~/games/"));

    field->setText(QStringLiteral("~/"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), QStringLiteral("~/ga")); // .hidden is not offered
    field->setText(QStringLiteral("~/."));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), QStringLiteral("~/.hidden/"));
}

// While the popup of folders is open, the keys go to it first, as the window system sends them.
TEST_F(PathFieldTest, FolderPickedInThePopupIsGoneToAndEscapeClosesThePopupFirst)
{
    TPathField *field = dialog->PathField();
    QAbstractItemView *popup = field->Completer()->popup();
    QTest::keyClicks(dialog->Tree(), QStringLiteral("~"));
    QTest::keyClicks(field, QStringLiteral("/g"));
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down); // gadgets/, then games/
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Up);
    EXPECT_EQ(field->text(), QStringLiteral("~/gadgets/"));
    // One Return both takes the popup's entry and goes there; the field closes without a second
    // Return.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(dialog->SelectedPath(), home.File("gadgets"));
    EXPECT_FALSE(field->isVisible());

    QTest::keyClicks(dialog->Tree(), QStringLiteral("~"));
    QTest::keyClicks(field, QStringLiteral("/g"));
    ASSERT_TRUE(popup->isVisible());
    // Each Escape undoes one layer: the first closes the popup, the second the field, and the
    // dialog stays open.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(field->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(dialog->isVisible());
}

struct TypedPathCase
{
    const char *name;
    std::string typed;    // "HOME" stands for the home folder
    const char *selected; // under the home folder; null: not found
    const char *status;   // the status line's text then, "%1" the typed text
};

void PrintTo(const TypedPathCase &c, std::ostream *os)
{
    *os << c.name;
}

class TypedPaths : public PathFieldTest, public testing::WithParamInterface<TypedPathCase>
{
};

// Each row starts with games selected. A found path must select its folder and close the field; a
// refused one must leave both the selection and the open field as they were and explain itself in
// the status line. Neither may close the dialog.
TEST_P(TypedPaths, SelectTheirFolderOrSayWhyNot)
{
    // The bytes FF FE are not valid UTF-8, so this name can be shown only with replacement
    // characters, yet it has to be selected by its true bytes.
    fs::create_directories(home.File("games/\xff\xfe sr2"));
    // Made after SetUp opened the dialog, so the row that names it also shows that folders are
    // looked up afresh.
    fs::create_directories(home.File("c:/sr2"));
    home.Write("games/readme.txt", "");
    // The conversion goes by length, so a NUL inside the typed text survives it.
    QString typed = QString::fromStdString(GetParam().typed);
    typed.replace(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
    Type(typed);
    QTest::keyClick(dialog->PathField(), Qt::Key_Return);
    if (GetParam().selected) {
        // An empty string means the home folder itself, while null means that the path must be
        // refused.
        const std::string selected = GetParam().selected;
        EXPECT_EQ(dialog->SelectedPath(), selected.empty() ? home.Path() : home.File(selected));
        EXPECT_FALSE(dialog->PathField()->isVisible());
    } else {
        EXPECT_EQ(dialog->SelectedPath(), home.File("games"));
        EXPECT_TRUE(dialog->PathField()->isVisible());
        EXPECT_EQ(dialog->StatusLine()->accessibleDescription(),
                  QString::fromUtf8(GetParam().status).arg(typed));
    }
    EXPECT_TRUE(dialog->isVisible());
}

// In file_url, %72 and %32 are "r" and "2", giving sr2. The home path begins with a slash, so
// "localhostHOME" becomes a host followed by a path. In not_utf8_as_shown, EF BF BD is the
// replacement character, once for each bad byte. The long row has 2 + 3998 = 4000 bytes. The NUL
// row passes its length, 7 + 1 + 4 = 12, because a string built from the literal alone would end
// at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedPaths,
    testing::Values(
        TypedPathCase{"home", "~", "", nullptr},
        TypedPathCase{"doubled_slashes", "HOME//games///sr2/", "games/sr2", nullptr},
        TypedPathCase{"made_since_it_opened_and_holding_colon_slash_slash", "~/c://sr2", "c:/sr2",
                      nullptr},
        TypedPathCase{"dot_dot", "~/gadgets/../games/./sr2", "games/sr2", nullptr},
        TypedPathCase{"relative_to_the_selection", "sr2", "games/sr2", nullptr},
        TypedPathCase{"trailing_spaces", "~/games/sr2  ", "games/sr2", nullptr},
        TypedPathCase{"file_url", "file://HOME/games/s%72%32", "games/sr2", nullptr},
        TypedPathCase{"file_url_of_localhost", "file://localhostHOME/games", "games", nullptr},
        TypedPathCase{"not_utf8_as_shown", "~/games/\xef\xbf\xbd\xef\xbf\xbd sr2",
                      "games/\xff\xfe sr2", nullptr},
        TypedPathCase{"file_url_not_utf8", "file://HOME/games/%FF%FE%20sr2", "games/\xff\xfe sr2",
                      nullptr},
        TypedPathCase{"missing", "~/games/sr3", nullptr, "フォルダ「%1」は存在しません。"},
        TypedPathCase{"a_file", "~/games/readme.txt", nullptr, "「%1」はフォルダではありません。"},
        TypedPathCase{"remote_url", "sftp://host/games", nullptr,
                      "「%1」はこのコンピューターのフォルダではありません。"},
        TypedPathCase{"url_of_another_computer", "file://host/games", nullptr,
                      "「%1」はこのコンピューターのフォルダではありません。"},
        TypedPathCase{"four_thousand_bytes", "~/" + std::string(3998, 'x'), nullptr,
                      "フォルダ「%1」を開けません。"},
        TypedPathCase{"holding_a_nul", std::string("~/games\0/sr2", 12), nullptr,
                      "フォルダ「%1」を開けません。"},
        TypedPathCase{"file_url_holding_a_nul", "file://HOME/games%00/sr2", nullptr,
                      "フォルダ「%1」を開けません。"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
