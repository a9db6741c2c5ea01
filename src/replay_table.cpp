/*
 * Runs a window in which a table and a chart show the same rows: FRows holds them, and FOrder
 * sorts and filters them for both. A change of any filter control goes to ApplyFilter, which hands
 * FOrder a complete filter; FOrder's layout signals then hold the scroll position, renew the
 * counts and start the chart's timer. Rows read later come in through FRows, whose signals extend
 * the car and driver boxes and fit the columns. Row numbers are of two kinds, places in FOrder and
 * rows of FRows, and are mapped whenever they pass from one to the other. State and SetState carry
 * the layout and the filter out of the window and back in.
 */
#include "replay_table.h"

#include "os/file_writes.h"
#include "os/paths.h"
#include "replay_chart.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/winuser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

// A car as its box lists it: its name as the game's own folder spells it, and the code too
// where several codes have that name.
QString CarText(int code)
{
    // The name is looked up in one folder's spelling for every car, so a car has one item
    // whichever folder its rows come from. If code 200 has the shared name, its item reads
    // "UNKNOWN (200)", which tells it from the others.
    const QString name = CarName(std::uint8_t(code), TReplaySide::Sr2Folder);
    return name == QStringLiteral("UNKNOWN") ? QStringLiteral("%1 (%2)").arg(name).arg(code) : name;
}

// Where a window stored at `place` is shown: on a screen, as the main window's stored place is
// checked, and wholly within the screen it stands on most (a place stored at another scale or
// on a larger screen would leave its chart off the screen).
QRect OnScreens(const QRect &place)
{
    // Without a primary screen there is nothing to check against, and the place is returned as it
    // came.
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return place;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    QPoint corner =
        PositionOnScreens(place.topLeft(), place.size(), 0, screens, primary->availableGeometry());
    // The screen it stands on most.
    QRect area = primary->availableGeometry();
    // Starts below zero so that the first real overlap wins. On a tie the earlier screen stays,
    // and with no overlap at all `area` remains the primary screen's. The product is taken in 64
    // bits so that large sizes cannot overflow it.
    std::int64_t most = -1;
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(QRect(corner, place.size()));
        const std::int64_t shared = std::int64_t(common.width()) * common.height();
        if (!common.isEmpty() && shared > most) {
            most = shared;
            area = screen;
        }
    }
    // The size is cut to the area before the corner is clamped: std::clamp needs its lower bound
    // not above its upper one, which a window wider or taller than the screen would break.
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 that is 1920 wide,
    // right() is 1919, and a window 800 wide may start at 1120 at most.
    const QSize size = place.size().boundedTo(area.size());
    corner = {std::clamp(corner.x(), area.left(), area.right() + 1 - size.width()),
              std::clamp(corner.y(), area.top(), area.bottom() + 1 - size.height())};
    return {corner, size};
}

// Adds `text` with `data` to `box` after its first item, in the order of the texts, unless it
// is there.
void AddSorted(QComboBox *box, const QString &text, const QVariant &data)
{
    // Items are matched by their data, not their text, because the data is what the filter
    // compares and what SetState looks for.
    if (box->findData(data) >= 0)
        return;
    // Counting from 1 keeps the item for every row at the top, where SetState expects it as index
    // 0. The scan relies on the later items being in order already, which holds as long as they
    // are added only here.
    int at = 1;
    while (at < box->count() && box->itemText(at) < text)
        ++at;
    box->insertItem(at, text, data);
}

} // namespace

