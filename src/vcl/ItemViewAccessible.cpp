/*
 * Presents a one-column item view to QAccessible as a table whose children are its rows. Queries
 * by number, position or focus are first turned into a model index, for which Row() then gives the
 * interface, made and registered on the first request. FRows keeps the ids, so a row gives the
 * same interface until ForgetRows() drops them all, on a model change or when the view's interface
 * ends. Which rows are shown, and in what order, comes from the derived class through RowCount(),
 * IndexAt() and RowOf().
 */
#include "vcl/ItemViewAccessible.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QTreeView>
#include <algorithm>

namespace {

// One row of the view.
class TRowAccessible : public QAccessibleInterface
{
public:
    TRowAccessible(QAbstractItemView *view, const QModelIndex &index, QAccessible::Role role)
        : FView(view)
        , FIndex(index)
        , FRole(role)
    {
    }

    // Both parts can lapse while a screen reader still holds the row: the pointer turns null with
    // the view, the persistent index turns invalid with its row. text(), rect() and state() check
    // this before they use either.
    bool isValid() const override { return FView && FIndex.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return FView ? QAccessible::queryAccessibleInterface(FView) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return FRole; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? FIndex.data().toString() : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect() is in viewport coordinates, so the viewport has to do the mapping; the view
        // itself would be off by its frame and header.
        const QRect local = FView->visualRect(FIndex);
        return {FView->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = state.focusable = true;
        if (!isValid())
            return state;
        state.selected = FView->selectionModel()->isSelected(FIndex);
        state.focused = FView->hasFocus() && FView->currentIndex() == FIndex;
        // A row scrolled out of sight does not meet the viewport, nor does one in a collapsed
        // branch, whose rectangle is empty.
        state.offscreen = !FView->viewport()->rect().intersects(FView->visualRect(FIndex));
        if (const auto *tree = qobject_cast<const QTreeView *>(FView.data())) {
            state.expandable = FView->model()->hasChildren(FIndex);
            state.expanded = tree->isExpanded(FIndex);
            // A row without children is not reported as collapsed, as there is nothing to open.
            state.collapsed = state.expandable && !state.expanded;
        }
        return state;
    }

    const QPersistentModelIndex &Index() const { return FIndex; }

private:
    QPointer<QAbstractItemView> FView;
    QPersistentModelIndex FIndex;
    QAccessible::Role FRole;
};

} // namespace

TItemViewAccessible::TItemViewAccessible(QAbstractItemView *view, QAccessible::Role role,
                                         QAccessible::Role itemRole)
    : QAccessibleWidget(view, role)
    , FItemRole(itemRole)
{
}

TItemViewAccessible::~TItemViewAccessible()
{
    // The registered rows belong to QAccessible, not to this object, and would stay registered
    // after it is gone.
    ForgetRows();
}

QAbstractItemView *TItemViewAccessible::View() const
{
    return static_cast<QAbstractItemView *>(widget());
}

void *TItemViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The base class does not know of the table, so without this branch a screen reader could not
    // reach the table methods.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TItemViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const auto mode = View()->selectionMode();
    state.multiSelectable =
        mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
    state.extSelectable = mode == QAbstractItemView::ExtendedSelection;
    return state;
}

int TItemViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // An interface of another kind gives -1, as does a row that the view does not show.
    const auto *row = dynamic_cast<const TRowAccessible *>(child);
    return row ? RowOf(row->Index()) : -1;
}

QAccessibleInterface *TItemViewAccessible::childAt(int x, int y) const
{
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? Row(index) : nullptr;
}

QAccessibleInterface *TItemViewAccessible::focusChild() const
{
    const QModelIndex current = View()->currentIndex();
    return current.isValid() ? Row(current) : nullptr;
}

QAccessibleInterface *TItemViewAccessible::cellAt(int row, int column) const
{
    // Column 0 is the only one. child() comes through here too, so an invalid index from IndexAt()
    // is what makes a row number out of range yield null.
    const QModelIndex index = column == 0 ? IndexAt(row) : QModelIndex();
    return index.isValid() ? Row(index) : nullptr;
}

QList<QAccessibleInterface *> TItemViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const int row : selectedRows())
        cells << child(row);
    return cells;
}

QList<int> TItemViewAccessible::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : View()->selectionModel()->selectedIndexes()) {
        // The selection can hold an index that is not among the rows shown; it is left out, and so
        // is not counted in selectedRowCount() either.
        if (const int row = RowOf(index); row >= 0)
            rows << row;
    }
    // The selection model promises no row order, while callers get the rows from the top down.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TItemViewAccessible::isRowSelected(int row) const
{
    return View()->selectionModel()->isSelected(IndexAt(row));
}

bool TItemViewAccessible::selectRow(int row)
{
    View()->selectionModel()->select(IndexAt(row), QItemSelectionModel::Select);
    return true;
}

bool TItemViewAccessible::unselectRow(int row)
{
    View()->selectionModel()->select(IndexAt(row), QItemSelectionModel::Deselect);
    return true;
}

QAccessibleInterface *TItemViewAccessible::Row(const QModelIndex &index) const
{
    // A missing entry is added with id 0, which means not made yet. The key is a persistent index,
    // so the entry stays with its row when the row's number changes.
    auto &id = FRows[QPersistentModelIndex(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new TRowAccessible(View(), index, FItemRole));
    return QAccessible::accessibleInterface(id);
}

void TItemViewAccessible::ForgetRows()
{
    // This deletes the interfaces as well as their ids, so a row pointer handed out earlier must
    // not be used afterwards.
    for (const QAccessible::Id id : std::as_const(FRows))
        QAccessible::deleteAccessibleInterface(id);
    FRows.clear();
}
