// Stand-ins for the Windows shell's folder browser: the task allocator, item ID lists, and the
// modal browse dialog with its callback and its two messages (sent with SendMessageA).
// Knowingly differs: an item ID list is a block of our own (a path, or the virtual root
// "コンピューター" that has no path); the dialog is a Qt dialog (BrowseDialog.h).
#pragma once

#include "win/types.h"
#include "win/winuser.h"

#include <string>

constexpr int CSIDL_DRIVES = 0x0011;
constexpr UINT BIF_STATUSTEXT = 0x0004;

constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSTATUSTEXTA = WM_USER + 100;
constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;

// An item of the shell's name space, allocated by the task allocator.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST *;
using LPCITEMIDLIST = const ITEMIDLIST *;

using BFFCALLBACK = int (*)(HWND window, UINT message, LPARAM parameter, LPARAM data);

struct BROWSEINFOA
{
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName; // MAX_PATH bytes
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

// The shell's task allocator.
class IMalloc
{
public:
    virtual void *Alloc(size_t size) = 0;
    virtual void Free(void *block) = 0;
    virtual ULONG Release() = 0;

protected:
    ~IMalloc() = default;
};

HRESULT SHGetMalloc(IMalloc **allocator);
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST *idList);
// Shows the modal browse dialog (BrowseDialog.cpp); the confirmed item's ID list, or null after
// a cancel.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA *browseInfo);
// Writes the item's file-system path into `path` (MAX_PATH bytes); FALSE when it has none.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path);

namespace shell {

// An ID list for a folder path, or for the virtual root when `path` is empty, allocated by
// the task allocator.
LPITEMIDLIST NewIdList(const std::string &path);
// Frees an ID list that the shell made for its own use (not handed to the caller).
void FreeIdList(LPITEMIDLIST idList);
// The display name of an item: the folder's own name, "/" or "コンピューター".
std::string DisplayName(LPCITEMIDLIST idList);

// Seams and counters for tests of the allocator's use.
struct AllocatorState
{
    long outstanding = 0;   // blocks allocated and not yet freed
    long releases = 0;      // Release calls
    bool failAlloc = false; // Alloc gives no block
    bool failRoot = false;  // SHGetSpecialFolderLocation fails
};
AllocatorState &Allocator();

} // namespace shell
