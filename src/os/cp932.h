// Text in code page 932 (Windows-31J), as the game writes it into its replay files on Windows.
#pragma once

#include <QString>
#include <string_view>

// `bytes` decoded for display; a broken or cut double-byte character becomes U+FFFD.
QString DecodeCp932(std::string_view bytes);
