// Builds the main window TForm1: its controls at their places, the menu and the bindings of
// every event to its handler.
#include "FolderDialog.h"
#include "main.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/StdCtrls.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

namespace {

// Shared by the window (size 12) and the lists (size 13). Where this family is not installed Qt
// substitutes another, whose letter widths may differ, while the positions below stay fixed.
const QString kWindowFont = QStringLiteral("ＭＳ Ｐゴシック");

// Builds one button of the middle column. Only `top` sets its place: the callers pass 24, 88, 152,
// 216 and 280, steps of 64 for a height of 57, which leaves 7 pixels between neighbours.
TSpeedButton *NewToolButton(QWidget *parent, int top, const QString &caption,
                            const QString &picture, int numGlyphs)
{
    auto *button = new TSpeedButton(parent);
    // The column runs from 224 to 313: 7 pixels after the left list ends (8 + 209 = 217) and 7
    // before the right one starts at 320. A change to either list's width has to be matched here.
    button->setGeometry(224, top, 89, 57);
    button->setText(caption);
    button->SetGlyph(QImage(picture), numGlyphs);
    return button;
}

// The menu is the parent of the action it makes, so the pointer returned is for reaching the item
// later and not for deleting it.
QAction *NewMenuItem(QMenu *menu, const QString &caption, QKeyCombination shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setShortcut(shortcut);
    return item;
}

} // namespace

// The control pointers have no initial value, so the order of the steps matters:
// CreateDetailPanels reads the titles that CreateLists makes, BindEvents connects buttons and menu
// items that must exist by then, and FormCreate fills lists and labels from the settings. A new
// control has to be made before the first step that uses it.
TForm1::TForm1(QWidget *owner)
    : TForm(owner)
{
    // Captions are translated once, as each control is made, so InstallTranslations has to run
    // before this constructor for them to appear in the chosen language.
    setWindowTitle(QCoreApplication::translate("mokeran", "もけらん"));
    setWindowIcon(QIcon(QStringLiteral(":/mokeran.xpm")));
    // With CustomizeWindowHint Qt drops its default decorations and gives only those named: title,
    // system menu and close button, hence no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(MakeFont(kWindowFont, 12));
    // Every control has a fixed position, so the client area is fixed too. The exit button reaches
    // furthest, to 529 (440 + 89) across and 430 (396 + 34) down.
    SetFixedClientSize(538, 434);

    CreateLists();
    CreateToolButtons();
    CreateDetailPanels();
    CreateFolderPanel();
    CreateMenu();
    FolderDialog1 = new TFolderDialog(this);
    BindEvents();

    // Run last, and through RunHandler, so that an error at start-up is reported instead of
    // leaving the constructor.
    RunHandler([this] { FormCreate(this); });
}

void TForm1::CreateLists()
{
    Label14 = NewLabel(Client(), 8, 8, QCoreApplication::translate("mokeran", "SR2フォルダ"));
    Label15 = NewLabel(Client(), 320, 8, QCoreApplication::translate("mokeran", "一時フォルダ"));
    FileListBox1 = new TFileListBox("*.sr2", Client());
    FileListBox2 = new TFileListBox("*.sr2", Client());
    for (TFileListBox *list : {FileListBox1, FileListBox2}) {
        list->setFont(MakeFont(kWindowFont, 13));
        list->SetItemHeight(13);
    }
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox2->setObjectName(QStringLiteral("FileListBox2"));
    // For screen readers: each list named by its title, which labels it.
    Label14->setBuddy(FileListBox1);
    Label15->setBuddy(FileListBox2);
    // Copies of the title texts: a title changed later would need its list's name, and that of its
    // detail panel, set again.
    FileListBox1->setAccessibleName(Label14->text());
    FileListBox2->setAccessibleName(Label15->text());
    FileListBox1->setGeometry(8, 24, 209, 217);
    FileListBox2->setGeometry(320, 24, 209, 217);
}

void TForm1::CreateToolButtons()
{
    btnImport =
        NewToolButton(Client(), 24, QCoreApplication::translate("mokeran", "インポート(&I)"),
                      QStringLiteral(":/import.xpm"), 2);
    btnExport =
        NewToolButton(Client(), 88, QCoreApplication::translate("mokeran", "エクスポート(&E)"),
                      QStringLiteral(":/export.xpm"), 2);
    btnBackup =
        NewToolButton(Client(), 152, QCoreApplication::translate("mokeran", "バックアップ(&B)"),
                      QStringLiteral(":/backup.xpm"), 1);
    btnRestore =
        NewToolButton(Client(), 216, QCoreApplication::translate("mokeran", "リストア(&R)"),
                      QStringLiteral(":/restore.xpm"), 1);
    // Setting the text derives the shortcut Alt+F from the "&F" in the caption, so the shortcut
    // can only be cleared after the button is made. Setting the text again would bring it back.
    btnRefresh =
        NewToolButton(Client(), 280, QCoreApplication::translate("mokeran", "リフレッシュ(&F)"),
                      QStringLiteral(":/refresh.xpm"), 1);
    // Alt+F belongs to the File menu, which takes the shared access key first.
    btnRefresh->setShortcut(QKeySequence());

    btnExit = new TBitBtn(Client());
    btnExit->setText(QCoreApplication::translate("mokeran", "終了(&X)"));
    btnExit->setGeometry(440, 396, 89, 34);
    // Each call puts its second widget right after its first, so the chain is built from its
    // start: left list, right list, exit button.
    setTabOrder(FileListBox1, FileListBox2);
    setTabOrder(FileListBox2, btnExit);
}

