// How the browse dialog's folder tree shows itself to screen readers: a tree of the folders
// shown, one tree item each, without the header row that Qt's own tree interface counts.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory for TFolderTree (see QAccessible::installFactory), installed by
// the application object.
QAccessibleInterface *FolderTreeAccessible(const QString &className, QObject *object);
