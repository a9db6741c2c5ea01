// Text in code page 932 (Windows-31J), as the game writes it into its replay files on Windows.
#pragma once

#include <QString>
#include <string_view>

// `bytes` decoded for display; a broken or cut double-byte character becomes U+FFFD.
QString DecodeCp932(std::string_view bytes);

// Whether `byte` starts a double-byte character (whose second byte may look like ASCII).
constexpr bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
