// The folder-browse dialog behind SHBrowseForFolderA, on Qt: the prompt, a tree of folders
// under a virtual root "コンピューター" (holding the drives of drives.h: "/", the home folder and
// the Wine prefixes' C: drives), a status line, OK and キャンセル. Children are read when a
// branch is first expanded, so large folders open quickly. Folders whose names start with "."
// are left out of the tree, except those on the way to the folder the dialog was asked to
// select, and all of them while "隠しフォルダーを表示" (Ctrl+H, or the tree's context menu) is on.
// A path can be typed or pasted in a field above the tree (win/PathField.h), opened by
// "場所を入力" (Ctrl+L) or by typing "/" or "~" in the tree.
// It takes BFFM_SETSELECTIONA and BFFM_SETSTATUSTEXTA and calls the browse callback with
// BFFM_INITIALIZED once ready and BFFM_SELCHANGED on every change of selection.
#pragma once

#include "win/FolderTree.h"
#include "win/shlobj.h"
#include "win/winuser.h"

#include <QDialog>
#include <QStandardItemModel>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QTreeView;

class THiddenFolderFilter;
class TPathField;
class TStatusLine;

namespace shell {

// What SHBrowseForFolderA shows; tests put a scripted dialog here. Empty: the Qt dialog.
using TBrowseRunner = std::function<LPITEMIDLIST(const BROWSEINFOA &)>;
void SetBrowseRunner(TBrowseRunner runner);

} // namespace shell

class TBrowseDialog : public QDialog, public TMessageTarget
{
    Q_OBJECT
public:
    TBrowseDialog(const BROWSEINFOA &info, QWidget *owner);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The selected folder's path; empty for the virtual root.
    std::string SelectedPath() const;

    QTreeView *Tree() const { return FTree; }
    QLabel *StatusLine() const;
    QAction *ShowHiddenFolders() const { return FShowHidden; }
    QAction *OpenPathField() const { return FOpenPath; }
    TPathField *PathField() const { return FPathField; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStandardItem *NewFolder(const std::string &path, const QString &name) const;
    void LoadChildren(QStandardItem *item);
    static QStandardItem *ChildNamed(QStandardItem *item, const std::string &name);
    // Selects the folder `path` in the tree, expanding the way to it; false when it cannot be
    // reached there.
    bool SelectPath(const std::string &path);
    void SetHiddenFoldersShown(bool shown);
    // Shows the path field holding `text`; empty: the selected folder's path, all selected.
    void ShowPathField(const QString &text);
    void HidePathField();
    // Goes to the folder typed in the path field, or says in the status line why not.
    void GoToTypedPath();
    // Why the typed `text` leads to no folder, for the status line.
    static QString NoFolderReason(const QString &text, int error);
    QStandardItem *ItemAt(const QModelIndex &viewIndex) const;
    QModelIndex ViewIndex(const QStandardItem *item) const;
    void Notify(UINT message, LPARAM parameter);
    void NotifySelectionChanged();

    const BROWSEINFOA &FInfo;
    QStandardItemModel FModel;
    THiddenFolderFilter *FFilter;
    QStandardItem *FComputer;
    TFolderTree *FTree;
    TStatusLine *FStatus;
    QAction *FShowHidden;
    TPathField *FPathField;
    QAction *FOpenPath;
};
