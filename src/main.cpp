// The main window TForm1 (the start-up routine is in mokeran.cpp).
#include "main.h"

#include "FolderDialog.h"
#include "about.h"
#include "replay.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/IniFiles.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "win/fileapi.h"
#include "win/winuser.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

TForm1 *Form1 = nullptr;

namespace {

const QString kWindowFont = QStringLiteral("ＭＳ Ｐゴシック");

// The game's save and settings files in the SR2 folder, each with its backup beside it, in
// the order they are copied.
struct TSaveFile
{
    const char *game;
    const char *backup;
    const char *entry; // in the result message
};
constexpr TSaveFile kSaveFiles[] = {
    {"/SR2.CFG", "/SR2.CFG.BAK.MOKRN", "[ SR2.CFG ]"},
    {"/SR2_SAVE.DAT", "/SR2_SAVE.DAT.BAK.MOKRN", "[ SR2_SAVE.DAT ]"},
    {"/SG_RALLY2CAR", "/SG_RALLY2CAR.BAK.MOKRN", "[ SG_RALLY2CAR ]"},
};

TSpeedButton *NewToolButton(QWidget *parent, int top, const QString &caption,
                            const QString &picture, int numGlyphs)
{
    auto *button = new TSpeedButton(parent);
    button->setGeometry(224, top, 89, 57);
    button->setText(caption);
    button->SetGlyph(QImage(picture), numGlyphs);
    return button;
}

QAction *NewMenuItem(QMenu *menu, const QString &caption, QKeyCombination shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setShortcut(shortcut);
    return item;
}

} // namespace

