#include "win/BrowseDialog.h"

#include "os/computer.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/typed_path.h"
#include "win/PathField.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kPathRole = Qt::UserRole + 1;   // the folder's path, raw bytes; none for the root
constexpr int kLoadedRole = Qt::UserRole + 2; // its children have been read
constexpr int kDriveRole = Qt::UserRole + 3;  // a drive: shown whatever its name

std::string PathOf(const QModelIndex &index)
{
    return index.data(kPathRole).toByteArray().toStdString();
}

// Whether `path` is `folder` or lies inside it.
bool IsWithin(const std::string &path, const std::string &folder)
{
    return path == folder || path.starts_with(paths::Join(folder, ""));
}

std::vector<std::string> Components(const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// Leaves out the folders whose names start with "." unless hidden folders are shown, they are
// drives, or they lie on the way to the selected folder.
class THiddenFolderFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetHiddenShown(bool shown)
    {
        FHiddenShown = shown;
        invalidateFilter();
    }

    void SetWay(const std::string &path)
    {
        // Only a way through hidden folders changes what is shown.
        const bool changes = !FHiddenShown && (HasHiddenStep(FWay) || HasHiddenStep(path));
        FWay = path;
        if (changes)
            invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        const std::string path = PathOf(index);
        return FHiddenShown || !paths::NameOf(path).starts_with('.') ||
               index.data(kDriveRole).toBool() || IsWithin(FWay, path);
    }

private:
    static bool HasHiddenStep(const std::string &path) { return path.find("/.") != path.npos; }

    bool FHiddenShown = false;
    std::string FWay; // the selected folder's path
};

// One line of text that never widens its window: a text too long for it is shortened in the
// middle, and the whole text is its accessible description.
class TStatusLine : public QLabel
{
public:
    explicit TStatusLine(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void SetFullText(const QString &text)
    {
        FFullText = text;
        setAccessibleDescription(text);
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide()
    {
        setText(fontMetrics().elidedText(FFullText, Qt::ElideMiddle, contentsRect().width()));
    }

    QString FFullText;
};

namespace {

shell::TBrowseRunner &Runner()
{
    static shell::TBrowseRunner runner;
    return runner;
}

LPITEMIDLIST RunBrowseDialog(const BROWSEINFOA &info)
{
    TBrowseDialog dialog(info, WidgetOf(info.hwndOwner));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return shell::NewIdList(dialog.SelectedPath());
}

} // namespace

void shell::SetBrowseRunner(TBrowseRunner runner)
{
    Runner() = std::move(runner);
}

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA *browseInfo)
{
    const LPITEMIDLIST chosen = Runner() ? Runner()(*browseInfo) : RunBrowseDialog(*browseInfo);
    if (chosen && browseInfo->pszDisplayName)
        paths::CopyToBuffer(shell::DisplayName(chosen), browseInfo->pszDisplayName, MAX_PATH);
    return chosen;
}

TBrowseDialog::TBrowseDialog(const BROWSEINFOA &info, QWidget *owner)
    : QDialog(owner)
    , FInfo(info)
    , FFilter(new THiddenFolderFilter(this))
    , FComputer(new QStandardItem(QCoreApplication::translate("mokeran", "コンピューター")))
    , FTree(new TFolderTree(this))
    , FStatus(new TStatusLine(this))
    , FShowHidden(new QAction(QCoreApplication::translate("mokeran", "隠しフォルダーを表示"), this))
    , FPathField(new TPathField(this))
    , FOpenPath(new QAction(QCoreApplication::translate("mokeran", "場所を入力"), this))
{
    setWindowTitle(QCoreApplication::translate("mokeran", "フォルダーの参照"));
    resize(340, 420);

    auto *prompt = new QLabel(this);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setText(paths::DisplayText(info.lpszTitle ? info.lpszTitle : ""));

    FComputer->setEditable(false);
    FModel.appendRow(FComputer);
    for (const TDrive &drive : ComputerDrives()) {
        QStandardItem *item = NewFolder(drive.path, paths::DisplayText(drive.caption));
        item->setData(true, kDriveRole);
        FComputer->appendRow(item);
    }
    FComputer->setData(true, kLoadedRole);

    FFilter->setSourceModel(&FModel);
    FTree->setModel(FFilter);
    FTree->setAccessibleName(prompt->text()); // for screen readers: the tree is what it asks for
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->expand(ViewIndex(FComputer));
    FTree->setCurrentIndex(ViewIndex(FComputer));
    connect(FTree, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { LoadChildren(ItemAt(index)); });
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FFilter->SetWay(SelectedPath()); });
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TBrowseDialog::NotifySelectionChanged);

    // The key of the desktop's own file choosers; also in the tree's context menu.
    FShowHidden->setCheckable(true);
    FShowHidden->setShortcut(Qt::CTRL | Qt::Key_H);
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    FTree->addAction(FShowHidden);
    connect(FShowHidden, &QAction::toggled, this, &TBrowseDialog::SetHiddenFoldersShown);

    // Ctrl+L, or a path begun with "/" or "~" in the tree, as in the desktop's file choosers.
    FOpenPath->setShortcut(Qt::CTRL | Qt::Key_L);
    FTree->addAction(FOpenPath);
    connect(FOpenPath, &QAction::triggered, this, [this] { ShowPathField(QString()); });
    FTree->installEventFilter(this);
    FPathField->setAccessibleName(QCoreApplication::translate("mokeran", "場所"));
    FPathField->hide();
    connect(FPathField, &TPathField::Entered, this, &TBrowseDialog::GoToTypedPath);
    connect(FPathField, &TPathField::Left, this, &TBrowseDialog::HidePathField);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QCoreApplication::translate("mokeran", "キャンセル"),
                       QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(FPathField);
    layout->addWidget(FTree, 1);
    layout->addWidget(FStatus);
    layout->addWidget(buttons);

    Notify(BFFM_INITIALIZED, 0);
}

