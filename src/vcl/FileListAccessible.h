// How a file list shows itself to screen readers: a list of its names, named by its accessible
// name and labelled by the label whose buddy it is (Qt's own item-view interface knows no
// labels), with one list item per name.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory for TFileListBox (see QAccessible::installFactory); it relies only
// on what the list is as a Qt item view of one column.
QAccessibleInterface *FileListAccessible(const QString &className, QObject *object);