TForm1::TForm1(QWidget *owner)
    : TForm(owner)
{
    setWindowTitle(QStringLiteral("もけらん"));
    setWindowIcon(QIcon(QStringLiteral(":/mokeran.xpm")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(MakeFont(kWindowFont, 12));
    SetFixedClientSize(538, 434);

    CreateLists();
    CreateToolButtons();
    CreateDetailPanels();
    CreateFolderPanel();
    CreateMenu();
    FolderDialog1 = new TFolderDialog(this);
    BindEvents();

    RunHandler([this] { FormCreate(this); });
}

void TForm1::CreateLists()
{
    Label14 = NewLabel(Client(), 8, 8, QStringLiteral("SR2フォルダ"));
    Label15 = NewLabel(Client(), 320, 8, QStringLiteral("一時フォルダ"));
    FileListBox1 = new TFileListBox("*.sr2", Client());
    FileListBox2 = new TFileListBox("*.sr2", Client());
    for (TFileListBox *list : {FileListBox1, FileListBox2}) {
        list->setFont(MakeFont(kWindowFont, 13));
        list->SetItemHeight(13);
    }
    FileListBox1->setGeometry(8, 24, 209, 217);
    FileListBox2->setGeometry(320, 24, 209, 217);
}

void TForm1::CreateToolButtons()
{
    btnImport = NewToolButton(Client(), 24, QStringLiteral("インポート(&I)"),
                              QStringLiteral(":/import.xpm"), 2);
    btnExport = NewToolButton(Client(), 88, QStringLiteral("エクスポート(&E)"),
                              QStringLiteral(":/export.xpm"), 2);
    btnBackup = NewToolButton(Client(), 152, QStringLiteral("バックアップ(&B)"),
                              QStringLiteral(":/backup.xpm"), 1);
    btnRestore = NewToolButton(Client(), 216, QStringLiteral("リストア(&R)"),
                               QStringLiteral(":/restore.xpm"), 1);
    btnRefresh = NewToolButton(Client(), 280, QStringLiteral("リフレッシュ(&F)"),
                               QStringLiteral(":/refresh.xpm"), 1);
    // Alt+F belongs to the File menu, which takes the shared access key first.
    btnRefresh->setShortcut(QKeySequence());

    btnExit = new TBitBtn(Client());
    btnExit->setText(QStringLiteral("終了(&X)"));
    btnExit->setGeometry(440, 396, 89, 34);
    setTabOrder(FileListBox1, FileListBox2);
    setTabOrder(FileListBox2, btnExit);
}

void TForm1::CreateDetailPanels()
{
    Panel3 = NewPanel(Client(), {8, 248, 209, 89}, TPanelBevel::Lowered);
    Panel2 = NewPanel(Client(), {320, 248, 209, 89}, TPanelBevel::Lowered);

    const QString titles[] = {QStringLiteral("DRIVER"), QStringLiteral("CAR"),
                              QStringLiteral("TIME"), QStringLiteral("COURSE")};
    QLabel **leftTitles[] = {&Label1, &Label2, &Label3, &Label19};
    QLabel **rightTitles[] = {&Label7, &Label8, &Label9, &Label22};
    QLabel **leftValues[] = {&Label4, &Label5, &Label6, &Label20, &Label21};
    QLabel **rightValues[] = {&Label10, &Label11, &Label12, &Label23, &Label24};
    for (int row = 0; row < 5; ++row) {
        const int top = 8 + 16 * row;
        if (row < 4) {
            *leftTitles[row] = NewLabel(Panel3, 8, top, titles[row]);
            *rightTitles[row] = NewLabel(Panel2, 8, top, titles[row]);
        }
        *leftValues[row] = NewLabel(Panel3, 72, top, QStringLiteral("Label"));
        *rightValues[row] = NewLabel(Panel2, 72, top, QStringLiteral("Label"));
    }
}

void TForm1::CreateFolderPanel()
{
    Panel5 = NewPanel(Client(), {8, 344, 521, 45}, TPanelBevel::Lowered);
    Label25 = NewLabel(Panel5, 8, 8, QStringLiteral("SR2フォルダ"));
    Label26 = NewLabel(Panel5, 8, 24, QStringLiteral("一時フォルダ"));
    Label27 = NewLabel(Panel5, 92, 8, QStringLiteral("SR2フォルダ"));
    Label28 = NewLabel(Panel5, 92, 24, QStringLiteral("一時フォルダ"));
}

void TForm1::CreateMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setNativeMenuBar(false);
    SetMenuBar(MainMenu1);

    mFile = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
    mFileImport = NewMenuItem(mFile, QStringLiteral("インポート(&I)"), Qt::CTRL | Qt::Key_I);
    mFileExport = NewMenuItem(mFile, QStringLiteral("エクスポート(&E)"), Qt::CTRL | Qt::Key_E);
    mFileBackup = NewMenuItem(mFile, QStringLiteral("バックアップ(&B)"), Qt::CTRL | Qt::Key_B);
    mFileRestore = NewMenuItem(mFile, QStringLiteral("リストア(&R)"), Qt::CTRL | Qt::Key_R);
    mFileRefresh = NewMenuItem(mFile, QStringLiteral("リフレッシュ(&F)"), Qt::CTRL | Qt::Key_F);
    mFile->addSeparator();
    mFileSr2Folder =
        NewMenuItem(mFile, QStringLiteral("SR2 フォルダの指定(&S)..."), Qt::CTRL | Qt::Key_S);
    mFileTmpFolder =
        NewMenuItem(mFile, QStringLiteral("一時フォルダの指定(&T)..."), Qt::CTRL | Qt::Key_T);
    mFile->addSeparator();
    mFileExit = NewMenuItem(mFile, QStringLiteral("もけらん終了(&X)"), Qt::CTRL | Qt::Key_X);

    mHelp = MainMenu1->addMenu(QStringLiteral("ヘルプ(&H)"));
    mFileAbout = mHelp->addAction(QStringLiteral("もけらんについて(&A)..."));
}

void TForm1::BindEvents()
{
    OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](TObject *Sender) { FormClose(Sender); };
    BindHandler(FileListBox1, &TFileListBox::Click, this, &TForm1::FileListBox1Click);
    BindHandler(FileListBox2, &TFileListBox::Click, this, &TForm1::FileListBox2Click);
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
    BindHandler(mFileAbout, &QAction::triggered, this, &TForm1::mFileAboutClick);
    BindHandler(mFileExit, &QAction::triggered, this, &TForm1::mFileExitClick);
}