// The members are built in the order the class declares them, so FRows must stay declared before
// FOrder, and both before FChart, which takes references to them.
TReplayTable::TReplayTable(QWidget *owner)
    : QMainWindow(owner)
    , FRows(new TReplayRows(this))
    , FOrder(new TReplayOrder(*FRows, this))
    , FFilter(new QLineEdit(this))
    , FModeBox(new QComboBox(this))
    , FCarBox(new QComboBox(this))
    , FDriverBox(new QComboBox(this))
    , FBestOnly(new QCheckBox(QCoreApplication::translate("mokeran", "ベストタイムのみ"), this))
    , FTable(new QTableView(this))
    , FChart(new TReplayChart(*FRows, *FOrder, this))
    , FSplitter(new QSplitter(Qt::Vertical, this))
    , FChartBox(new QCheckBox(QCoreApplication::translate("mokeran", "グラフ(&G)"), this))
    , FChartTimer(new QTimer(this))
    , FStatus(new QLabel(this))
{
    // Set first, because SetUpTable takes the table's accessible name from the title. SetUpTable
    // in turn comes before SetUpChart, which needs the selection model that the table gets with
    // its model.
    setWindowTitle(QCoreApplication::translate("mokeran", "リプレイ一覧"));
    SetUpTable();
    SetUpChart();
    QMenu *file = menuBar()->addMenu(QCoreApplication::translate("mokeran", "ファイル(&F)"));
    QAction *saveCsv = file->addAction(QCoreApplication::translate("mokeran", "CSV で保存(&S)..."));
    saveCsv->setShortcut(QKeySequence::Save);
    connect(saveCsv, &QAction::triggered, this,
            [this] { RunHandler([this] { SaveShownRowsAs(); }); });
    statusBar()->setAccessibleName(QCoreApplication::translate("mokeran", "状態"));
    statusBar()->addWidget(FStatus, 1);
    statusBar()->addPermanentWidget(FChartBox);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(FilterRow());
    layout->addWidget(FSplitter, 1);
    setCentralWidget(central);
    // Asked for once the central widget is in place, since DefaultSize also reads the window's own
    // size hint.
    resize(DefaultSize());

    // Connected after FilterRow has filled the boxes: the first item added to an empty box becomes
    // its current one and signals a change, which would otherwise filter in the middle of the
    // set-up.
    connect(FFilter, &QLineEdit::textChanged, this, &TReplayTable::ApplyFilter);
    connect(FModeBox, &QComboBox::currentIndexChanged, this, &TReplayTable::ApplyFilter);
    connect(FCarBox, &QComboBox::currentIndexChanged, this, &TReplayTable::ApplyFilter);
    connect(FDriverBox, &QComboBox::currentIndexChanged, this, &TReplayTable::ApplyFilter);
    connect(FBestOnly, &QCheckBox::toggled, this, &TReplayTable::ApplyFilter);
    connect(FRows, &QAbstractItemModel::dataChanged, this, &TReplayTable::ListCarsAndDrivers);
    connect(FTable, &QAbstractItemView::activated, this, &TReplayTable::ChooseCurrent);
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, FFilter, [this] {
        FFilter->setFocus(Qt::ShortcutFocusReason);
        FFilter->selectAll();
    });
    FTable->installEventFilter(this); // its own Ctrl+C copies one cell
    // The top row has to be noted before the rows move, while the view still shows the old order;
    // KeepInView uses the note once they have moved.
    connect(FOrder, &QAbstractItemModel::layoutAboutToBeChanged, this, &TReplayTable::NoteTopRow);
    connect(FOrder, &QAbstractItemModel::layoutChanged, this, &TReplayTable::KeepInView);
    connect(FOrder, &QAbstractItemModel::layoutChanged, this, &TReplayTable::ShowCounts);
    connect(FRows, &TReplayRows::ReadingProgressed, this, &TReplayTable::ShowCounts);
    ShowCounts();
}

