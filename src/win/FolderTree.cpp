#include "win/FolderTree.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace {

// One folder of the tree.
class TFolderAccessible : public QAccessibleInterface
{
public:
    TFolderAccessible(TFolderTree *tree, const QModelIndex &index)
        : FTree(tree)
        , FIndex(index)
    {
    }

    bool isValid() const override { return FTree && FIndex.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return FTree ? QAccessible::queryAccessibleInterface(FTree) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? FIndex.data().toString() : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = FTree->visualRect(FIndex);
        return {FTree->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = state.focusable = true;
        if (!isValid())
            return state;
        state.expandable = FTree->model()->hasChildren(FIndex);
        state.expanded = FTree->isExpanded(FIndex);
        state.collapsed = state.expandable && !state.expanded;
        state.selected = FTree->selectionModel()->isSelected(FIndex);
        state.focused = FTree->hasFocus() && FTree->currentIndex() == FIndex;
        state.invisible = FTree->VisibleRowOf(FIndex) < 0;
        return state;
    }

    const QPersistentModelIndex &Index() const { return FIndex; }

private:
    QPointer<TFolderTree> FTree;
    QPersistentModelIndex FIndex;
};

// The tree: one child per folder shown, and a table of one column over them.
class TFolderTreeAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TFolderTreeAccessible(TFolderTree *tree)
        : QAccessibleWidget(tree, QAccessible::Tree)
    {
    }
    ~TFolderTreeAccessible() override { ForgetFolders(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Tree()->VisibleCount(); }
    QAccessibleInterface *child(int index) const override { return cellAt(index, 0); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *folder = dynamic_cast<const TFolderAccessible *>(child);
        return folder ? Tree()->VisibleRowOf(folder->Index()) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = Tree()->indexAt(Tree()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? Folder(index) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = Tree()->currentIndex();
        return current.isValid() ? Folder(current) : nullptr;
    }

    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const QModelIndex index = column == 0 ? Tree()->VisibleAt(row) : QModelIndex();
        return index.isValid() ? Folder(index) : nullptr;
    }
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return Tree()->VisibleCount(); }
    int selectedCellCount() const override { return selectedRowCount(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : Tree()->selectionModel()->selectedIndexes())
            cells << Folder(index);
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        for (const QModelIndex &index : Tree()->selectionModel()->selectedIndexes()) {
            if (const int row = Tree()->VisibleRowOf(index); row >= 0)
                rows << row;
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return Tree()->selectionModel()->isSelected(Tree()->VisibleAt(row));
    }
    bool selectRow(int row) override
    {
        Tree()->setCurrentIndex(Tree()->VisibleAt(row));
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Rows came or went: the folders' interfaces are made anew when next asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { ForgetFolders(); }

private:
    TFolderTree *Tree() const { return static_cast<TFolderTree *>(widget()); }

    QAccessibleInterface *Folder(const QModelIndex &index) const
    {
        auto &id = FFolders[QPersistentModelIndex(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new TFolderAccessible(Tree(), index));
        return QAccessible::accessibleInterface(id);
    }

    void ForgetFolders()
    {
        for (const QAccessible::Id id : std::as_const(FFolders))
            QAccessible::deleteAccessibleInterface(id);
        FFolders.clear();
    }

    mutable QHash<QPersistentModelIndex, QAccessible::Id> FFolders;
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
