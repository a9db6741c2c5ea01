/*
 * Presents a file list to screen readers by giving TItemViewAccessible the model's row count and a
 * direct mapping between rows and indexes.
 */
#include "vcl/FileListAccessible.h"

#include "vcl/ItemViewAccessible.h"

#include <QAbstractItemView>

namespace {

// The list: every row of its model is shown.
class TFileListAccessible : public TItemViewAccessible
{
public:
    explicit TFileListAccessible(QAbstractItemView *list)
        : TItemViewAccessible(list, QAccessible::List, QAccessible::ListItem)
    {
    }

protected:
    int RowCount() const override { return View()->model()->rowCount(); }
    QModelIndex IndexAt(int row) const override { return View()->model()->index(row, 0); }
    int RowOf(const QModelIndex &index) const override
    {
        // An invalid index, or one from another model, gives -1: its row number could name an
        // unrelated item.
        return index.isValid() && index.model() == View()->model() ? index.row() : -1;
    }
};

} // namespace

QAccessibleInterface *FileListAccessible(const QString &className, QObject *object)
{
    auto *list = qobject_cast<QAbstractItemView *>(object);
    // Null leaves the object to Qt's other factories.
    return list && className == QLatin1String("TFileListBox") ? new TFileListAccessible(list)
                                                              : nullptr;
}