QLayout *TReplayTable::FilterRow()
{
    auto *filterLabel = new QLabel(QCoreApplication::translate("mokeran", "絞り込み(&F):"), this);
    filterLabel->setBuddy(FFilter);
    FFilter->setClearButtonEnabled(true);
    FFilter->setAccessibleName(QCoreApplication::translate("mokeran", "絞り込み"));
    // The clear button is a child that the field makes when the button is enabled, so it can be
    // found and named only after that call.
    for (QToolButton *clear : FFilter->findChildren<QToolButton *>()) {
        clear->setAccessibleName(QCoreApplication::translate("mokeran", "絞り込みを消去"));
        clear->setToolTip(clear->accessibleName());
    }
    // Beside its title, a box's first item keeps every row.
    const QString all = QCoreApplication::translate("mokeran", "すべて");
    // The data -1, and the empty string for drivers, stand for no restriction. SetState looks for
    // the same values, so a filter without a mode, car or driver finds this item.
    FModeBox->addItem(all, -1);
    for (int mode = 1; mode <= 4; ++mode)
        FModeBox->addItem(ModeName(std::uint8_t(mode)), mode);
    FCarBox->addItem(all, -1);
    FDriverBox->addItem(all, QString());
    auto *row = new QHBoxLayout;
    row->addWidget(filterLabel);
    row->addWidget(FFilter, 1);
    // Each box by its title: a screen reader names a box by its label (its own name is the
    // item chosen).
    for (const auto &[title, box] : {std::pair{"MODE", FModeBox}, std::pair{"CAR", FCarBox},
                                     std::pair{"DRIVER", FDriverBox}}) {
        auto *label = new QLabel(QString::fromLatin1(title), this);
        label->setBuddy(box);
        // As narrow as a short item when the window is: its list shows every item whole.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(6);
        box->setAccessibleName(label->text());
        row->addWidget(label);
        row->addWidget(box);
    }
    row->addWidget(FBestOnly);
    return row;
}

void TReplayTable::SetUpTable()
{
    // The model comes first: the header has no sections to size or sort by until the table has its
    // columns.
    FTable->setModel(FOrder);
    FTable->setAccessibleName(windowTitle());
    FTable->setSortingEnabled(true);
    FTable->sortByColumn(TReplayRows::Name, Qt::AscendingOrder);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setTextElideMode(Qt::ElideMiddle);
    FTable->setWordWrap(false);
    FTable->verticalHeader()->hide();
    FTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView &header = *FTable->horizontalHeader();
    header.setSectionsMovable(true);
    // The names take the room the other columns leave: never the last column, nor cut while
    // another has room to spare.
    header.setStretchLastSection(false);
    // The stretched column takes a new width whenever the window or another column changes, so the
    // loops over the columns and the resize handler below leave it out.
    header.setSectionResizeMode(TReplayRows::Name, QHeaderView::Stretch);
    // These first widths are set before sectionResized is connected, so they do not pass for the
    // user's choice.
    for (int column = 0; column < TReplayRows::ColumnCount; ++column) {
        if (column != TReplayRows::Name)
            header.resizeSection(column, NaturalWidth(column));
    }
    connect(&header, &QHeaderView::sectionResized, this, [this](int column) {
        if (!FFittingColumns && column != TReplayRows::Name)
            FColumnsChosen = true; // by the user: kept as they are
    });
    // Fits at the first progress signal, so that early rows are readable, and again when nothing
    // is left unread. With signals at 300, 200, 100 and 0 rows unread, the first and the last fit
    // and the two between do not, which keeps the columns from shifting all through the reading.
    connect(FRows, &TReplayRows::ReadingProgressed, this, [this] {
        if (!std::exchange(FColumnsFitted, true) || FRows->Unread() == 0)
            FitColumnsToRows();
    });
}

// Each column but the names as wide as what its rows hold (a thousand of them looked at),
// unless the user has sized the columns.
void TReplayTable::FitColumnsToRows()
{
    // Also set by SetState when it restores widths, so a kept layout is not refitted as the rows
    // are read.
    if (FColumnsChosen)
        return;
    // Resizing a column emits sectionResized at once, within the call. Without this flag the
    // handler in SetUpTable would record the fit as the user's choice, and the second fit would
    // not take place.
    FFittingColumns = true;
    for (int column = 0; column < TReplayRows::ColumnCount; ++column) {
        if (column != TReplayRows::Name)
            FTable->resizeColumnToContents(column);
    }
    FFittingColumns = false;
}

