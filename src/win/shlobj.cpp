/*
 * Imitates the shell's item lists with heap blocks that hold just a path. NewIdList, FreeIdList
 * and the IMalloc from SHGetMalloc share one allocator, so a list made here can be freed through
 * either. The state behind shell::Allocator() counts live blocks and Release calls, and its flags
 * force failures.
 */
#include "win/shlobj.h"

#include "os/paths.h"

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>

// A block holding the item's path and a closing zero byte; an empty path is the virtual root.
struct ITEMIDLIST
{
    // Marks only the start of the text; the block is allocated to the path's length, so the
    // struct's size says nothing about it.
    char path[1];
};

namespace {

class TaskAllocator final : public IMalloc
{
public:
    void *Alloc(size_t size) override
    {
        // A forced failure returns before the count changes, as does a failed malloc, so
        // outstanding covers only blocks that were handed out.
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
    // Only counts the call: the allocator is a static object and stays usable afterwards.
    ULONG Release() override { return ULONG(++shell::Allocator().releases); }
};

TaskAllocator &TheAllocator()
{
    static TaskAllocator allocator;
    return allocator;
}

} // namespace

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

BOOL SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path)
{
    // The virtual root has no path to give. A path of MAX_PATH - 1 bytes is the longest that fits
    // with its zero byte; a longer one is refused, not cut.
    if (!idList || idList->path[0] == '\0' || std::strlen(idList->path) >= MAX_PATH)
        return FALSE;
    paths::CopyToBuffer(idList->path, path, MAX_PATH);
    return TRUE;
}

namespace shell {

LPITEMIDLIST NewIdList(const std::string &path)
{
    // One byte more for the closing zero, so an empty path still gets a one-byte block.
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
    const std::string_view path = idList->path;
    return path.empty() ? QCoreApplication::translate("mokeran", "コンピューター").toStdString()
                        : std::string(paths::NameOf(path));
}

AllocatorState &Allocator()
{
    static AllocatorState state;
    return state;
}

} // namespace shell
