/*
 * Asks the user for a folder through the shell's browse dialog. Execute collects what the dialog
 * needs and passes its own object in lParam. While SHBrowseForFolderA runs, BrowseCallback gets
 * that pointer back as data and reads the starting folder from it.
 */
#include "FolderDialog.h"

#include "vcl/SysUtils.h"
#include "win/shlobj.h"
#include "win/winuser.h"

#include <QScopeGuard>
#include <QWidget>

TFolderDialog::TFolderDialog(QObject *Owner)
    : TComponent(Owner)
    , Title("フォルダーの選択")
{
}

bool TFolderDialog::Execute()
{
    bool result = false;
    IMalloc *allocator = nullptr;
    SHGetMalloc(&allocator);
    // Frees run in reverse order of these guards: chosen item, root, name; release last.
    const auto release = qScopeGuard([allocator] { allocator->Release(); });

    auto *name = static_cast<char *>(allocator->Alloc(MAX_PATH));
    if (!name)
        return false;
    const auto freeName = qScopeGuard([allocator, name] { allocator->Free(name); });

    auto *owner = qobject_cast<QWidget *>(Owner());
    // This leaves by exception, not by false; the guards above still free the name and release the
    // allocator.
    if (!owner)
        throw EInvalidCast();
    LPITEMIDLIST root = nullptr;
    if (SHGetSpecialFolderLocation(WindowHandle(owner), CSIDL_DRIVES, &root) < 0)
        return false;
    const auto freeRoot = qScopeGuard([allocator, root] { allocator->Free(root); });

    BROWSEINFOA info = {};
    info.hwndOwner = WindowHandle(owner);
    info.pidlRoot = root;
    info.pszDisplayName = name;
    info.lpszTitle = Title.c_str();
    info.ulFlags = BIF_STATUSTEXT;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    const LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (chosen) {
        const auto freeChosen = qScopeGuard([allocator, chosen] { allocator->Free(chosen); });
        result = true;
        // The display name's buffer is reused for the path. An item without a path leaves Folder
        // unchanged, yet the result is true.
        if (SHGetPathFromIDListA(chosen, name))
            Folder = name;
    }
    return result;
}

int BrowseCallback(HWND window, UINT message, LPARAM parameter, LPARAM data)
{
    char text[MAX_PATH] = {};
    const auto *dialog = reinterpret_cast<const TFolderDialog *>(data);
    // The 1 marks the selection as a path string, not an item list.
    if (message == BFFM_INITIALIZED && DirectoryExists(dialog->Folder))
        SendMessageA(window, BFFM_SETSELECTIONA, 1,
                     reinterpret_cast<LPARAM>(dialog->Folder.c_str()));
    if (message == BFFM_SELCHANGED)
        SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(parameter), text);
    // Sent for every message, so one other than a selection change clears the status line.
    SendMessageA(window, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return 0;
}
