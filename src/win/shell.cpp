/*
 * Opens a UTF-8 path or address through Qt, and reports any refusal with the same code.
 */
#include "win/shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstring>

std::intptr_t ShellExecuteA(void *, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int)
{
    constexpr std::intptr_t kFileNotFound = 2;
    constexpr std::intptr_t kDone = 42;
    // The verb is compared byte for byte, so "Open" or a null verb is refused.
    if (!verb || std::strcmp(verb, "open") != 0 || !file)
        return kFileNotFound;
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromUtf8(file))) ? kDone
                                                                                   : kFileNotFound;
}
