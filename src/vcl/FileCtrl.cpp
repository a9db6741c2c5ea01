#include "vcl/FileCtrl.h"

#include "os/files.h"
#include "os/paths.h"
#include "vcl/FileListAccessible.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

// Whether `text` has no letters with case beyond ASCII: then a name starts with it without
// regard to case exactly when its bytes do with ASCII letters folded, and the list's order
// keeps those names together. U+FFFD, shown for bytes that are not UTF-8, is left to Qt.
bool CaseIsAscii(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [](char32_t c) {
        return c < 0x80 || (c != QChar::ReplacementCharacter && QChar::toLower(c) == c &&
                            QChar::toUpper(c) == c && QChar::toCaseFolded(c) == c);
    });
}

// Every row has the same height, as in the form library's fixed-height list boxes.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 13;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }
};

} // namespace

// Shows the list box's names without copying them.
class TFileListModel : public QAbstractListModel
{
public:
    explicit TFileListModel(const files::NameList &items, QObject *parent)
        : QAbstractListModel(parent)
        , FItems(items)
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(FItems.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return paths::DisplayText(FItems[size_t(index.row())]);
    }

    // The type-ahead's search (the first name from `start` on, round again, that starts with
    // the typed text without regard to case) as a binary search over the sorted names.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        const QString text = value.toString();
        if (role != Qt::DisplayRole || hits != 1 ||
            (flags & ~Qt::MatchWrap) != Qt::MatchStartsWith || !CaseIsAscii(text))
            return QAbstractListModel::match(start, role, value, hits, flags);
        const auto [first, last] = FItems.RowsStartingWith(text.toStdString());
        const size_t from = size_t(std::max(start.row(), 0));
        if (first == last || (from >= last && !(flags & Qt::MatchWrap)))
            return {};
        return {index(int(from < last ? std::max(from, first) : first), start.column())};
    }

    using QAbstractListModel::beginResetModel;
    using QAbstractListModel::endResetModel;

private:
    const files::NameList &FItems;
};

