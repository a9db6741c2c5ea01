// The window リプレイ一覧: every replay of both lists' folders in one table, with its file's
// date and size and its header, sorted by any column and filtered by a text, with a chart of
// the times kept under it. It follows the lists: the main window hands it each list's names
// when they are read.
#pragma once

#include "replay_order.h"
#include "replay_rows.h"
#include "replay_table_state.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QSplitter;
class QTableView;
class QTimer;
class TReplayChart;

class TReplayTable : public QMainWindow
{
    Q_OBJECT
public:
    explicit TReplayTable(QWidget *owner);

    TReplayRows *Rows() const { return FRows; }
    TReplayOrder *Order() const { return FOrder; }
    QLineEdit *FilterField() const { return FFilter; }
    QComboBox *ModeBox() const { return FModeBox; }
    QComboBox *CarBox() const { return FCarBox; }
    QComboBox *DriverBox() const { return FDriverBox; }
    QCheckBox *BestOnlyBox() const { return FBestOnly; }
    QTableView *Table() const { return FTable; }
    TReplayChart *Chart() const { return FChart; }
    QCheckBox *ChartBox() const { return FChartBox; }
    QLabel *StatusLine() const { return FStatus; }

    // The selected rows as tab-separated text, with the columns' titles as its first line.
    QString SelectedText() const;
    // The rows shown, in their order and the columns', as a CSV file has them (UTF-8 once
    // written): the columns' titles, then a line for each row, CR LF after each, a cell quoted
    // where it holds a comma, a quote or a line break, or begins or ends with a blank.
    QString ShownCsv() const;
    // Writes ShownCsv() to `path` in one step; false, errno set, when it cannot.
    bool SaveShownRows(const std::string &path) const;

    TReplayTableState State() const;
    void SetState(const TReplayTableState &state);

Q_SIGNALS:
    // The window closes, leaving what it would keep.
    void Closing(const TReplayTableState &state);
    // Return or a double-click on a row: the replay it shows.
    void ReplayChosen(TReplaySide side, const std::string &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLayout *FilterRow();
    void SetUpTable();
    // The titles of the columns shown, then the cells of the rows `rows` of the order, each
    // line made by `line`.
    QString Text(const std::vector<int> &rows,
                 const std::function<QString(QStringList)> &line) const;
    void SaveShownRowsAs();
    int NaturalWidth(int column) const;
    void FitColumnsToRows();
    QSize DefaultSize() const;
    void SetUpChart();
    void ChooseCurrent();
    void ApplyFilter();
    // The cars and drivers of the rows just read that the boxes do not list yet.
    void ListCarsAndDrivers(const QModelIndex &first, const QModelIndex &last);
    // While the rows move: rows that arrive or are read again leave the row at the top at the
    // top (and the top of the table at the top); the user's sort or filter shows the current
    // row.
    void NoteTopRow();
    void KeepInView();
    void ShowCounts();
    void SelectPointedRow(int row);
    void MarkSelectedRows();
    void RedrawChartSoon();
    void RedrawChart();
    void FitChartPane();
    std::vector<int> Split() const;

    TReplayRows *FRows;
    TReplayOrder *FOrder;
    QLineEdit *FFilter;
    QComboBox *FModeBox;
    QComboBox *FCarBox;    // each car by its code
    QComboBox *FDriverBox; // each driver by the name
    QCheckBox *FBestOnly;
    QTableView *FTable;
    TReplayChart *FChart;
    QSplitter *FSplitter;
    QCheckBox *FChartBox;
    QTimer *FChartTimer; // one drawing for the changes of a fifth of a second
    QLabel *FStatus;
    QString FCsvFolder; // where the rows were last saved
    int FTopRow = -1;   // the row of the rows at the top while the rows move; -1: the table's top
    bool FColumnsChosen = false;  // widths the user set, or kept from a run before
    bool FColumnsFitted = false;  // to the first rows read
    bool FFittingColumns = false; // the widths are being set, not by the user
    bool FChartShrunk = false;    // to the one line of its message
    bool FPlacedWithFrame = false;
    int FChartHeight = 300; // the chart's when it draws points
};
