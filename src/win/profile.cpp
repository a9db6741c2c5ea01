#include "win/profile.h"

#include "win/files.h"
#include "win/profile_text.h"

#include <cerrno>
#include <cstring>
#include <string_view>

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName)
{
    if (size == 0)
        return 0;
    std::string value = defaultValue ? defaultValue : "";
    if (const auto text = files::ReadRegularFile(fileName)) {
        if (auto found = profile::FindValue(*text, appName, keyName))
            value = std::move(*found);
    }
    const size_t length = std::min<size_t>(::strnlen(value.c_str(), value.size()), size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return DWORD(length);
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName)
{
    for (const std::string_view part : {appName, keyName, value}) {
        if (part.find_first_of("\r\n") != std::string_view::npos) {
            errno = EINVAL;
            return FALSE;
        }
    }
    std::string text;
    if (auto existing = files::ReadRegularFile(fileName))
        text = std::move(*existing);
    else if (errno != ENOENT)
        return FALSE;
    return files::WriteFileAtomically(fileName, profile::SetValue(text, appName, keyName, value))
               ? TRUE
               : FALSE;
}
