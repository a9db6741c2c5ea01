// The main window of もけらん: the two replay lists, their detail panels, the folder panel,
// the tool buttons and the main menu, and every handler of the program.
//
// How it meets the platform layer: controls are Qt widgets or the small stand-ins of vcl/
// (file lists, tool buttons), placed at fixed positions as a form designer would. Each
// event is connected to its handler through RunHandler, so an error that escapes a handler
// reaches the default error report and the program goes on. Files are touched only through
// the Windows-operation stand-ins of win/, the classes of vcl/ and the replay reader; from the
// ground floor of os/ the window takes what has no Windows name: making the settings file's
// folder, the sweep of what a crash left, and the probes that tell a folder's fault from a
// file's.
//
// The implementation is split by job: main.cpp (start-up, closing, settings), main_layout.cpp
// (controls, menu, bindings), main_replays.cpp (panels, Import, Export, Refresh),
// main_drops.cpp (other programs' files dropped on a list), main_savedata.cpp (Backup,
// Restore), main_folders.cpp (the folder commands) and main_table.cpp (the replay table's
// window).
#pragma once

#include "os/moves.h"
#include "replay_table_state.h"
#include "settings_location.h"
#include "vcl/FileCtrl.h"
#include "vcl/Forms.h"

#include <QPointer>
#include <QUrl>
#include <array>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class TBitBtn;
class TFolderDialog;
class TReplayTable;
class TSpeedButton;
enum class TReplaySide;

class TForm1 : public TForm
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *owner = nullptr);

    // The folders the lists start on in this run instead of the stored ones (from the command
    // line): the SR2 list's, then the holding list's; set before the form is made.
    static std::vector<std::string> StartFolders;

    TFileListBox *FileListBox1;
    TFileListBox *FileListBox2;
    TSpeedButton *btnImport;
    TSpeedButton *btnExport;
    TSpeedButton *btnBackup;
    TSpeedButton *btnRestore;
    TSpeedButton *btnRefresh;
    TBitBtn *btnExit;

    QLabel *Label14;
    QLabel *Label15;

    QFrame *Panel3; // detail panel of the left list
    QLabel *Label1, *Label2, *Label3, *Label19;
    QLabel *Label4, *Label5, *Label6, *Label20, *Label21;

    QFrame *Panel2; // detail panel of the right list
    QLabel *Label7, *Label8, *Label9, *Label22;
    QLabel *Label10, *Label11, *Label12, *Label23, *Label24;

    // The value labels of one detail panel, as a group.
    struct TDetailLabels
    {
        QLabel *driver, *car, *time, *mode, *secondLine;
        std::array<QLabel *, 5> All() const { return {driver, car, time, mode, secondLine}; }
    };
    TDetailLabels Sr2Values; // Label4, Label5, Label6, Label20, Label21
    TDetailLabels TmpValues; // Label10, Label11, Label12, Label23, Label24

    QFrame *Panel5; // folder panel
    QLabel *Label25, *Label26, *Label27, *Label28;

    TFolderDialog *FolderDialog1;

    QMenuBar *MainMenu1;
    QMenu *mFile;
    QAction *mFileImport, *mFileExport, *mFileBackup, *mFileRestore, *mFileRefresh;
    QAction *mFileSr2Folder, *mFileTmpFolder, *mFileExit;
    QMenu *mView;
    QAction *mViewReplayTable;
    QMenu *mHelp;
    QAction *mFileAbout;

    void FormCreate(TObject *Sender);
    void FormCloseQuery(TObject *Sender, bool &CanClose);
    void FormClose(TObject *Sender);
    void FileListBox1Click(TObject *Sender);
    void FileListBox2Click(TObject *Sender);
    void btnImportClick(TObject *Sender);
    void btnExportClick(TObject *Sender);
    void btnRefreshClick(TObject *Sender);
    void btnBackupClick(TObject *Sender);
    void btnRestoreClick(TObject *Sender);
    void mFileSr2FolderClick(TObject *Sender);
    void mFileTmpFolderClick(TObject *Sender);
    void mViewReplayTableClick(TObject *Sender);
    void mFileAboutClick(TObject *Sender);
    void mFileExitClick(TObject *Sender);

