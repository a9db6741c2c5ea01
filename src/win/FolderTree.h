// The folder tree of the browse dialog: a tree view of one column whose header stays out of
// what screen readers see. Qt's own tree accessibility counts a header row, hidden or not,
// and numbers the children of its focus and selection events with it; this view tells screen
// readers of its folders only (vcl/FolderTreeAccessible), and numbers its events the same way.
#pragma once

#include <QAccessible>
#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <vector>

class TFolderTree : public QTreeView
{
    Q_OBJECT
public:
    explicit TFolderTree(QWidget *parent);

    void setModel(QAbstractItemModel *model) override;

    // The folders shown, from the top: expanded branches opened, collapsed ones not.
    int VisibleCount() const;
    QModelIndex VisibleAt(int row) const;
    int VisibleRowOf(const QModelIndex &index) const; // -1 when it is not shown

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    void ForgetVisible() { FVisibleKnown = false; }
    void KnowVisible() const;
    void Announce(QAccessible::Event type, const QModelIndex &index);

    mutable std::vector<QPersistentModelIndex> FVisible;
    mutable QHash<QPersistentModelIndex, int> FRowOf;
    mutable bool FVisibleKnown = false;
};
