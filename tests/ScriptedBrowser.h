// A scripted stand-in for the folder-browse dialog: records the browse record it was given
// and every message sent to it, runs a script of notifications through the callback, and
// confirms an item (a path, "" for the virtual root) or cancels.
#pragma once

#include "win/shlobj.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SentMessage
{
    UINT message;
    WPARAM wParam;
    std::string text;
    bool operator==(const SentMessage &) const = default;
};

class ScriptedBrowser : public TMessageTarget
{
public:
    // Installs itself as the dialog behind SHBrowseForFolderA until destroyed.
    ScriptedBrowser();
    ~ScriptedBrowser() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Sends a notification to the callback, as the dialog does.
    void Notify(UINT message, LPCITEMIDLIST item = nullptr);
    // Sends BFFM_SELCHANGED for a path ("" for the virtual root).
    void SelectionChanged(const std::string &path);

    std::function<void(ScriptedBrowser &)> script; // runs while the dialog is "open"
    std::optional<std::string> confirm;            // the item confirmed; none: cancel

    int runs = 0;
    BROWSEINFOA info = {};
    std::string title;
    std::vector<SentMessage> messages;
};
