#include "win/shlobj.h"

#include "win/BrowseDialog.h"

#include <cstdlib>
#include <cstring>
#include <map>

// A block holding the item's path and a closing zero byte; an empty path is the virtual root.
struct ITEMIDLIST
{
    char path[1];
};

namespace {

class TaskAllocator final : public IMalloc
{
public:
    void *Alloc(size_t size) override
    {
        if (shell::Allocator().failAlloc)
            return nullptr;
        void *block = std::malloc(size);
        if (block)
            ++shell::Allocator().outstanding;
        return block;
    }
    void Free(void *block) override
    {
        if (!block)
            return;
        --shell::Allocator().outstanding;
        std::free(block);
    }
    ULONG Release() override { return ULONG(++shell::Allocator().releases); }
};

TaskAllocator &TheAllocator()
{
    static TaskAllocator allocator;
    return allocator;
}

std::map<HWND, TMessageTarget *> &Windows()
{
    static std::map<HWND, TMessageTarget *> windows;
    return windows;
}

shell::TBrowseRunner &Runner()
{
    static shell::TBrowseRunner runner;
    return runner;
}

void CopyText(const std::string &text, LPSTR buffer)
{
    const size_t length = std::min(text.size(), MAX_PATH - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

TMessageTarget::TMessageTarget()
    : FHandle(reinterpret_cast<HWND>(this))
{
    Windows()[FHandle] = this;
}

TMessageTarget::~TMessageTarget()
{
    Windows().erase(FHandle);
}

HRESULT SHGetMalloc(IMalloc **allocator)
{
    *allocator = &TheAllocator();
    return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST *idList)
{
    *idList = nullptr;
    if (folder != CSIDL_DRIVES || shell::Allocator().failRoot)
        return E_FAIL;
    *idList = shell::NewIdList({});
    return *idList ? S_OK : E_FAIL;
}

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA *browseInfo)
{
    const LPITEMIDLIST chosen = Runner() ? Runner()(*browseInfo) : RunBrowseDialog(*browseInfo);
    if (chosen && browseInfo->pszDisplayName)
        CopyText(shell::DisplayName(chosen), browseInfo->pszDisplayName);
    return chosen;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path)
{
    if (!idList || idList->path[0] == '\0' || std::strlen(idList->path) >= MAX_PATH)
        return FALSE;
    CopyText(idList->path, path);
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto target = Windows().find(window);
    return target == Windows().end() ? 0 : target->second->WindowProc(message, wParam, lParam);
}

namespace shell {

LPITEMIDLIST NewIdList(const std::string &path)
{
    auto *block = static_cast<char *>(TheAllocator().Alloc(path.size() + 1));
    if (!block)
        return nullptr;
    std::memcpy(block, path.c_str(), path.size() + 1);
    return reinterpret_cast<LPITEMIDLIST>(block);
}

void FreeIdList(LPITEMIDLIST idList)
{
    TheAllocator().Free(idList);
}

std::string DisplayName(LPCITEMIDLIST idList)
{
    const std::string path = idList->path;
    if (path.empty())
        return "コンピューター";
    const size_t slash = path.rfind('/');
    return path == "/" || slash == std::string::npos ? path : path.substr(slash + 1);
}

void SetBrowseRunner(TBrowseRunner runner)
{
    Runner() = std::move(runner);
}

AllocatorState &Allocator()
{
    static AllocatorState state;
    return state;
}

} // namespace shell
