#include "replay_table.h"

#include "os/paths.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Rows without a header (unreadable, or not read yet) go last whichever way a header column is
// sorted; -1, 0 or 1 as `a` goes before, with or after `b` in the ascending order.
template <class T> int Compare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNames(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (const int order = Compare(paths::FoldCase(a[i]), paths::FoldCase(b[i])))
            return order;
    }
    if (const int order = Compare(a.size(), b.size()))
        return order;
    return a.compare(b);
}

int CompareHeaders(const TReplayRow &a, const TReplayRow &b, int column)
{
    const ReplayHeader &x = *a.header, &y = *b.header;
    switch (column) {
    case TReplayRows::Mode:
        return Compare(x.GameMode, y.GameMode);
    case TReplayRows::Time:
        return Compare(x.TimeMs, y.TimeMs);
    case TReplayRows::Driver:
        return CompareNames(x.DriverName, y.DriverName);
    default:
        return TReplayRows::Text(a, column).compare(TReplayRows::Text(b, column));
    }
}

int CompareRows(const TReplayRow &a, const TReplayRow &b, int column)
{
    switch (column) {
    case TReplayRows::Folder:
        return Compare(a.side, b.side);
    case TReplayRows::Name:
        return CompareNames(a.name, b.name);
    case TReplayRows::Modified:
        return Compare(a.modifiedMs, b.modifiedMs);
    case TReplayRows::Size:
        return Compare(a.size, b.size);
    default:
        return CompareHeaders(a, b, column);
    }
}

} // namespace

TReplayOrder::TReplayOrder(TReplayRows &rows, QObject *parent)
    : QSortFilterProxyModel(parent)
    , FRows(rows)
{
    setSourceModel(&rows);
}

void TReplayOrder::SetFilterText(const QString &text)
{
    FNeedle = text.toCaseFolded();
    invalidateRowsFilter();
}

bool TReplayOrder::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return FNeedle.isEmpty() || FRows.Row(sourceRow).folded.contains(FNeedle);
}

bool TReplayOrder::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const TReplayRow &a = FRows.Row(left.row()), &b = FRows.Row(right.row());
    const int column = left.column();
    if (column >= TReplayRows::Mode && (!a.header || !b.header)) {
        if (a.header.has_value() == b.header.has_value())
            return false;
        // Last in either order: the view reverses what this says when it sorts down.
        return a.header.has_value() == (sortOrder() == Qt::AscendingOrder);
    }
    return CompareRows(a, b, column) < 0;
}

TReplayTable::TReplayTable(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , FRows(new TReplayRows(this))
    , FOrder(new TReplayOrder(*FRows, this))
    , FFilter(new QLineEdit(this))
    , FTable(new QTableView(this))
    , FStatus(new QLabel(this))
{
    setWindowTitle(QStringLiteral("リプレイ一覧"));
    resize(760, 480);

    auto *filterLabel = new QLabel(QStringLiteral("絞り込み(&F):"), this);
    filterLabel->setBuddy(FFilter);
    FFilter->setClearButtonEnabled(true);
    FFilter->setAccessibleName(QStringLiteral("絞り込み"));
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FFilter, 1);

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
    FTable->horizontalHeader()->setSectionsMovable(true);
    FTable->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(FTable, 1);
    layout->addWidget(FStatus);

    connect(FFilter, &QLineEdit::textChanged, FOrder, &TReplayOrder::SetFilterText);
    connect(FTable, &QAbstractItemView::activated, this, &TReplayTable::ChooseCurrent);
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, FFilter, [this] {
        FFilter->setFocus(Qt::ShortcutFocusReason);
        FFilter->selectAll();
    });
    FTable->installEventFilter(this); // its own Ctrl+C copies one cell
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(FOrder, signal, this, &TReplayTable::ShowCounts);
    connect(FOrder, &QAbstractItemModel::modelReset, this, &TReplayTable::ShowCounts);
    connect(FRows, &TReplayRows::ReadingProgressed, this, &TReplayTable::ShowCounts);
    ShowCounts();
}

bool TReplayTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(SelectedText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TReplayTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && FFilter->hasFocus() && !FFilter->text().isEmpty())
        FFilter->clear();
    else
        QWidget::keyPressEvent(event);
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
    const QHeaderView &header = *FTable->horizontalHeader();
    std::vector<int> columns; // in the order shown
    for (int visual = 0; visual < header.count(); ++visual) {
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            columns.push_back(header.logicalIndex(visual));
    }
    const auto line = [&](const auto &cell) {
        QStringList cells;
        for (const int column : columns)
            cells << cell(column);
        return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    };
    QString text = line([this](int column) {
        return FRows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    });
    QModelIndexList rows = FTable->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : rows) {
        const TReplayRow &replay = FRows->Row(FOrder->mapToSource(row).row());
        text += line([&](int column) { return TReplayRows::Text(replay, column); });
    }
    return text;
}

void TReplayTable::ShowCounts()
{
    QString text = QStringLiteral("%1 / %2 件").arg(FOrder->rowCount()).arg(FRows->rowCount());
    if (FRows->ReadCount() < FRows->rowCount())
        text +=
            QStringLiteral("(読み込み中 %1 / %2)").arg(FRows->ReadCount()).arg(FRows->rowCount());
    FStatus->setText(text);
}
