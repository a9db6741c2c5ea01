#include "vcl/FileListAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPointer>
#include <algorithm>
#include <map>

namespace {

// One name of the list.
class TFileItemAccessible : public QAccessibleInterface
{
public:
    TFileItemAccessible(QAbstractItemView *list, int row)
        : FList(list)
        , FRow(row)
    {
    }

    bool isValid() const override { return FList && FRow < FList->model()->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return FList ? QAccessible::queryAccessibleInterface(FList) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? Index().data().toString() : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = FList->visualRect(Index());
        return {FList->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = state.focusable = true;
        if (!isValid())
            return state;
        state.selected = FList->selectionModel()->isSelected(Index());
        state.focused = FList->hasFocus() && FList->currentIndex() == Index();
        state.invisible = !FList->viewport()->rect().intersects(FList->visualRect(Index()));
        return state;
    }

private:
    QModelIndex Index() const { return FList->model()->index(FRow, 0); }

    QPointer<QAbstractItemView> FList;
    int FRow;
};

// The list: a widget (so that the label whose buddy it is labels it) with a table interface
// of one column over its names.
class TFileListAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TFileListAccessible(QAbstractItemView *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }
    ~TFileListAccessible() override { ForgetItems(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return rowCount(); }
    QAccessibleInterface *child(int index) const override { return cellAt(index, 0); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (const auto &[row, id] : FItems) {
            if (QAccessible::accessibleInterface(id) == child)
                return row;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = List()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = List()->indexAt(local);
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = List()->currentIndex();
        return current.isValid() ? child(current.row()) : nullptr;
    }

    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (column != 0 || row < 0 || row >= rowCount())
            return nullptr;
        auto &id = FItems[row];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new TFileItemAccessible(List(), row));
        return QAccessible::accessibleInterface(id);
    }
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return List()->model()->rowCount(); }
    int selectedCellCount() const override { return selectedRowCount(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(SelectedRows().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const int row : SelectedRows())
            cells << child(row);
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return SelectedRows(); }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return List()->selectionModel()->isSelected(List()->model()->index(row, 0));
    }
    bool selectRow(int row) override
    {
        List()->selectionModel()->select(List()->model()->index(row, 0),
                                         QItemSelectionModel::Select);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        List()->selectionModel()->select(List()->model()->index(row, 0),
                                         QItemSelectionModel::Deselect);
        return true;
    }
    bool unselectColumn(int) override { return false; }

    // The rows have changed (a new folder, a re-read): the item interfaces are made anew.
    void modelChange(QAccessibleTableModelChangeEvent *) override { ForgetItems(); }

private:
    QAbstractItemView *List() const { return static_cast<QAbstractItemView *>(widget()); }

    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : List()->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void ForgetItems()
    {
        for (const auto &[row, id] : FItems)
            QAccessible::deleteAccessibleInterface(id);
        FItems.clear();
    }

    mutable std::map<int, QAccessible::Id> FItems; // made when first asked for
};

} // namespace

QAccessibleInterface *FileListAccessible(const QString &className, QObject *object)
{
    auto *list = qobject_cast<QAbstractItemView *>(object);
    return list && className == QLatin1String("TFileListBox") ? new TFileListAccessible(list)
                                                              : nullptr;
}