void TForm1::FormCreate(TObject *)
{
    LoadSettings();
    const std::string exeFolder = ExtractFilePath(Application->ExeName());
    if (FSr2Dir.empty())
        FSr2Dir = exeFolder;
    if (FTmpDir.empty())
        FTmpDir = exeFolder;
    SetCaption(Label27, DisplayText(FSr2Dir));
    SetCaption(Label28, DisplayText(FTmpDir));

    // A folder that cannot be entered is reported and start-up goes on: the list stays on
    // the working folder and the other list still gets its own.
    RunHandler([this] { FileListBox1->SetDirectory(FSr2Dir); });
    RunHandler([this] { FileListBox2->SetDirectory(FTmpDir); });

    SetImportEnabled(false);
    SetExportEnabled(false);
    FImported = false;
    FBackedUp = false;
    for (QLabel *value :
         {Label4, Label5, Label6, Label10, Label11, Label12, Label20, Label21, Label23, Label24})
        SetCaption(value, QString());
}

void TForm1::FormCloseQuery(TObject *, bool &CanClose)
{
    if (FImported && !FBackedUp &&
        Application->MessageBox(
            QStringLiteral("リプレイをインポートしましたが、セーブデータのバックアップを行って"
                           "いません。\r\nこのまま終了しますか？"),
            QStringLiteral("警告"), MB_YESNO | MB_ICONWARNING) == IDNO)
        CanClose = false;
}

void TForm1::FormClose(TObject *)
{
    FSr2Dir = FileListBox1->Directory();
    FTmpDir = FileListBox2->Directory();
    SaveSettings();
}

void TForm1::FileListBox1Click(TObject *)
{
    if (FileListBox1->ItemIndex() >= 0)
        SetExportEnabled(true);
    ShowReplayHeader(*FileListBox1, {Label4, Label5, Label6, Label20, Label21},
                     TReplaySide::Sr2Folder);
}

void TForm1::FileListBox2Click(TObject *)
{
    if (FileListBox2->ItemIndex() >= 0)
        SetImportEnabled(true);
    ShowReplayHeader(*FileListBox2, {Label10, Label11, Label12, Label23, Label24},
                     TReplaySide::TmpFolder);
}

void TForm1::ShowReplayHeader(const TFileListBox &list, const TDetailLabels &labels,
                              TReplaySide side)
{
    const std::string path = list.FileName();
    if (path.empty()) // no current item, or a Ctrl-click unselected it
        return;
    const ReplayHeader header = ReadReplayHeader(path);
    SetCaption(labels.mode, ModeName(header.GameMode));
    SetCaption(labels.secondLine, SecondLine(header));
    SetCaption(labels.driver, DecodeCp932(header.DriverName));
    SetCaption(labels.time, TimeText(header.TimeMs));
    SetCaption(labels.car, CarName(header.CarNumber, side));
}

void TForm1::btnImportClick(TObject *)
{
    Transfer(*FileListBox2, *FileListBox1, QStringLiteral("をインポートできません！"), &FImported);
}

void TForm1::btnExportClick(TObject *)
{
    Transfer(*FileListBox1, *FileListBox2, QStringLiteral("をエクスポートできません！"), nullptr);
}

void TForm1::btnRefreshClick(TObject *)
{
    RefreshLists();
}

void TForm1::Transfer(const TFileListBox &source, const TFileListBox &destination,
                      const QString &failureWords, bool *moved)
{
    if (source.ItemIndex() == -1)
        return;
    // The lists are re-read only after the loop, so the indices stay valid.
    const std::vector<std::string> &items = source.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!source.Selected(int(i)))
            continue;
        const std::string from = source.Directory() + "/" + items[i];
        const std::string to = destination.Directory() + "/" + items[i];
        if (MoveFileA(from.c_str(), to.c_str())) {
            if (moved)
                *moved = true;
        } else {
            Application->MessageBox(DisplayText(items[i]) + failureWords, QStringLiteral("警告"),
                                    MB_OK | MB_ICONWARNING);
        }
    }
    RefreshLists();
}