// The width a column needs for its title and its widest usual text, in the table's font.
int TReplayTable::NaturalWidth(int column) const
{
    // Indexed by the column's logical number, so the texts must follow the order of TReplayRows'
    // columns. A column added there needs a text here too, or its entry is a null pointer.
    static const char *const kWidest[TReplayRows::ColumnCount] = {"SR2",
                                                                  "TA_DESERT_20241231_03.sr2",
                                                                  "0000-00-00 00:00",
                                                                  "00000000",
                                                                  "10 YEAR CHAMPIONSHIP",
                                                                  "MOUNTAIN NIGHT",
                                                                  "WWWWWWW",
                                                                  "-00'-00\"-000",
                                                                  "CELICA ST185(REPSOL)"};
    const QFontMetrics metrics = FTable->fontMetrics();
    const QString title = FRows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // Room for the header's margin on both sides, for the sort mark, and for one average character
    // to spare.
    const int room = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) +
                     style()->pixelMetric(QStyle::PM_HeaderMarkSize) + metrics.averageCharWidth();
    return std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(kWidest[column])) +
           room;
}

// Wide enough for every column at its natural width, within the screen.
QSize TReplayTable::DefaultSize() const
{
    // The frame and the layout's margin count twice, for left and right. The scroll bar is
    // included from the start, so that its appearing does not narrow the names.
    int width = 2 * FTable->frameWidth() + FTable->verticalScrollBar()->sizeHint().width() +
                2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    for (int column = 0; column < TReplayRows::ColumnCount; ++column)
        width += NaturalWidth(column);
    const QSize wanted(std::max(width, sizeHint().width()), 720);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? wanted.boundedTo(screen->availableGeometry().size()) : wanted;
}

// The chart under the table, drawn again a moment after the rows kept change, while shown.
void TReplayTable::SetUpChart()
{
    FSplitter->setAccessibleName(QCoreApplication::translate("mokeran", "一覧とグラフ"));
    FSplitter->addWidget(FTable);
    FSplitter->addWidget(FChart);
    // The table is pane 0 and the chart pane 1, from the order they were added in. SetState,
    // FitChartPane and Split index the sizes that way.
    FSplitter->setSizes({340, 300});
    FChartBox->setChecked(true);
    FChartTimer->setSingleShot(true);
    FChartTimer->setInterval(200);
    connect(FChartTimer, &QTimer::timeout, this, &TReplayTable::RedrawChart);
    connect(FOrder, &QAbstractItemModel::layoutChanged, this, &TReplayTable::RedrawChartSoon);
    // Rows may have changed while the chart was hidden, when RedrawChartSoon does nothing, so
    // showing it asks for a drawing. On hiding, the same call returns without starting the timer.
    connect(FChartBox, &QCheckBox::toggled, this, [this](bool shown) {
        FChart->setVisible(shown);
        RedrawChartSoon();
    });
    connect(FChart, &TReplayChart::RowPointed, this, &TReplayTable::SelectPointedRow);
    connect(FChart, &TReplayChart::Gathered, this, &TReplayTable::FitChartPane);
    // This belongs to the selection model the table has now. Setting another model on the table
    // would give it a new one, and the chart would no longer follow the selection.
    connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TReplayTable::MarkSelectedRows);
}

bool TReplayTable::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so the table's own copy does not then replace the
    // clipboard's text.
    if (watched == FTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(SelectedText());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Once its frame is known, the window and its frame on a screen.
void TReplayTable::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs for the first showing only, so a window the user has moved since is not placed again
    // when it is shown once more.
    if (std::exchange(FPlacedWithFrame, true) || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    // geometry() leaves out the frame, so the frame is added for the check and taken off again.
    // With a title bar 30 high and contents at y 0 on a screen starting at 0, the framed top is
    // -30; OnScreens brings it to 0 or below that on the screen, and the contents start at 30 or
    // lower.
    const QRect placed = OnScreens(geometry().marginsAdded(frame)).marginsRemoved(frame);
    if (placed != geometry())
        setGeometry(placed);
}

void TReplayTable::closeEvent(QCloseEvent *event)
{
    // The state is a temporary that ends with this statement, so a slot called directly must copy
    // whatever it keeps.
    Q_EMIT Closing(State());
    QMainWindow::closeEvent(event);
}

TReplayTableState TReplayTable::State() const
{
    TReplayTableState state;
    state.geometry = geometry();
    // Columns are listed by their place on screen, each with its logical number, so the list holds
    // both the order and the widths.
    const QHeaderView &header = *FTable->horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        state.columns.push_back({logical, header.sectionSize(logical)});
    }
    state.sortColumn = header.sortIndicatorSection();
    state.sortOrder = header.sortIndicatorOrder();
    state.filter = FOrder->Filter();
    state.chartShown = FChartBox->isChecked();
    state.split = Split();
    return state;
}

