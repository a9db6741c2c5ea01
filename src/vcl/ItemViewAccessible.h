// An item view of one column as screen readers see it, for views whose own Qt accessibility
// falls short (a list that its label must name, a tree without its hidden header): the view
// is a widget with a table of one column, one child per row shown; a row is an item with its
// text, place and state. A view says which rows it shows by deriving from TItemViewAccessible.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>

class QAbstractItemView;

class TItemViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    // `itemRole`: what each row is (a list item, a tree item).
    TItemViewAccessible(QAbstractItemView *view, QAccessible::Role role,
                        QAccessible::Role itemRole);
    ~TItemViewAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    // With the view's own: whether more than one row can be selected.
    QAccessible::State state() const override;
    int childCount() const override { return RowCount(); }
    QAccessibleInterface *child(int index) const override { return cellAt(index, 0); }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *cellAt(int row, int column) const override;
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return RowCount(); }
    int selectedCellCount() const override { return selectedRowCount(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    // Rows came or went: the rows' interfaces are made anew when next asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { ForgetRows(); }

protected:
    QAbstractItemView *View() const;
    // The rows shown, from the top, and where a model index stands among them (-1: not shown).
    virtual int RowCount() const = 0;
    virtual QModelIndex IndexAt(int row) const = 0;
    virtual int RowOf(const QModelIndex &index) const = 0;

private:
    QAccessibleInterface *Row(const QModelIndex &index) const;
    void ForgetRows();

    QAccessible::Role FItemRole;
    mutable QHash<QPersistentModelIndex, QAccessible::Id> FRows; // made when first asked for
};
