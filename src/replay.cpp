#include "replay.h"

#include "os/files.h"
#include "vcl/SysUtils.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <unistd.h>

namespace {

constexpr off_t kGameModeOffset = 24;
constexpr off_t kDriverNameOffset = 28;
constexpr off_t kTimeMsOffset = 36;
constexpr off_t kCarNumberOffset = 40;
constexpr off_t kYearIndexOffset = 48;
constexpr off_t kCourseNameOffset = 332;
constexpr size_t kDriverNameWidth = 7;
constexpr size_t kCourseNameWidth = 16;

// A replay opened for reading; closed on every way out.
class ReplayFile
{
public:
    explicit ReplayFile(const std::string &path)
        : FPath(path)
        , FFd(files::OpenRegularFile(path))
    {
        if (FFd < 0 && errno == EINVAL)
            throw EInOutError(EINVAL, path, "通常のファイルではありません。");
        if (FFd < 0)
            throw EInOutError(errno, path);
    }
    ~ReplayFile() { ::close(FFd); }
    ReplayFile(const ReplayFile &) = delete;
    ReplayFile &operator=(const ReplayFile &) = delete;

    // Exactly `count` bytes at `offset`; fewer is a failure.
    void Read(off_t offset, void *buffer, size_t count) const
    {
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(FFd, static_cast<char *>(buffer) + done, count - done,
                                      offset + off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw EInOutError(errno, FPath);
            if (n == 0)
                throw EInOutError(ENODATA, FPath, "ファイルの終わりを越えて読み込もうとしました。");
            done += size_t(n);
        }
    }

    std::uint8_t ReadByte(off_t offset) const
    {
        std::uint8_t value = 0;
        Read(offset, &value, 1);
        return value;
    }

    // A text field: its bytes up to the first zero byte.
    std::string ReadText(off_t offset, size_t width) const
    {
        std::string field(width, '\0');
        Read(offset, field.data(), width);
        field.resize(field.find('\0') == std::string::npos ? width : field.find('\0'));
        return field;
    }

private:
    std::string FPath;
    int FFd;
};

} // namespace

ReplayHeader ReadReplayHeader(const std::string &path)
{
    const ReplayFile file(path);
    ReplayHeader header;
    header.GameMode = file.ReadByte(kGameModeOffset);
    if (header.GameMode == 2 || header.GameMode == 3)
        header.CourseName = file.ReadText(kCourseNameOffset, kCourseNameWidth);
    else if (header.GameMode == 4)
        header.YearIndex = file.ReadByte(kYearIndexOffset);
    header.DriverName = file.ReadText(kDriverNameOffset, kDriverNameWidth);
    std::array<std::uint8_t, 4> time{};
    file.Read(kTimeMsOffset, time.data(), time.size());
    header.TimeMs = std::int32_t(std::uint32_t(time[0]) | std::uint32_t(time[1]) << 8 |
                                 std::uint32_t(time[2]) << 16 | std::uint32_t(time[3]) << 24);
    header.CarNumber = file.ReadByte(kCarNumberOffset);
    return header;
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
    return QString::fromLatin1(carNumber < std::size(kCars) ? kCars[carNumber] : "UNKNOWN");
}

QString TimeText(std::int32_t timeMs)
{
    const std::int32_t seconds = timeMs / 1000;
    const std::int32_t thousandths = timeMs - 1000 * seconds;
    const std::int32_t minutes = seconds / 60;
    return QStringLiteral("%1'%2\"%3")
        .arg(minutes, 2)
        .arg(seconds - 60 * minutes, 2)
        .arg(thousandths, 3);
}

QString DecodeCp932(std::string_view bytes)
{
    static const iconv_t converter = ::iconv_open("UTF-8", "CP932");
    std::string utf8;
    char buffer[256];
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = converter == iconv_t(-1)
                                  ? size_t(-1)
                                  : ::iconv(converter, &in, &inLeft, &out, &outLeft);
        const int error = converter == iconv_t(-1) ? EILSEQ : errno;
        utf8.append(buffer, size_t(out - buffer));
        if (result != size_t(-1) || error == E2BIG)
            continue;
        utf8 += "\xEF\xBF\xBD"; // a byte that starts no character, or a cut one
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(utf8);
}
