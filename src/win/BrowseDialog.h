// The folder-browse dialog behind SHBrowseForFolderA, on Qt: the prompt, a tree of folders
// under a virtual root "コンピューター" (holding "/" and the home folder), a status line, OK and
// キャンセル. Children are read when a branch is first expanded, so large folders open quickly.
// It takes BFFM_SETSELECTIONA and BFFM_SETSTATUSTEXTA and calls the browse callback with
// BFFM_INITIALIZED once ready and BFFM_SELCHANGED on every change of selection.
#pragma once

#include "win/shlobj.h"

#include <QDialog>
#include <QStandardItemModel>
#include <string>

class QLabel;
class QTreeView;

// The window handle of a Qt window, and back.
HWND WindowHandle(QWidget *window);
QWidget *WidgetOf(HWND window);

// Runs the dialog modally; the confirmed item's ID list, or null after a cancel.
LPITEMIDLIST RunBrowseDialog(const BROWSEINFOA &info);

class TBrowseDialog : public QDialog, public TMessageTarget
{
    Q_OBJECT
public:
    TBrowseDialog(const BROWSEINFOA &info, QWidget *owner);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The selected folder's path; empty for the virtual root.
    std::string SelectedPath() const;

    QTreeView *Tree() const { return FTree; }
    QLabel *StatusLine() const { return FStatus; }

private:
    QStandardItem *AddFolder(QStandardItem *parent, const std::string &path, const QString &name);
    void LoadChildren(QStandardItem *item);
    void SelectPath(const std::string &path);
    void Notify(UINT message, LPARAM parameter);
    void NotifySelectionChanged();

    const BROWSEINFOA &FInfo;
    QStandardItemModel FModel;
    QStandardItem *FFileSystemRoot;
    QTreeView *FTree;
    QLabel *FStatus;
};