void TForm1::btnBackupClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    QString result;
    if (!Confirm(QStringLiteral("セーブデータ・設定データをバックアップしますか？"),
                 MB_ICONQUESTION))
        return;
    if (FileExists(folder + kSaveFiles[0].backup) &&
        !Confirm(QStringLiteral("既存のバックアップを置き換えますか？\r\n"
                                "(「いいえ」の場合は、バックアップされません。)"),
                 MB_ICONWARNING))
        return;
    for (const TSaveFile &file : kSaveFiles) {
        if (CopyFileA((folder + file.game).c_str(), (folder + file.backup).c_str(), FALSE))
            result += QString::fromLatin1(file.entry);
    }
    // Nothing copied is no backup: say so, and the exit reminder still stands.
    if (result.isEmpty()) {
        Application->MessageBox(
            QStringLiteral("セーブデータ・設定データを1つもバックアップできませんでした。"),
            QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
        return;
    }
    Application->MessageBox(result + QStringLiteral("をバックアップしました。"),
                            QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
    FBackedUp = true;
}

void TForm1::btnRestoreClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    QString result;
    if (!FileExists(folder + kSaveFiles[0].backup)) {
        Application->MessageBox(QStringLiteral("バックアップされていません。"),
                                QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirm(QStringLiteral("セーブデータ・設定データをリストアしますか？"), MB_ICONQUESTION))
        return;
    bool restored[std::size(kSaveFiles)] = {};
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        const TSaveFile &file = kSaveFiles[i];
        restored[i] =
            CopyFileA((folder + file.backup).c_str(), (folder + file.game).c_str(), FALSE);
        if (restored[i])
            result += QString::fromLatin1(file.entry);
    }
    if (result.isEmpty()) {
        Application->MessageBox(
            QStringLiteral("セーブデータ・設定データを1つもリストアできませんでした。"),
            QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
        return;
    }
    Application->MessageBox(result + QStringLiteral("をリストアしました。"), QStringLiteral("情報"),
                            MB_OK | MB_ICONINFORMATION);
    FBackedUp = true;
    if (!Confirm(QStringLiteral("古いバックアップを削除しますか？"), MB_ICONQUESTION))
        return;
    // Only backups whose copy back succeeded; the others may be the only copies left.
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        if (restored[i])
            DeleteFileA((folder + kSaveFiles[i].backup).c_str());
    }
}

void TForm1::mFileSr2FolderClick(TObject *)
{
    ChooseFolder("セガラリー２フォルダの選択", FileListBox1, Label27);
}

void TForm1::mFileTmpFolderClick(TObject *)
{
    ChooseFolder("一時フォルダの選択", FileListBox2, Label28);
}

void TForm1::ChooseFolder(const char *title, TFileListBox *list, QLabel *label)
{
    FolderDialog1->Title = title;
    FolderDialog1->Folder = list->Directory();
    if (!FolderDialog1->Execute())
        return;
    list->SetDirectory(FolderDialog1->Folder); // a folder it cannot enter ends the command here
    SetCaption(label, DisplayText(FolderDialog1->Folder));
}

bool TForm1::Confirm(const QString &question, unsigned flags)
{
    return Application->MessageBox(question, QStringLiteral("確認"), MB_YESNO | flags) == IDYES;
}

void TForm1::RefreshLists()
{
    FileListBox1->Update();
    FileListBox2->Update();
    SetImportEnabled(false);
    SetExportEnabled(false);
}

void TForm1::mFileAboutClick(TObject *)
{
    frmAbout->ShowModal();
}

void TForm1::mFileExitClick(TObject *)
{
    Close();
}

std::string TForm1::SettingsFileName() const
{
    return ChangeFileExt(Application->ExeName(), ".ini");
}

void TForm1::LoadSettings()
{
    const TIniFile ini(SettingsFileName());
    SetTop(ini.ReadInteger("Form", "Top", 0));
    SetLeft(ini.ReadInteger("Form", "Left", 0));
    FSr2Dir = ini.ReadString("Config", "Sr2Dir", "");
    FTmpDir = ini.ReadString("Config", "TmpDir", "");
}

void TForm1::SaveSettings()
{
    TIniFile ini(SettingsFileName());
    ini.WriteInteger("Form", "Top", Top());
    ini.WriteInteger("Form", "Left", Left());
    ini.WriteString("Config", "Sr2Dir", FSr2Dir);
    ini.WriteString("Config", "TmpDir", FTmpDir);
}

void TForm1::SetImportEnabled(bool enabled)
{
    btnImport->setEnabled(enabled);
    mFileImport->setEnabled(enabled);
}

void TForm1::SetExportEnabled(bool enabled)
{
    btnExport->setEnabled(enabled);
    mFileExport->setEnabled(enabled);
}