QLabel *TBrowseDialog::StatusLine() const
{
    return FStatus;
}

QStandardItem *TBrowseDialog::NewFolder(const std::string &path, const QString &name) const
{
    auto *item = new QStandardItem(name);
    item->setEditable(false);
    item->setData(QByteArray::fromStdString(path), kPathRole);
    item->appendRow(new QStandardItem()); // shows the branch as expandable until it is read
    return item;
}

void TBrowseDialog::LoadChildren(QStandardItem *item)
{
    if (item->data(kLoadedRole).toBool())
        return;
    item->setData(true, kLoadedRole);
    item->removeRows(0, item->rowCount());
    const std::string folder = PathOf(item->index());
    // A folder that cannot be read (it may have vanished meanwhile) shows no children.
    const files::NameList names = files::ListSubfolders(folder, files::HiddenEntries::Keep);
    QList<QStandardItem *> children;
    for (const std::string_view name : names)
        children.push_back(NewFolder(paths::Join(folder, name), paths::DisplayText(name)));
    item->appendRows(children);
}

bool TBrowseDialog::SelectPath(const std::string &path)
{
    // The drive that holds the path most closely: a Wine prefix's C: drive before the home
    // folder, the home folder before "/".
    QStandardItem *item = nullptr;
    std::string drive;
    for (int row = 0; row < FComputer->rowCount(); ++row) {
        const std::string candidate = PathOf(FComputer->child(row)->index());
        if (IsWithin(path, candidate) && (!item || candidate.size() > drive.size())) {
            item = FComputer->child(row);
            drive = candidate;
        }
    }
    if (!item)
        return false;
    // The hidden folders on the way are shown while the tree is walked; if the path cannot be
    // reached, the way goes back to the selection as it stays.
    FFilter->SetWay(path);
    const auto keepWay = qScopeGuard([this] { FFilter->SetWay(SelectedPath()); });
    for (const std::string &part : Components(path.substr(drive.size()))) {
        LoadChildren(item);
        QStandardItem *next = ChildNamed(item, part);
        if (!next) {
            // Made since the branch was read: read it again.
            item->setData(false, kLoadedRole);
            LoadChildren(item);
            next = ChildNamed(item, part);
        }
        if (!next)
            return false; // not reachable from the tree: leave the selection as it is
        FTree->expand(ViewIndex(item));
        item = next;
    }
    FTree->setCurrentIndex(ViewIndex(item));
    FTree->scrollTo(ViewIndex(item));
    return true;
}

