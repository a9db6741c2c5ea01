// The text side of the Windows profile (INI) functions: finding and setting one entry in the
// bytes of a profile file. Pure functions; the Windows profile functions over a file are in
// win/profile.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace profile {

// The value of `key` in the first section named `section` (both without regard to case),
// trimmed of blanks and of one pair of matching outer quotes. No value when either is missing.
std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// `text` with `key` in `section` set to `value`: an existing entry is replaced where it
// stands, a missing key goes after its section's last entry, a missing section at the end.
// Every other byte is kept; added lines take the text's own line ends (CRLF in a new file).
std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

} // namespace profile
