/*
 * Turns the leading bytes of a replay file into a ReplayHeader, and the codes in that header into
 * display text. ReadReplayHeader fetches the bytes and hands them to ParseReplayHeader, which
 * takes the mode first, since the mode decides how many bytes must be there and which fields are
 * read. A file that cannot be read or parsed raises EInOutError; a code without a name gives an
 * empty text or UNKNOWN instead. Nothing read is kept between calls.
 */
#include "replay.h"

#include "os/cp932.h"
#include "os/files.h"
#include "vcl/SysUtils.h"

#include <QCoreApplication>
#include <cerrno>

namespace {

constexpr size_t kGameModeOffset = 24;
constexpr size_t kDriverNameOffset = 28;
constexpr size_t kTimeMsOffset = 36;
constexpr size_t kCarNumberOffset = 40;
constexpr size_t kYearIndexOffset = 48;
constexpr size_t kCourseNameOffset = 332;
constexpr size_t kDriverNameWidth = 7;
constexpr size_t kCourseNameWidth = 16;
// The course name ends furthest out, so a read of 332 + 16 = 348 bytes is enough for any mode.
static_assert(kReplayHeaderSize == kCourseNameOffset + kCourseNameWidth);

// Where the last field that a header of `gameMode` needs ends.
size_t NeededLength(std::uint8_t gameMode)
{
    if (gameMode == 2 || gameMode == 3)
        return kCourseNameOffset + kCourseNameWidth;
    if (gameMode == 4)
        return kYearIndexOffset + 1;
    // Modes with no extra field, and unknown ones, need 41 bytes; the driver's name and the time
    // lie before the car number.
    return kCarNumberOffset + 1;
}

// A text field: its bytes up to the first zero byte.
std::string TextField(std::string_view bytes, size_t offset, size_t width)
{
    const std::string_view field = bytes.substr(offset, width);
    // A name that fills its width has no zero byte: find gives npos, and substr then takes the
    // whole field.
    return std::string(field.substr(0, field.find('\0')));
}

std::int32_t LittleEndian32(std::string_view bytes, size_t offset)
{
    std::uint32_t value = 0;
    // The cast to an unsigned byte keeps one of 0x80 or more from spreading its sign over the
    // higher bits. Bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
    for (size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[offset + i])) << (8 * i);
    return std::int32_t(value);
}

} // namespace

std::optional<ReplayHeader> ParseReplayHeader(std::string_view bytes)
{
    if (bytes.size() <= kGameModeOffset)
        return std::nullopt;
    ReplayHeader header;
    header.GameMode = std::uint8_t(bytes[kGameModeOffset]);
    // Checked before the fields are touched, as the reads by index below check nothing themselves.
    if (bytes.size() < NeededLength(header.GameMode))
        return std::nullopt;
    header.DriverName = TextField(bytes, kDriverNameOffset, kDriverNameWidth);
    header.TimeMs = LittleEndian32(bytes, kTimeMsOffset);
    header.CarNumber = std::uint8_t(bytes[kCarNumberOffset]);
    if (header.GameMode == 2 || header.GameMode == 3)
        header.CourseName = TextField(bytes, kCourseNameOffset, kCourseNameWidth);
    else if (header.GameMode == 4)
        header.YearIndex = std::uint8_t(bytes[kYearIndexOffset]);
    return header;
}

ReplayHeader ReadReplayHeader(const std::string &path)
{
    const std::optional<std::string> bytes = files::ReadRegularFile(path, kReplayHeaderSize);
    // errno is tested before another call can change it; EINVAL is taken to mean that the path is
    // no regular file.
    if (!bytes && errno == EINVAL)
        throw EInOutError(
            EINVAL, path,
            Translated(QT_TRANSLATE_NOOP("mokeran", "通常のファイルではありません。")));
    if (!bytes)
        throw EInOutError(errno, path);
    if (std::optional<ReplayHeader> header = ParseReplayHeader(*bytes))
        return std::move(*header);
    throw EInOutError(
        ENODATA, path,
        Translated(QT_TRANSLATE_NOOP("mokeran", "ファイルの終わりを越えて読み込もうとしました。")));
}

QString ModeName(std::uint8_t gameMode)
{
    switch (gameMode) {
    case 1:
        return QStringLiteral("CHAMPIONSHIP");
    case 2:
        return QStringLiteral("PRACTICE");
    case 3:
        return QStringLiteral("TIME ATTACK");
    case 4:
        return QStringLiteral("10 YEAR CHAMPIONSHIP");
    default:
        return {};
    }
}

QString SecondLine(const ReplayHeader &header)
{
    switch (header.GameMode) {
    case 2:
    case 3:
        return DecodeCp932(header.CourseName);
    case 4:
        return YearText(header.YearIndex);
    default:
        return {};
    }
}

QString YearText(std::uint8_t yearIndex)
{
    static const char *const kYears[] = {" 1st Year", " 2nd Year", " 3rd Year", " 4th Year",
                                         " 5th Year", " 6th Year", " 7th Year", " 8th Year",
                                         " 9th Year", "10th Year"};
    // The index counts from 0: 9 gives "10th Year", 10 and above an empty text.
    return yearIndex < std::size(kYears) ? QString::fromLatin1(kYears[yearIndex]) : QString();
}

QString CarName(std::uint8_t carNumber, TReplaySide side)
{
    static const char *const kCars[] = {
        "COROLLA WRC",      "306 MAXI",          "KEROLLA WRC",
        "IMPREZA WRC",      "LANCER EVO.V",      "STRATOS",
        "CELICA ST205",     "DELTA HF",          "037 RALLY",
        "DELTA 16V",        "ABALTH 131",        "205 Turbo 16",
        "106 MAXI",         "ALPINE A110",       "MAXI MEGANE",
        "CELICA ST185",     "LANCER EVO.III",    "LANCER EVO.IV",
        "CARISMA GT",       "IMPREZA 555",       "CELICA ST185(REPSOL)",
        "STRATOS HF 1975",  "COROLLA WRC(TEIN)", "UNKNOWN",
        "UNKNOWN",          "UNKNOWN",           "UNKNOWN",
        "LANCER EVOLUTION", "IMPREZA WRC(99)"};
    if (carNumber == 11 && side == TReplaySide::TmpFolder)
        return QStringLiteral("205 TURBO 16");
    // The table ends at number 28; larger numbers get the same text as its unnamed entries.
    return QString::fromLatin1(carNumber < std::size(kCars) ? kCars[carNumber] : "UNKNOWN");
}

QString TimeText(std::int32_t timeMs)
{
    // 83005 ms is 83 s and 5 thousandths, then 1 min and 23 s: the text is " 1'23"  5", padded
    // with blanks and not zeros.
    const std::int32_t seconds = timeMs / 1000;
    const std::int32_t thousandths = timeMs - 1000 * seconds;
    const std::int32_t minutes = seconds / 60;
    return QStringLiteral("%1'%2\"%3")
        .arg(minutes, 2)
        .arg(seconds - 60 * minutes, 2)
        .arg(thousandths, 3);
}
