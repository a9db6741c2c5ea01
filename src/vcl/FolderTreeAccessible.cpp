/*
 * Presents the folder tree to screen readers as a flat run of children, with the tree itself
 * translating between visible rows and indexes.
 */
#include "vcl/FolderTreeAccessible.h"

#include "vcl/ItemViewAccessible.h"
#include "win/FolderTree.h"

namespace {

// The tree: one child per folder shown.
class TFolderTreeAccessible : public TItemViewAccessible
{
public:
    explicit TFolderTreeAccessible(TFolderTree *tree)
        : TItemViewAccessible(tree, QAccessible::Tree, QAccessible::TreeItem)
    {
    }

protected:
    int RowCount() const override { return Tree()->VisibleCount(); }
    QModelIndex IndexAt(int row) const override { return Tree()->VisibleAt(row); }
    int RowOf(const QModelIndex &index) const override { return Tree()->VisibleRowOf(index); }

private:
    // The constructor takes only a TFolderTree, so the view given to the base class has this type.
    TFolderTree *Tree() const { return static_cast<TFolderTree *>(View()); }
};

} // namespace

QAccessibleInterface *FolderTreeAccessible(const QString &className, QObject *object)
{
    auto *tree = qobject_cast<TFolderTree *>(object);
    // A null object fails the cast and gives null, as does another class name.
    return tree && className == QLatin1String("TFolderTree") ? new TFolderTreeAccessible(tree)
                                                             : nullptr;
}