protected:
    // Each transfer command is a pair, a tool button and a menu item, switched together.
    void SetImportEnabled(bool enabled);
    void SetExportEnabled(bool enabled);
    // Both commands off, in the order of the rule: the two buttons, then the two menu items.
    void SwitchTransferCommandsOff();

    std::string FSr2Dir;
    std::string FTmpDir;
    bool FImported = false;
    bool FBackedUp = false;
    // A stored folder could not be entered at start-up and no other was chosen for its list.
    bool FSr2DirUnreachable = false;
    bool FTmpDirUnreachable = false;
    TSettingsLocation FSettings;         // where the settings file is, fixed at start-up
    QPointer<TReplayTable> FReplayTable; // while its window is open
    // What the replay table keeps, once its window has been opened in this run.
    std::optional<TReplayTableState> FReplayTableState;

private:
    void CreateLists();
    void CreateToolButtons();
    void CreateDetailPanels();
    // One detail panel: the titles DRIVER, CAR, TIME, COURSE and the five values beside them.
    TDetailLabels CreateDetailLabels(QFrame *panel, std::array<QLabel **, 4> titles,
                                     std::array<QLabel **, 5> values);
    void CreateFolderPanel();
    void CreateMenu();
    void BindEvents();

    void LoadSettings();
    void SaveSettings();
    // What an empty SR2 folder setting stands for: in a copy whose settings are in the
    // configuration folder, the game's folder in a Wine prefix where one is found.
    std::string DefaultSr2Folder() const;
    std::string SettingsFolder() const;
    // Sweeps what a crash left in `folder` (our hidden files) before the program writes there;
    // what it kept under another name goes to the file notices.
    void ClearCrashLeftovers(const std::string &folder) const;
    // Points `list` at a stored folder and shows it in `label`; false when it cannot be entered.
    bool EnterStoredFolder(TFileListBox *list, const std::string &folder, QLabel *label);
    // Enters the folder given for this run, else the stored one, as a stored one is entered;
    // false when the stored one was needed and cannot be entered.
    bool EnterStartFolder(TFileListBox *list, size_t given, const std::string &stored,
                          QLabel *label);

    // Fills a panel from the list's current replay, all labels or none.
    void ShowReplayHeader(const TFileListBox &list, const TDetailLabels &labels, TReplaySide side);
    // Moves the selected replays of `source` into the folder of `destination`, one warning
    // per file that cannot be moved; `moved` (when given) is set by each successful move. A
    // long one shows its progress under the `command`'s name and can be stopped.
    void Transfer(const TFileListBox &source, const TFileListBox &destination,
                  const QString &command, const QString &failureWords, bool *moved);
    // Moves (or copies) the files `replays` into `destination` as a transfer does, and
    // re-reads both lists; true when any was moved.
    bool TransferFiles(const std::vector<std::string> &replays, const std::string &destination,
                       const QString &command, const QString &failureWords,
                       files::MoveBatch::Sources sources);
    // Takes in the files another program dropped on `list`: replays are moved (`move`) or
    // copied into its folder as a transfer moves them; anything else is refused in one
    // warning.
    void TakeDroppedFiles(const TFileListBox &list, const QList<QUrl> &files, bool move);
    // Re-reads both lists and switches the transfer commands off; a folder whose loss was told
    // already is told again only as `report` says.
    void RefreshLists(TFileListBox::LossReport report);
    // Shows `name` of the list of `side` as a click on it does: made current, selected alone,
    // scrolled to, its header shown, its transfer command switched on.
    void ShowReplayOfTable(TReplaySide side, const std::string &name);
    // Lets the user choose the folder of `list` and shows it in `label`.
    // `unreachable` is the list's flag of a stored folder that could not be entered.
    void ChooseFolder(const char *title, TFileListBox *list, QLabel *label, bool &unreachable);
    // Asks a Yes/No question; true for Yes.
    bool Confirm(const QString &question, unsigned flags);
};

extern TForm1 *Form1;
