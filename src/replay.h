// The header of a replay file (*.sr2) as the game writes it: six fields at fixed offsets,
// their code tables and the time text. No widgets. ParseReplayHeader works on bytes alone;
// ReadReplayHeader reads them from a file.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The most bytes of a replay file that its header fields reach.
inline constexpr std::size_t kReplayHeaderSize = 348;

struct ReplayHeader
{
    std::uint8_t GameMode = 0;
    std::string DriverName; // code page 932 bytes, at most 7
    std::int32_t TimeMs = 0;
    std::uint8_t CarNumber = 0;
    std::uint8_t YearIndex = 0; // read only in mode 4
    std::string CourseName;     // code page 932 bytes, at most 16; read only in modes 2 and 3
};

// The two lists spell car 11 differently.
enum class TReplaySide
{
    Sr2Folder,
    TmpFolder
};

// The fields that the header's mode needs, from the first bytes of a replay file: all of them,
// or nothing when `bytes` end before the last of them (byte 40 in most modes, 48 in mode 4,
// 347 in modes 2 and 3).
std::optional<ReplayHeader> ParseReplayHeader(std::string_view bytes);

// Reads a replay's header in one read and parses it. Opens the file read-only, refuses
// anything but a regular file, and raises EInOutError when the file is missing, unreadable or
// too short for its mode.
ReplayHeader ReadReplayHeader(const std::string &path);

// The mode name beside "COURSE" and the line under it (course name or year text).
QString ModeName(std::uint8_t gameMode);
QString SecondLine(const ReplayHeader &header);

QString YearText(std::uint8_t yearIndex);
QString CarName(std::uint8_t carNumber, TReplaySide side);

// Minutes, an apostrophe, seconds, a double-quote mark and thousandths, blank-padded to
// widths 2, 2 and 3, each part truncated toward zero and signed like the time.
QString TimeText(std::int32_t timeMs);