QStandardItem *TBrowseDialog::ChildNamed(QStandardItem *item, const std::string &name)
{
    for (int row = 0; row < item->rowCount(); ++row) {
        if (paths::NameOf(PathOf(item->child(row)->index())) == name)
            return item->child(row);
    }
    return nullptr;
}

void TBrowseDialog::SetHiddenFoldersShown(bool shown)
{
    // The selection stays: the folders on the way to it stay in the tree.
    FFilter->SetHiddenShown(shown);
    FPathField->SetHiddenFoldersOffered(shown);
    FTree->scrollTo(FTree->currentIndex());
}

bool TBrowseDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTree && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text == QStringLiteral("/") || text == QStringLiteral("~")) {
            ShowPathField(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TBrowseDialog::ShowPathField(const QString &text)
{
    FPathField->show();
    FPathField->setFocus();
    if (text.isEmpty()) {
        FPathField->setText(paths::DisplayText(SelectedPath()));
        FPathField->selectAll();
    } else {
        FPathField->setText(text);
    }
}

void TBrowseDialog::HidePathField()
{
    FPathField->hide();
    FTree->setFocus();
}

void TBrowseDialog::GoToTypedPath()
{
    // A path pasted from elsewhere may bring spaces at its end; a name may end with one too.
    const QString typed = FPathField->text();
    const std::string base = SelectedPath().empty() ? files::HomeFolder() : SelectedPath();
    int error = 0;
    for (const QString &text : {typed, typed.trimmed()}) {
        const std::optional<std::string> path = paths::FromTyped(text, files::HomeFolder(), base);
        const std::optional<std::string> folder = path ? files::RealFolder(*path) : std::nullopt;
        if (folder && SelectPath(*folder)) {
            HidePathField();
            return;
        }
        // Said of the text as typed: EXDEV for a place of another computer.
        if (!error)
            error = folder ? ENOENT : errno;
    }
    FStatus->SetFullText(NoFolderReason(typed, error));
}

QString TBrowseDialog::NoFolderReason(const QString &text, int error)
{
    switch (error) {
    case ENOENT:
        return QCoreApplication::translate("mokeran", "フォルダ「%1」は存在しません。").arg(text);
    case ENOTDIR:
        return QCoreApplication::translate("mokeran", "「%1」はフォルダではありません。").arg(text);
    case EXDEV:
        return QCoreApplication::translate("mokeran",
                                           "「%1」はこのコンピューターのフォルダではありません。")
            .arg(text);
    default:
        return QCoreApplication::translate("mokeran", "フォルダ「%1」を開けません。").arg(text);
    }
}

QStandardItem *TBrowseDialog::ItemAt(const QModelIndex &viewIndex) const
{
    return FModel.itemFromIndex(FFilter->mapToSource(viewIndex));
}

QModelIndex TBrowseDialog::ViewIndex(const QStandardItem *item) const
{
    return FFilter->mapFromSource(item->index());
}

std::string TBrowseDialog::SelectedPath() const
{
    const QModelIndex current = FTree->currentIndex();
    return current.isValid() ? PathOf(current) : std::string();
}

LRESULT TBrowseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto *text = reinterpret_cast<const char *>(lParam);
    if (message == BFFM_SETSTATUSTEXTA)
        FStatus->SetFullText(paths::DisplayText(text ? text : ""));
    else if (message == BFFM_SETSELECTIONA && wParam != 0 && text)
        SelectPath(text);
    return 0;
}

void TBrowseDialog::Notify(UINT message, LPARAM parameter)
{
    if (FInfo.lpfn)
        FInfo.lpfn(Handle(), message, parameter, FInfo.lParam);
}

void TBrowseDialog::NotifySelectionChanged()
{
    const LPITEMIDLIST item = shell::NewIdList(SelectedPath());
    Notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item));
    shell::FreeIdList(item);
}