void TReplayTable::SetState(const TReplayTableState &state)
{
    // An empty geometry means none was kept, and the window stays at its default size.
    if (!state.geometry.isEmpty())
        setGeometry(OnScreens(state.geometry));
    QHeaderView &header = *FTable->horizontalHeader();
    FColumnsChosen = FColumnsChosen || !state.columns.empty();
    // Works from left to right: each column goes to its final place, and later moves shift only
    // those to its right. For the kept order 2, 0, 1, moving column 2 to the front gives 2, 0, 1
    // at once, and the other moves change nothing. This needs each column listed no more than
    // once.
    for (int visual = 0; visual < int(state.columns.size()); ++visual) {
        const TReplayTableState::TColumn &column = state.columns[size_t(visual)];
        header.moveSection(header.visualIndex(column.logical), visual);
        header.resizeSection(column.logical, column.width);
    }
    FTable->sortByColumn(state.sortColumn, state.sortOrder);
    const TReplayOrder::TFilter &filter = state.filter;
    // Each control set here may run ApplyFilter while the others still hold old values. That does
    // no lasting harm, because the values come from `state` and not from FOrder, and the
    // ApplyFilter below sets the complete filter.
    FFilter->setText(filter.text);
    // findData gives -1 for a value the box does not list; raising that to 0 chooses the item for
    // every row.
    FModeBox->setCurrentIndex(std::max(0, FModeBox->findData(filter.mode)));
    // Listed before any row of that car or driver is read.
    if (filter.car >= 0)
        AddSorted(FCarBox, CarText(filter.car), filter.car);
    FCarBox->setCurrentIndex(std::max(0, FCarBox->findData(filter.car)));
    if (!filter.driver.isEmpty())
        AddSorted(FDriverBox, filter.driver, filter.driver);
    FDriverBox->setCurrentIndex(std::max(0, FDriverBox->findData(filter.driver)));
    FBestOnly->setChecked(filter.bestOnly);
    ApplyFilter();
    FChartBox->setChecked(state.chartShown);
    if (!state.split.empty()) {
        // Remembered even while the chart is shrunk to its message: the panes are left alone then,
        // and FitChartPane uses this height when points are drawn again.
        FChartHeight = state.split[1];
        if (!FChartShrunk)
            FSplitter->setSizes({state.split[0], state.split[1]});
    }
}

void TReplayTable::keyPressEvent(QKeyEvent *event)
{
    // Escape is taken only when there is text to clear; otherwise it gets the usual handling.
    if (event->key() == Qt::Key_Escape && FFilter->hasFocus() && !FFilter->text().isEmpty())
        FFilter->clear();
    else
        QMainWindow::keyPressEvent(event);
}

void TReplayTable::ChooseCurrent()
{
    const QModelIndex current = FOrder->mapToSource(FTable->currentIndex());
    if (!current.isValid())
        return;
    const TReplayRow &row = FRows->Row(current.row());
    Q_EMIT ReplayChosen(row.side, row.name);
}

QString TReplayTable::SelectedText() const
{
    QModelIndexList selected = FTable->selectionModel()->selectedRows();
    std::vector<int> rows;
    for (const QModelIndex &row : selected)
        rows.push_back(row.row());
    // The selection lists its rows in the order they were picked, so they are sorted to come out
    // as the table shows them.
    std::sort(rows.begin(), rows.end());
    return Text(rows, [](QStringList cells) { return cells.join(QLatin1Char('\t')) + '\n'; });
}

