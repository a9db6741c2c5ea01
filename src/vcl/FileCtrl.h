// Stand-in for the form library's file list box: the names of the files in one folder that
// match a mask, in an extended-selection list. The component keeps the folder and the names;
// the Qt view shows them through a model over that one copy.
// Knowingly differs: folders are compared byte for byte (POSIX names are case-sensitive);
// names are raw bytes and are decoded as UTF-8 for display only. A read notes whether the
// folder holds hidden files of this program's own (what a crash left), to be swept before the
// program writes there.
#pragma once

#include "os/folder_watch.h"
#include "os/name_list.h"

#include <QListView>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QMimeData;
class QDropEvent;
class QMouseEvent;
class TFileListModel;

// The names in `folder` of the regular files (or links to them) that match `mask` without
// regard to case, dot-files left out, sorted without regard to case; `ownFiles` as ListFolder
// gives it. Throws EInOutError.
files::NameList ReadFileNames(const std::string &folder, std::string_view mask,
                              bool *ownFiles = nullptr);

// `mask` with "*" and "?" wildcards against `name`, without regard to ASCII case.
bool MatchesMask(std::string_view name, std::string_view mask);

// `folder` as a full path without a trailing "/", except the root "/".
std::string NormalizeFolder(const std::string &folder);

class TFileListBox : public QListView
{
    Q_OBJECT
public:
    // Lists the names matching `mask` (fixed for the list's life, as the form data sets
    // it). Reads no folder until it is given one: a list is read once at start-up.
    explicit TFileListBox(std::string mask, QWidget *parent = nullptr);
    ~TFileListBox() override;

    const std::string &Directory() const { return FDirectory; }
    // Reads `folder` and shows it; an empty folder or the one shown changes nothing. Throws
    // EInOutError when the folder cannot be read, leaving the list as it was.
    void SetDirectory(const std::string &folder);
    // Shows the process's working folder, where the form library's list box starts; an
    // unreadable one shows no names.
    void ShowWorkingFolder();

    const std::string &Mask() const { return FMask; }
    // Whether the folder, when last read, held hidden files of this program's own.
    bool HoldsFilesOfOurs() const { return FHoldsFilesOfOurs; }

    // The bare file names, in the list's order.
    const files::NameList &Items() const { return FItems; }

    // The item holding the focus, selected or not; -1 when there is none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The selected rows, in the list's order.
    std::vector<int> SelectedRows() const;

    // The current item's full path; empty when there is no current item or it is not
    // selected.
    std::string FileName() const;

    void SetItemHeight(int height);

    // How a folder that cannot be read is reported by a reading: each time (the user asked for
    // it), or once until a reading succeeds again (the program's own re-reading).
    enum class LossReport
    {
        EachTime,
        Once
    };
    // Reads the folder anew (when it has one); afterwards no item is selected. Throws
    // EInOutError, unless `report` is Once and the folder's loss has been told already: then the
    // list is left as it was.
    void Update(LossReport report = LossReport::EachTime);
    // The loss of the list's folder has been told to the user (by a transfer that found it
    // gone): neither a reading after it nor the following of the folder tells it again.
    void FolderLossTold() { FFolderLostReported = true; }

    // The list follows its folder: names added, removed or renamed there by anyone show
    // `kFollowDelay` after the last change of a burst, with what the user sees kept (the
    // selected names that remain, the current one, the name at the top, and no Click). A
    // folder that cannot be read then leaves the list as it was; it is reported once (through
    // the application's error report) until a reading succeeds again. Where the system cannot
    // watch the folder, the list is read only when told.
    static constexpr std::chrono::milliseconds kFollowDelay{300};
    // While held (the program's own work in the folder), changes wait; released, a change
    // that came meanwhile is followed.
    void HoldFollowing(bool held);

    // What a drag of this list's selected replays carries: the other list of the program
    // takes it as a transfer; other programs take the files (text/uri-list) as a copy.
    QMimeData *NewDragData() const;

    // Whether the list shows a file of this name: not hidden, and matching its mask.
    bool Lists(std::string_view name) const;

Q_SIGNALS:
    // A change of selection by mouse or keyboard; a click on an item always counts.
    void Click();
    // The other list's selected replays were dropped here (raised once the drag has ended).
    void ReplaysDropped();
    // Another program's files were dropped here, to be moved (Shift held) or copied in
    // (raised once the drag has ended).
    void FilesDropped(const QList<QUrl> &files, bool move);
    // A burst of changes of the folder ended: the list read it, found it gone, or (held) left
    // the change for later.
    void FolderFollowed();
    // The list has been given new items (its folder read, another folder, or none).
    void ItemsRead();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool TakesDrop(const QMimeData *dropped) const;
    static bool TakesFiles(const QDropEvent *event);
    void DragSelection();
    template <class Input> void UserInput(Input &&input, bool clickOnItem);
    void SetItems(files::NameList items);
    void Watch();
    void FollowFolder();
    // What the user sees of the list, by name, kept across a reading of its folder.
    struct TView
    {
        std::vector<std::string> selected;
        std::optional<std::string> current, top;
    };
    TView SeenView() const;
    void RestoreView(const TView &view);

    std::string FDirectory;
    const std::string FMask;
    files::NameList FItems;
    bool FHoldsFilesOfOurs = false;
    TFileListModel *FModel;
    std::unique_ptr<QMouseEvent>
        FDeferredPress; // a press on a selected item, until it is a drag or a click
    bool FInUserInput = false;
    bool FSelectionChanged = false;
    TFolderWatch FWatch;
    QTimer FFollowTimer; // the end of a burst of changes
    bool FFollowHeld = false;
    bool FFollowPending = false;
    bool FFolderLostReported = false;
};
