/*
 * Clicks the middle of a row's rectangle, on the viewport because visualRect uses its coordinates.
 */
#include "ListInput.h"

#include "vcl/FileCtrl.h"

#include <QTest>

void ClickItem(TFileListBox *list, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}