void TForm1::CreateDetailPanels()
{
    // For screen readers each panel is named by what it shows: its list's title.
    Panel3 = NewPanel(Client(), {8, 248, 209, 89}, TPanelBevel::Lowered);
    Panel3->setAccessibleName(Label14->text());
    Panel2 = NewPanel(Client(), {320, 248, 209, 89}, TPanelBevel::Lowered);
    Panel2->setAccessibleName(Label15->text());
    // The label members are passed by address because the labels do not exist yet: the helper
    // makes them and stores them in the members, and the group it returns holds the same pointers.
    Sr2Values = CreateDetailLabels(Panel3, {&Label1, &Label2, &Label3, &Label19},
                                   {&Label4, &Label5, &Label6, &Label20, &Label21});
    TmpValues = CreateDetailLabels(Panel2, {&Label7, &Label8, &Label9, &Label22},
                                   {&Label10, &Label11, &Label12, &Label23, &Label24});
}

TForm1::TDetailLabels TForm1::CreateDetailLabels(QFrame *panel, std::array<QLabel **, 4> titles,
                                                 std::array<QLabel **, 5> values)
{
    // Not passed through translate, so these titles read the same in both languages.
    const QString captions[] = {QStringLiteral("DRIVER"), QStringLiteral("CAR"),
                                QStringLiteral("TIME"), QStringLiteral("COURSE")};
    // Five values but four titles: the tops are 8, 24, 40, 56 and 72, and the row at 72 has a
    // value only, the second course line. The text "Label" stands until FormCreate empties the
    // values.
    for (int row = 0; row < 5; ++row) {
        const int top = 8 + 16 * row;
        if (row < 4)
            *titles[row] = NewLabel(panel, 8, top, captions[row]);
        *values[row] = NewLabel(panel, 72, top, QStringLiteral("Label"));
    }
    // For screen readers: each value labelled by its title, both course lines by COURSE.
    for (int row = 0; row < 4; ++row)
        (*titles[row])->setBuddy(*values[row]);
    // A label has one buddy, and a second setBuddy would take COURSE away from the first course
    // line.
    LabelAlso(*titles[3], *values[4]);
    // Filled by position, so the order must stay that of the fields in TDetailLabels: driver, car,
    // time, mode, secondLine.
    return {*values[0], *values[1], *values[2], *values[3], *values[4]};
}

void TForm1::CreateFolderPanel()
{
    Panel5 = NewPanel(Client(), {8, 344, 521, 45}, TPanelBevel::Lowered);
    Panel5->setAccessibleName(QCoreApplication::translate("mokeran", "フォルダ"));
    Label25 = NewLabel(Panel5, 8, 8, QCoreApplication::translate("mokeran", "SR2フォルダ"));
    Label26 = NewLabel(Panel5, 8, 24, QCoreApplication::translate("mokeran", "一時フォルダ"));
    // The texts of Label27 and Label28 are placeholders: EnterStoredFolder puts the folders' paths
    // there during FormCreate, and ChooseFolder after each choice.
    Label27 = NewLabel(Panel5, 92, 8, QCoreApplication::translate("mokeran", "SR2フォルダ"));
    Label28 = NewLabel(Panel5, 92, 24, QCoreApplication::translate("mokeran", "一時フォルダ"));
    Label25->setBuddy(Label27); // for screen readers: each path labelled by its title
    Label26->setBuddy(Label28);
}