bool MatchesMask(std::string_view name, std::string_view mask)
{
    // Iterative wildcard match with one backtracking point for the last "*".
    size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || paths::FoldCase(mask[m]) == paths::FoldCase(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::string NormalizeFolder(const std::string &folder)
{
    std::error_code error;
    return paths::WithoutTrailingSlash(
        std::filesystem::absolute(folder, error).lexically_normal().string());
}

files::NameList ReadFileNames(const std::string &folder, std::string_view mask, bool *ownFiles)
{
    auto names = files::ListFolder(
        folder, files::EntryKind::File, files::HiddenEntries::Skip,
        [mask](std::string_view name) { return MatchesMask(name, mask); }, ownFiles);
    if (!names)
        throw EInOutError(errno, folder);
    return std::move(*names);
}

TFileListBox::TFileListBox(std::string mask, QWidget *parent)
    : QListView(parent)
    , FMask(std::move(mask))
    , FModel(new TFileListModel(FItems, this))
{
    static const bool registered = (QAccessible::installFactory(FileListAccessible), true);
    Q_UNUSED(registered);
    setModel(FModel);
    setItemDelegate(new FixedHeightDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    const auto noteChange = [this] {
        if (FInUserInput)
            FSelectionChanged = true;
    };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, noteChange);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, noteChange);
    FFollowTimer.setSingleShot(true);
    FFollowTimer.setInterval(kFollowDelay);
    connect(&FWatch, &TFolderWatch::Changed, &FFollowTimer, qOverload<>(&QTimer::start));
    connect(&FFollowTimer, &QTimer::timeout, this, &TFileListBox::FollowFolder);
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::SetDirectory(const std::string &folder)
{
    if (folder.empty())
        return;
    const std::string normalized = NormalizeFolder(folder);
    if (normalized == FDirectory)
        return;
    bool ownFiles = false;
    files::NameList names = ReadFileNames(normalized, FMask, &ownFiles);
    FDirectory = normalized;
    FHoldsFilesOfOurs = ownFiles;
    SetItems(std::move(names));
    Watch();
}

void TFileListBox::ShowWorkingFolder()
{
    std::error_code error;
    const std::string workingFolder = std::filesystem::current_path(error).string();
    if (error)
        return;
    try {
        SetDirectory(workingFolder);
    } catch (const EInOutError &) {
        FDirectory = workingFolder;
        FHoldsFilesOfOurs = false;
        SetItems({});
        Watch();
    }
}

void TFileListBox::Update(LossReport report)
{
    if (FDirectory.empty())
        return;
    bool ownFiles = false;
    files::NameList names;
    try {
        names = ReadFileNames(FDirectory, FMask, &ownFiles);
    } catch (const EInOutError &) {
        if (std::exchange(FFolderLostReported, true) && report == LossReport::Once)
            return;
        throw; // to the error report
    }
    FHoldsFilesOfOurs = ownFiles;
    SetItems(std::move(names));
    Watch(); // again, when the folder was gone and is back
}

void TFileListBox::HoldFollowing(bool held)
{
    FFollowHeld = held;
    if (!held && std::exchange(FFollowPending, false))
        FFollowTimer.start();
}

void TFileListBox::Watch()
{
    FFolderLostReported = false;
    FFollowTimer.stop();
    // A folder the system cannot watch (no inotify there, the limit of watches reached) is
    // read only when told, as before.
    FWatch.Watch(FDirectory);
}

void TFileListBox::FollowFolder()
{
    if (FFollowHeld) {
        FFollowPending = true;
        Q_EMIT FolderFollowed();
        return;
    }
    bool ownFiles = false;
    files::NameList names;
    try {
        names = ReadFileNames(FDirectory, FMask, &ownFiles);
    } catch (const EInOutError &) {
        if (!std::exchange(FFolderLostReported, true) && Application)
            Application->HandleException(std::current_exception());
        Q_EMIT FolderFollowed();
        return;
    }
    FFolderLostReported = false;
    const TView view = SeenView();
    FHoldsFilesOfOurs = ownFiles;
    SetItems(std::move(names));
    RestoreView(view);
    Q_EMIT FolderFollowed();
}

TFileListBox::TView TFileListBox::SeenView() const
{
    const auto nameAt = [this](const QModelIndex &index) {
        return index.isValid() ? std::optional<std::string>(FItems[size_t(index.row())])
                               : std::nullopt;
    };
    TView view{{}, nameAt(currentIndex()), nameAt(indexAt(QPoint(0, 0)))};
    for (const int row : SelectedRows())
        view.selected.emplace_back(FItems[size_t(row)]);
    return view;
}

void TFileListBox::RestoreView(const TView &view)
{
    const auto indexOf = [this](const std::optional<std::string> &name) {
        const size_t row = name ? FItems.RowOf(*name) : FItems.size();
        return row < FItems.size() ? FModel->index(int(row)) : QModelIndex();
    };
    std::vector<int> rows;
    for (const std::string &name : view.selected) {
        if (const QModelIndex index = indexOf(name); index.isValid())
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QItemSelection selection; // one range per run of rows
    for (size_t first = 0, last; first < rows.size(); first = last) {
        for (last = first + 1; last < rows.size() && rows[last] == rows[last - 1] + 1;)
            ++last;
        selection.append(
            QItemSelectionRange(FModel->index(rows[first]), FModel->index(rows[last - 1])));
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
    if (const QModelIndex index = indexOf(view.current); index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (const QModelIndex index = indexOf(view.top); index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TFileListBox::SetItems(files::NameList items)
{
    FModel->beginResetModel();
    FItems = std::move(items);
    FModel->endResetModel();
    Q_EMIT ItemsRead();
}

int TFileListBox::ItemIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFileListBox::SetItemIndex(int index)
{
    setCurrentIndex(FModel->index(index));
}

bool TFileListBox::Selected(int index) const
{
    return selectionModel()->isSelected(FModel->index(index));
}

void TFileListBox::SetSelected(int index, bool selected)
{
    selectionModel()->select(FModel->index(index), selected ? QItemSelectionModel::Select
                                                            : QItemSelectionModel::Deselect);
}

std::vector<int> TFileListBox::SelectedRows() const
{
    // From the selection's ranges: asking each row would walk every range once per row.
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::string TFileListBox::FileName() const
{
    const int index = ItemIndex();
    if (index < 0 || !Selected(index))
        return {};
    return paths::Join(FDirectory, FItems[size_t(index)]);
}

void TFileListBox::SetItemHeight(int height)
{
    static_cast<FixedHeightDelegate *>(itemDelegate())->height = height;
    reset();
}

template <class Input> void TFileListBox::UserInput(Input &&input, bool clickOnItem)
{
    FInUserInput = true;
    FSelectionChanged = false;
    input();
    FInUserInput = false;
    if (clickOnItem || FSelectionChanged)
        Q_EMIT Click();
}

void TFileListBox::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A plain press on a selected replay may start a drag of the whole selection: what it
    // does to the selection waits for the release.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        index.isValid() && selectionModel()->isSelected(index)) {
        FDeferredPress.reset(event->clone());
        event->accept();
        return;
    }
    UserInput([&] { QListView::mousePressEvent(event); }, index.isValid());
}

void TFileListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (FDeferredPress) {
        const QPoint moved = event->position().toPoint() - FDeferredPress->position().toPoint();
        if (moved.manhattanLength() >= QApplication::startDragDistance()) {
            FDeferredPress.reset();
            DragSelection();
        }
        return;
    }
    UserInput([&] { QListView::mouseMoveEvent(event); }, false);
}

void TFileListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (const std::unique_ptr<QMouseEvent> press = std::move(FDeferredPress)) {
        UserInput(
            [&] {
                QListView::mousePressEvent(press.get());
                QListView::mouseReleaseEvent(event);
            },
            true);
        return;
    }
    UserInput([&] { QListView::mouseReleaseEvent(event); }, false);
}

void TFileListBox::keyPressEvent(QKeyEvent *event)
{
    UserInput([&] { QListView::keyPressEvent(event); }, false);
}

namespace {

// What a drag of a list's replays carries besides the files: the process and the list it comes
// from, so that only a drop on the other list of this same program counts as a transfer.
const QString kReplayDragFormat = QStringLiteral("application/x-mokeran-replays");

bool IsOwnDrag(const QMimeData *dropped)
{
    return dropped->data(kReplayDragFormat).split(':').value(0) ==
           QByteArray::number(QCoreApplication::applicationPid());
}

QUrl FileUrl(const std::string &path)
{
    // Percent-encoded from the bytes, so that a name not in UTF-8 keeps them.
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

} // namespace

QMimeData *TFileListBox::NewDragData() const
{
    auto *replays = new QMimeData;
    replays->setData(kReplayDragFormat, QByteArray::number(QCoreApplication::applicationPid()) +
                                            ':' + objectName().toUtf8());
    QList<QUrl> files;
    for (const int row : SelectedRows())
        files.push_back(FileUrl(paths::Join(FDirectory, FItems[size_t(row)])));
    replays->setUrls(files);
    return replays;
}

bool TFileListBox::TakesDrop(const QMimeData *dropped) const
{
    const QList<QByteArray> parts = dropped->data(kReplayDragFormat).split(':');
    return parts.size() == 2 && IsOwnDrag(dropped) && !parts[1].isEmpty() &&
           parts[1] != objectName().toUtf8();
}

bool TFileListBox::TakesFiles(const QDropEvent *event)
{
    return event->mimeData()->hasUrls() && !IsOwnDrag(event->mimeData()) &&
           (event->possibleActions() & Qt::CopyAction);
}

bool TFileListBox::Lists(std::string_view name) const
{
    return !name.starts_with('.') && MatchesMask(name, FMask);
}

void TFileListBox::DragSelection()
{
    // Offered as a copy only, so that a file manager never takes a replay away from its list.
    auto *drag = new QDrag(this);
    drag->setMimeData(NewDragData());
    drag->exec(Qt::CopyAction);
}

void TFileListBox::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

// The other list takes this program's replays; any list takes other programs' files, a move
// with Shift held.
void TFileListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (TakesDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else if (TakesFiles(event)) {
        const bool move = event->modifiers() & Qt::ShiftModifier;
        event->setDropAction(move && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction
                                                                                 : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFileListBox::dropEvent(QDropEvent *event)
{
    const bool ownReplays = TakesDrop(event->mimeData());
    if (!ownReplays && !TakesFiles(event)) {
        event->ignore();
        return;
    }
    // Told as a copy whatever is done: a program that removes what it dragged after a move
    // never removes a file that could not be moved here.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Once the drag has ended: the transfer may show boxes and re-reads both lists.
    if (ownReplays) {
        QMetaObject::invokeMethod(this, &TFileListBox::ReplaysDropped, Qt::QueuedConnection);
        return;
    }
    const QList<QUrl> files = event->mimeData()->urls();
    const bool move = event->modifiers() & Qt::ShiftModifier;
    QMetaObject::invokeMethod(
        this, [this, files, move] { Q_EMIT FilesDropped(files, move); }, Qt::QueuedConnection);
}
