/*
 * Numbers the rows a tree view currently shows, from the top down, and sends accessibility events
 * for focus and selection with those numbers. The numbering is built on the first query and only
 * marked stale when a branch opens or closes or the model changes shape, so a burst of changes
 * costs one rebuild. Code that needs a row number goes through KnowVisible first.
 */
#include "win/FolderTree.h"

TFolderTree::TFolderTree(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    connect(this, &QTreeView::expanded, this, &TFolderTree::ForgetVisible);
    connect(this, &QTreeView::collapsed, this, &TFolderTree::ForgetVisible);
}

void TFolderTree::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    ForgetVisible();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this, &TFolderTree::ForgetVisible);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TFolderTree::ForgetVisible);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TFolderTree::ForgetVisible);
    connect(model, &QAbstractItemModel::modelReset, this, &TFolderTree::ForgetVisible);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TFolderTree::ForgetVisible);
}

void TFolderTree::KnowVisible() const
{
    if (FVisibleKnown)
        return;
    FVisible.clear();
    FRowOf.clear();
    const QModelIndex first = model() ? model()->index(0, 0, rootIndex()) : QModelIndex();
    // indexBelow follows what is shown and skips closed branches. With A open over B, then C, the
    // numbers are A 0, B 1, C 2. An empty model gives an invalid first index and so no rows.
    for (QModelIndex index = first; index.isValid(); index = indexBelow(index)) {
        FRowOf.insert(index, int(FVisible.size()));
        FVisible.emplace_back(index);
    }
    FVisibleKnown = true;
}

int TFolderTree::VisibleCount() const
{
    KnowVisible();
    return int(FVisible.size());
}

QModelIndex TFolderTree::VisibleAt(int row) const
{
    KnowVisible();
    return row >= 0 && row < int(FVisible.size()) ? QModelIndex(FVisible[size_t(row)])
                                                  : QModelIndex();
}

int TFolderTree::VisibleRowOf(const QModelIndex &index) const
{
    KnowVisible();
    return FRowOf.value(QPersistentModelIndex(index), -1);
}

// What QTreeView would do, but for the numbers of the children in its events.
void TFolderTree::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Goes past QTreeView to its base on purpose: QTreeView's version would send its own event,
    // numbered with the header row.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        Announce(QAccessible::Focus, current);
}

void TFolderTree::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    // Only the first index of a change is announced. When nothing was selected or deselected,
    // value(0) is an invalid index, which Announce drops.
    Announce(QAccessible::SelectionAdd, selected.indexes().value(0));
    Announce(QAccessible::SelectionRemove, deselected.indexes().value(0));
}

void TFolderTree::Announce(QAccessible::Event type, const QModelIndex &index)
{
    // isActive is asked before VisibleRowOf, so the rows are not walked when no assistive tool is
    // listening.
    const int row = index.isValid() && QAccessible::isActive() ? VisibleRowOf(index) : -1;
    if (row < 0)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}
