#include "win/BrowseDialog.h"

#include "win/files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kPathRole = Qt::UserRole + 1;   // the folder's path, raw bytes; none for the root
constexpr int kLoadedRole = Qt::UserRole + 2; // its children have been read

QString Display(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::string Join(const std::string &folder, const std::string &name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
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

HWND WindowHandle(QWidget *window)
{
    return reinterpret_cast<HWND>(window);
}

QWidget *WidgetOf(HWND window)
{
    return reinterpret_cast<QWidget *>(window);
}

LPITEMIDLIST RunBrowseDialog(const BROWSEINFOA &info)
{
    TBrowseDialog dialog(info, WidgetOf(info.hwndOwner));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return shell::NewIdList(dialog.SelectedPath());
}

TBrowseDialog::TBrowseDialog(const BROWSEINFOA &info, QWidget *owner)
    : QDialog(owner)
    , FInfo(info)
    , FTree(new QTreeView(this))
    , FStatus(new QLabel(this))
{
    setWindowTitle(QStringLiteral("フォルダーの参照"));
    resize(340, 420);

    auto *prompt = new QLabel(this);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setText(Display(info.lpszTitle ? info.lpszTitle : ""));
    FStatus->setTextFormat(Qt::PlainText);

    auto *root = new QStandardItem(QStringLiteral("コンピューター"));
    root->setEditable(false);
    FModel.appendRow(root);
    FFileSystemRoot = AddFolder(root, "/", QStringLiteral("/"));
    const std::string home = qEnvironmentVariableIsEmpty("HOME") ? QDir::homePath().toStdString()
                                                                 : qgetenv("HOME").toStdString();
    AddFolder(root, home, Display(home.substr(home.rfind('/') + 1)));
    root->setData(true, kLoadedRole);

    FTree->setModel(&FModel);
    FTree->setHeaderHidden(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->expand(root->index());
    FTree->setCurrentIndex(root->index());
    connect(FTree, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { LoadChildren(FModel.itemFromIndex(index)); });
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TBrowseDialog::NotifySelectionChanged);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(FTree, 1);
    layout->addWidget(FStatus);
    layout->addWidget(buttons);

    Notify(BFFM_INITIALIZED, 0);
}

QStandardItem *TBrowseDialog::AddFolder(QStandardItem *parent, const std::string &path,
                                        const QString &name)
{
    auto *item = new QStandardItem(name);
    item->setEditable(false);
    item->setData(QByteArray::fromStdString(path), kPathRole);
    item->appendRow(new QStandardItem()); // shows the branch as expandable until it is read
    parent->appendRow(item);
    return item;
}

void TBrowseDialog::LoadChildren(QStandardItem *item)
{
    if (item->data(kLoadedRole).toBool())
        return;
    item->setData(true, kLoadedRole);
    item->removeRows(0, item->rowCount());
    const std::string folder = item->data(kPathRole).toByteArray().toStdString();
    // A folder that cannot be read (it may have vanished meanwhile) shows no children.
    const auto names =
        files::ListFolder(folder, files::EntryKind::Folder, [](std::string_view) { return true; });
    for (const std::string &name : names.value_or(std::vector<std::string>()))
        AddFolder(item, Join(folder, name), Display(name));
}

void TBrowseDialog::SelectPath(const std::string &path)
{
    QStandardItem *item = FFileSystemRoot;
    for (const std::string &part : Components(path)) {
        LoadChildren(item);
        QStandardItem *next = nullptr;
        for (int row = 0; row < item->rowCount() && !next; ++row) {
            const std::string childPath =
                item->child(row)->data(kPathRole).toByteArray().toStdString();
            if (childPath.substr(childPath.rfind('/') + 1) == part)
                next = item->child(row);
        }
        if (!next)
            return; // not reachable from the tree: leave the selection as it is
        FTree->expand(item->index());
        item = next;
    }
    FTree->setCurrentIndex(item->index());
    FTree->scrollTo(item->index());
}

std::string TBrowseDialog::SelectedPath() const
{
    const QModelIndex current = FTree->currentIndex();
    return current.isValid() ? current.data(kPathRole).toByteArray().toStdString() : std::string();
}

LRESULT TBrowseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto *text = reinterpret_cast<const char *>(lParam);
    if (message == BFFM_SETSTATUSTEXTA)
        FStatus->setText(Display(text ? text : ""));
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
