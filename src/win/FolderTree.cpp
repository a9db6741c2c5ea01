#include "win/FolderTree.h"

#include "win/ItemViewAccessible.h"

namespace {

// The tree: one child per folder shown.
class TFolderTreeAccessible : public TItemViewAccessible
{
public:
    explicit TFolderTreeAccessible(TFolderTree *tree)
        : TItemViewAccessible(tree, QAccessible::Tree, QAccessible::TreeItem)
    {
    }

protected:
    int RowCount() const override { return Tree()->VisibleCount(); }
    QModelIndex IndexAt(int row) const override { return Tree()->VisibleAt(row); }
    int RowOf(const QModelIndex &index) const override { return Tree()->VisibleRowOf(index); }

private:
    TFolderTree *Tree() const { return static_cast<TFolderTree *>(View()); }
};

QAccessibleInterface *FolderTreeAccessible(const QString &className, QObject *object)
{
    auto *tree = qobject_cast<TFolderTree *>(object);
    return tree && className == QLatin1String("TFolderTree") ? new TFolderTreeAccessible(tree)
                                                             : nullptr;
}

} // namespace

TFolderTree::TFolderTree(QWidget *parent)
    : QTreeView(parent)
{
    static const bool registered = (QAccessible::installFactory(FolderTreeAccessible), true);
    Q_UNUSED(registered);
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
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        Announce(QAccessible::Focus, current);
}

void TFolderTree::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    Announce(QAccessible::SelectionAdd, selected.indexes().value(0));
    Announce(QAccessible::SelectionRemove, deselected.indexes().value(0));
}

void TFolderTree::Announce(QAccessible::Event type, const QModelIndex &index)
{
    const int row = index.isValid() && QAccessible::isActive() ? VisibleRowOf(index) : -1;
    if (row < 0)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}
