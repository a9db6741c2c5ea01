/*
 * Answers each browse request by copying its record, running the script and then returning the
 * confirmed item, or null to cancel. The copy comes first because Notify calls back through it.
 * The confirmed item is read last, so the script may still set it.
 */
#include "ScriptedBrowser.h"

#include "win/BrowseDialog.h"

ScriptedBrowser::ScriptedBrowser()
{
    shell::SetBrowseRunner([this](const BROWSEINFOA &browseInfo) -> LPITEMIDLIST {
        ++runs;
        info = browseInfo;
        title = browseInfo.lpszTitle;
        if (script)
            script(*this);
        return confirm ? shell::NewIdList(*confirm) : nullptr;
    });
}

ScriptedBrowser::~ScriptedBrowser()
{
    shell::SetBrowseRunner({});
}

LRESULT ScriptedBrowser::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto *text = reinterpret_cast<const char *>(lParam);
    messages.push_back({message, wParam, text ? text : ""});
    return 0;
}

void ScriptedBrowser::Notify(UINT message, LPCITEMIDLIST item)
{
    info.lpfn(Handle(), message, reinterpret_cast<LPARAM>(item), info.lParam);
}

void ScriptedBrowser::SelectionChanged(const std::string &path)
{
    const LPITEMIDLIST item = shell::NewIdList(path);
    Notify(BFFM_SELCHANGED, item);
    // The item is freed once the callback has returned, so it is good only during the call.
    shell::FreeIdList(item);
}
