// The folder chooser: a non-visual component over the shell's folder-browse dialog. The caller
// sets Title (the prompt) and Folder (the folder to open at), calls Execute, and after true
// reads the chosen folder back from Folder.
#pragma once

#include "vcl/Classes.h"
#include "win/types.h"

#include <string>

class TFolderDialog : public TComponent
{
    Q_OBJECT
public:
    // The owner must be a window: the dialog is modal to it.
    explicit TFolderDialog(QObject *Owner);

    // Shows the dialog. True when the user confirmed an item; Folder then holds its path when
    // it has one. False after a cancel, or when the dialog could not be prepared.
    bool Execute();

    std::string Folder;
    std::string Title;
};

// The browse dialog's callback; `data` is the TFolderDialog. Selects Folder when the dialog
// is ready and shows the selected folder's path in the status line. Always 0.
int BrowseCallback(HWND window, UINT message, LPARAM parameter, LPARAM data);