void TForm1::CreateMenu()
{
    MainMenu1 = new QMenuBar(this);
    // Keeps the bar inside the window on desktops that would otherwise show it in a global menu
    // bar.
    MainMenu1->setNativeMenuBar(false);
    SetMenuBar(MainMenu1);

    mFile = MainMenu1->addMenu(QCoreApplication::translate("mokeran", "ファイル(&F)"));
    mFileImport = NewMenuItem(mFile, QCoreApplication::translate("mokeran", "インポート(&I)"),
                              Qt::CTRL | Qt::Key_I);
    mFileExport = NewMenuItem(mFile, QCoreApplication::translate("mokeran", "エクスポート(&E)"),
                              Qt::CTRL | Qt::Key_E);
    mFileBackup = NewMenuItem(mFile, QCoreApplication::translate("mokeran", "バックアップ(&B)"),
                              Qt::CTRL | Qt::Key_B);
    mFileRestore = NewMenuItem(mFile, QCoreApplication::translate("mokeran", "リストア(&R)"),
                               Qt::CTRL | Qt::Key_R);
    mFileRefresh = NewMenuItem(mFile, QCoreApplication::translate("mokeran", "リフレッシュ(&F)"),
                               Qt::CTRL | Qt::Key_F);
    // setShortcuts replaces the key NewMenuItem has set, so Ctrl+F is listed again beside F5. The
    // exit item below does the same with Ctrl+X.
    mFileRefresh->setShortcuts({Qt::CTRL | Qt::Key_F, Qt::Key_F5}); // the menu shows the first
    mFile->addSeparator();
    mFileSr2Folder =
        NewMenuItem(mFile, QCoreApplication::translate("mokeran", "SR2 フォルダの指定(&S)..."),
                    Qt::CTRL | Qt::Key_S);
    mFileTmpFolder =
        NewMenuItem(mFile, QCoreApplication::translate("mokeran", "一時フォルダの指定(&T)..."),
                    Qt::CTRL | Qt::Key_T);
    mFile->addSeparator();
    mFileExit = NewMenuItem(mFile, QCoreApplication::translate("mokeran", "もけらん終了(&X)"),
                            Qt::CTRL | Qt::Key_X);
    mFileExit->setShortcuts({Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_Q});

    mView = MainMenu1->addMenu(QCoreApplication::translate("mokeran", "表示(&V)"));
    mViewReplayTable = NewMenuItem(
        mView, QCoreApplication::translate("mokeran", "リプレイ一覧(&L)..."), Qt::CTRL | Qt::Key_L);

    mHelp = MainMenu1->addMenu(QCoreApplication::translate("mokeran", "ヘルプ(&H)"));
    // Added directly, since NewMenuItem asks for a shortcut and this item has none.
    mFileAbout =
        mHelp->addAction(QCoreApplication::translate("mokeran", "もけらんについて(&A)..."));
}

void TForm1::BindEvents()
{
    // FormCloseQuery only ever sets CanClose to false, when the user answers No. Otherwise it
    // leaves the value it was given.
    OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](TObject *Sender) { FormClose(Sender); };
    BindHandler(FileListBox1, &TFileListBox::Click, this, &TForm1::FileListBox1Click);
    BindHandler(FileListBox2, &TFileListBox::Click, this, &TForm1::FileListBox2Click);
    // A drop of one list's replays on the other presses that transfer's button, so that the
    // rule that switches the commands holds for it too.
    connect(FileListBox1, &TFileListBox::ReplaysDropped, btnImport, &QAbstractButton::click);
    // click() does nothing on a disabled button, so a drop made while the command is off moves
    // nothing. On an enabled one it emits clicked, which the bindings below take to the same
    // handler as a press.
    connect(FileListBox2, &TFileListBox::ReplaysDropped, btnExport, &QAbstractButton::click);
    for (TFileListBox *list : {FileListBox1, FileListBox2}) {
        // The handler needs the list and the signal's arguments, so this is a plain connect with
        // its own RunHandler. `list` is captured by value, as the loop variable is gone when a
        // drop arrives.
        connect(list, &TFileListBox::FilesDropped, this,
                [this, list](const QList<QUrl> &files, bool move) {
                    RunHandler([&] { TakeDroppedFiles(*list, files, move); });
                });
    }
    // Button and menu item share one handler but are enabled separately, which is why
    // SetImportEnabled and SetExportEnabled switch both.
    BindHandler(btnImport, &QAbstractButton::clicked, this, &TForm1::btnImportClick);
    BindHandler(mFileImport, &QAction::triggered, this, &TForm1::btnImportClick);
    BindHandler(btnExport, &QAbstractButton::clicked, this, &TForm1::btnExportClick);
    BindHandler(mFileExport, &QAction::triggered, this, &TForm1::btnExportClick);
    BindHandler(btnRefresh, &QAbstractButton::clicked, this, &TForm1::btnRefreshClick);
    BindHandler(mFileRefresh, &QAction::triggered, this, &TForm1::btnRefreshClick);
    BindHandler(btnBackup, &QAbstractButton::clicked, this, &TForm1::btnBackupClick);
    BindHandler(mFileBackup, &QAction::triggered, this, &TForm1::btnBackupClick);
    BindHandler(btnRestore, &QAbstractButton::clicked, this, &TForm1::btnRestoreClick);
    BindHandler(mFileRestore, &QAction::triggered, this, &TForm1::btnRestoreClick);
    BindHandler(mFileSr2Folder, &QAction::triggered, this, &TForm1::mFileSr2FolderClick);
    BindHandler(mFileTmpFolder, &QAction::triggered, this, &TForm1::mFileTmpFolderClick);
    BindHandler(mViewReplayTable, &QAction::triggered, this, &TForm1::mViewReplayTableClick);
    BindHandler(mFileAbout, &QAction::triggered, this, &TForm1::mFileAboutClick);
    BindHandler(mFileExit, &QAction::triggered, this, &TForm1::mFileExitClick);
}
