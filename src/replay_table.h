// The window リプレイ一覧: every replay of both lists' folders in one table, with its file's
// date and size and its header, sorted by any column and filtered by a text. It follows the
// lists: the main window hands it each list's names when they are read.
#pragma once

#include "replay_rows.h"

#include <QSortFilterProxyModel>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;

// The table's order and filter over the rows.
class TReplayOrder : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TReplayOrder(TReplayRows &rows, QObject *parent = nullptr);

    // Keeps the rows whose name, driver, course or car holds `text`, without regard to case.
    void SetFilterText(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    TReplayRows &FRows;
    QString FNeedle; // case-folded
};

class TReplayTable : public QWidget
{
    Q_OBJECT
public:
    explicit TReplayTable(QWidget *owner);

    TReplayRows *Rows() const { return FRows; }
    TReplayOrder *Order() const { return FOrder; }
    QLineEdit *FilterField() const { return FFilter; }
    QTableView *Table() const { return FTable; }
    QLabel *StatusLine() const { return FStatus; }

    // The selected rows as tab-separated text, with the columns' titles as its first line.
    QString SelectedText() const;

Q_SIGNALS:
    // Return or a double-click on a row: the replay it shows.
    void ReplayChosen(TReplaySide side, const std::string &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ChooseCurrent();
    void ShowCounts();

    TReplayRows *FRows;
    TReplayOrder *FOrder;
    QLineEdit *FFilter;
    QTableView *FTable;
    QLabel *FStatus;
};