QString TReplayTable::ShownCsv() const
{
    // Each place in FOrder from 0 up, so rows the filter hides are left out.
    std::vector<int> rows(size_t(FOrder->rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return Text(rows, [](QStringList cells) {
        // The titles pass through here as well as the rows. Quotes inside a cell are doubled
        // before the outer pair is added: 01'23"456 becomes "01'23""456".
        for (QString &cell : cells) {
            // Quoted where a spreadsheet would take it apart or trim it.
            if (cell.contains(QRegularExpression(QStringLiteral("[,\"\r\n]|^ | $"))))
                cell = '"' + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + '"';
        }
        return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    });
}

QString TReplayTable::Text(const std::vector<int> &rows,
                           const std::function<QString(QStringList)> &line) const
{
    // Titles and cells are taken by the same list of columns, so they line up however the user has
    // moved the columns. The title line is written even when there are no rows.
    const QHeaderView &header = *FTable->horizontalHeader();
    std::vector<int> columns; // in the order shown
    for (int visual = 0; visual < header.count(); ++visual) {
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            columns.push_back(header.logicalIndex(visual));
    }
    QStringList titles;
    for (const int column : columns)
        titles << FRows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    QString text = line(titles);
    for (const int row : rows) {
        // `rows` holds places in FOrder, which are mapped to FRows before the row is read; passing
        // row numbers of FRows would pick the wrong replays once the table is sorted.
        const TReplayRow &replay = FRows->Row(FOrder->mapToSource(FOrder->index(row, 0)).row());
        QStringList cells;
        for (const int column : columns)
            cells << TReplayRows::Text(replay, column);
        text += line(cells);
    }
    return text;
}

bool TReplayTable::SaveShownRows(const std::string &path) const
{
    return files::WriteFileAtomically(path, ShownCsv().toStdString());
}

// The rows shown saved where the user says, a CSV file.
void TReplayTable::SaveShownRowsAs()
{
    const QString title = QCoreApplication::translate("mokeran", "CSV で保存");
    QString path = QFileDialog::getSaveFileName(
        this, title,
        QDir(FCsvFolder.isEmpty() ? QDir::homePath() : FCsvFolder)
            .filePath(windowTitle() + QStringLiteral(".csv")),
        QCoreApplication::translate("mokeran", "CSV ファイル (*.csv)"));
    // The path is empty when the dialog is cancelled.
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // Kept before the writing is tried, so after a failure the next dialog still opens in the
    // folder the user chose.
    FCsvFolder = QFileInfo(path).absolutePath();
    if (!SaveShownRows(QFile::encodeName(path).toStdString()))
        Application->MessageBox(QCoreApplication::translate("mokeran", "「%1」に保存できません。%2")
                                    .arg(path, QString::fromStdString(SysErrorMessage(errno))),
                                QCoreApplication::translate("mokeran", "警告"),
                                MB_OK | MB_ICONWARNING);
}

void TReplayTable::ApplyFilter()
{
    // Reads the boxes' data rather than their texts, which may be translated. The values must stay
    // in the order of TFilter's members.
    FOrder->SetFilter({FFilter->text(), FModeBox->currentData().toInt(),
                       FCarBox->currentData().toInt(), FDriverBox->currentData().toString(),
                       FBestOnly->isChecked()});
}

void TReplayTable::ListCarsAndDrivers(const QModelIndex &first, const QModelIndex &last)
{
    // Rows often share a car or driver, and each AddSorted searches its box, so each value is
    // passed on once per call: a thousand rows with three drivers make three driver calls. The box
    // itself still turns away values listed by earlier calls.
    bool seenCar[256] = {};
    std::vector<bool> seenDriver(FRows->DriverCount());
    for (int i = first.row(); i <= last.row(); ++i) {
        const TReplayRow &row = FRows->Row(i);
        // A row without a header has no car or driver to list yet.
        if (!row.header)
            continue;
        if (!std::exchange(seenCar[row.header->CarNumber], true))
            AddSorted(FCarBox, CarText(row.header->CarNumber), row.header->CarNumber);
        if (!seenDriver[row.driver]) {
            seenDriver[row.driver] = true;
            AddSorted(FDriverBox, FRows->DriverText(row.driver), FRows->DriverText(row.driver));
        }
    }
}

void TReplayTable::NoteTopRow()
{
    const QModelIndex top = FTable->indexAt(QPoint(0, 0));
    // The row is kept as a row of FRows, because its place in FOrder is about to change. At the
    // very top -1 is kept instead, so that rows arriving above the first one come into view rather
    // than being scrolled past.
    FTopRow = FTable->verticalScrollBar()->value() == 0 || !top.isValid()
                  ? -1
                  : FOrder->mapToSource(top).row();
}

void TReplayTable::KeepInView()
{
    // Any change other than arriving rows follows the current row to its new place, if there is
    // one.
    if (FOrder->LastChange() != TReplayOrder::Change::RowsChanged) {
        if (FTable->currentIndex().isValid())
            FTable->scrollTo(FTable->currentIndex());
        return;
    }
    const QModelIndex top =
        FTopRow < 0 ? QModelIndex() : FOrder->mapFromSource(FRows->index(FTopRow, 0));
    // Three outcomes: the noted row goes back to the top, a table that was at its top stays there,
    // and if the noted row is no longer in the order, the scroll position is left alone.
    if (top.isValid())
        FTable->scrollTo(top, QAbstractItemView::PositionAtTop);
    else if (FTopRow < 0)
        FTable->scrollToTop();
}

void TReplayTable::ShowCounts()
{
    QString text = QCoreApplication::translate("mokeran", "%1 / %2 件")
                       .arg(FOrder->rowCount())
                       .arg(FRows->rowCount());
    if (const int unread = FRows->Unread())
        text += QCoreApplication::translate("mokeran", "(読み込み中 あと %1 件)").arg(unread);
    FStatus->setText(text);
}

void TReplayTable::SelectPointedRow(int row)
{
    // The chart names a row of FRows. Making it the table's current row also changes the
    // selection, so MarkSelectedRows runs and the chart is marked just as after a click in the
    // table.
    const QModelIndex index = FOrder->mapFromSource(FRows->index(row, 0));
    FTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    FTable->scrollTo(index);
}

void TReplayTable::MarkSelectedRows()
{
    std::vector<int> rows;
    // Mapped to rows of FRows, the numbering the chart uses in both directions.
    for (const QModelIndex &row : FTable->selectionModel()->selectedRows())
        rows.push_back(FOrder->mapToSource(row).row());
    FChart->MarkRows(rows);
}

void TReplayTable::RedrawChartSoon()
{
    // A running timer is not started again, so a steady stream of changes cannot put the drawing
    // off for ever: changes at 0, 50 and 150 ms give one drawing at about 200 ms.
    if (!FChart->isHidden() && !FChartTimer->isActive())
        FChartTimer->start();
}

void TReplayTable::RedrawChart()
{
    // The marks are given again after drawing, since a redraw need not change the selection and so
    // may bring no selectionChanged.
    FChart->Redraw();
    MarkSelectedRows();
}

// A chart that has only a line of text to say takes one line of height; drawing points again,
// it takes back the height it had.
void TReplayTable::FitChartPane()
{
    // Gathered may come many times with the same outcome; the panes are touched only when the
    // chart passes between message and points, so a height the user has dragged stays.
    const bool message = !FChart->Notice().isEmpty();
    if (message == FChartShrunk)
        return;
    FChartShrunk = message;
    if (message) {
        // Read before the maximum is lowered; afterwards it would be the height of one line, and
        // the chart could not get its old height back.
        FChartHeight = FSplitter->sizes()[1];
        FChart->setMaximumHeight(FChart->fontMetrics().height() + 8);
        return;
    }
    // The limit is lifted before the sizes are set, or the splitter would hold the chart to one
    // line. With panes of 600 and 24 and a remembered height of 300, the total of 624 is divided
    // into 324 and 300.
    FChart->setMaximumHeight(QWIDGETSIZE_MAX);
    const int total = FSplitter->sizes()[0] + FSplitter->sizes()[1];
    FSplitter->setSizes({total - FChartHeight, FChartHeight});
}

// The table's and the chart's heights, the chart's as it is when it draws points.
std::vector<int> TReplayTable::Split() const
{
    // While the chart is shrunk, this gives the division FitChartPane would restore, so closing
    // the window over a message does not keep a chart one line high.
    const QList<int> sizes = FSplitter->sizes();
    if (!FChartShrunk)
        return {sizes[0], sizes[1]};
    return {sizes[0] + sizes[1] - FChartHeight, FChartHeight};
}
