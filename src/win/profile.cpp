#include "win/profile.h"

#include "os/file_writes.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/profile_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <optional>
#include <string_view>

namespace {

// A file that starts with a UTF-16 byte-order mark is read and written in UTF-16, as Windows
// does; the profile engine works on its text as UTF-8.
enum class TFileEncoding
{
    Bytes,
    Utf16LE,
    Utf16BE
};

struct TProfileText
{
    std::string text;
    TFileEncoding encoding = TFileEncoding::Bytes;
};

constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// Every surrogate in a pair: Qt's decoder lets a lone one through.
bool IsWellFormed(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// The file's text, or nothing (errno EILSEQ) for UTF-16 that is not well-formed.
std::optional<TProfileText> Decode(std::string raw)
{
    const bool little = raw.starts_with(kUtf16LEMark);
    if (!little && !raw.starts_with(kUtf16BEMark))
        return TProfileText{std::move(raw), TFileEncoding::Bytes};
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    const QString text = decoder(QByteArrayView(raw).sliced(2));
    if (decoder.hasError() || raw.size() % 2 != 0 || !IsWellFormed(text)) {
        errno = EILSEQ;
        return std::nullopt;
    }
    return TProfileText{text.toStdString(),
                        little ? TFileEncoding::Utf16LE : TFileEncoding::Utf16BE};
}

// The text in the file's encoding; nothing (errno EILSEQ) when UTF-16 cannot hold it.
std::optional<std::string> Encode(const std::string &text, TFileEncoding encoding)
{
    if (encoding == TFileEncoding::Bytes)
        return text;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(text));
    if (utf8.hasError()) {
        errno = EILSEQ;
        return std::nullopt;
    }
    const bool little = encoding == TFileEncoding::Utf16LE;
    QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QByteArray bytes = encoder(decoded);
    return std::string(little ? kUtf16LEMark : kUtf16BEMark) + bytes.toStdString();
}

std::optional<TProfileText> ReadProfile(LPCSTR fileName)
{
    auto raw = files::ReadRegularFile(fileName);
    if (!raw)
        return std::nullopt;
    return Decode(std::move(*raw));
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName)
{
    std::string value = defaultValue ? defaultValue : "";
    if (const auto profile = ReadProfile(fileName)) {
        if (auto found = profile::FindValue(profile->text, appName, keyName))
            value = std::move(*found);
    }
    return DWORD(paths::CopyToBuffer(value, buffer, size));
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName)
{
    for (const std::string_view part : {appName, keyName, value}) {
        if (part.find_first_of("\r\n") != std::string_view::npos) {
            errno = EINVAL;
            return FALSE;
        }
    }
    TProfileText profile;
    if (auto existing = ReadProfile(fileName))
        profile = std::move(*existing);
    else if (errno != ENOENT)
        return FALSE; // unreadable, or UTF-16 that is not well-formed: left as it is
    const auto bytes =
        Encode(profile::SetValue(profile.text, appName, keyName, value), profile.encoding);
    return bytes && files::WriteFileAtomically(fileName, *bytes) ? TRUE : FALSE;
}
