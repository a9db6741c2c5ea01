/*
 * Holds helpers for error messages, file checks, number parsing and path cutting. An errno value
 * becomes a sentence in SysErrorMessage(), which looks it up through Translated() and fills in a
 * number through Substituted(); EInOutError puts the path before such a sentence and keeps the
 * code for its catcher. ChangeFileExt() and ExtractFilePath() work on the text alone, with `/` as
 * the separator, and do not touch the disk.
 */
#include "vcl/SysUtils.h"

#include "win/fileapi.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

namespace {

int DigitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // One test covers both failures: a character that is no digit leaves -1, and a letter in base
    // 10 has a value of 10 or more, so it is refused as well.
    return v < base ? v : -1;
}

} // namespace

EInOutError::EInOutError(int errorCode, const std::string &path)
    : EInOutError(errorCode, path, SysErrorMessage(errorCode))
{
}

EInOutError::EInOutError(int errorCode, const std::string &path, const std::string &message)
    : Exception("「" + path + "」: " + message)
    , ErrorCode(errorCode)
{
}

std::string Translated(const char *source)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks; otherwise the lookup finds
    // nothing and gives back the source text.
    return QCoreApplication::translate("mokeran", source).toStdString();
}

std::string Substituted(const std::string &text, const std::string &value)
{
    std::string result = text;
    // Only the first %1 is replaced and the inserted value is not searched again, so a file name
    // that itself contains %1 stays as it is.
    if (const size_t at = result.find("%1"); at != std::string::npos)
        result.replace(at, 2, value);
    return result;
}

std::string SysErrorMessage(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "ファイルが見つかりません。"));
    case ENOTDIR:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "パスが見つかりません。"));
    case EACCES:
    case EPERM:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "アクセスが拒否されました。"));
    case ENOSPC:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "ディスクの空き領域が不足しています。"));
    case EDQUOT:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "ディスクの使用量の制限を超えています。"));
    case EINVAL:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "パラメーターが間違っています。"));
    case EXDEV:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "別のディスクへは移動できません。"));
    case ELOOP:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "シンボリック リンクの階層が深すぎます。"));
    case EMLINK:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "ファイルへのリンクが多すぎます。"));
    case ETXTBSY:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "実行中のプログラムのファイルです。"));
    case EROFS:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "書き込み禁止のディスクです。"));
    case EISDIR:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "同じ名前のフォルダーがあります。"));
    case EEXIST:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "同じ名前のファイルがあります。"));
    case EILSEQ:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "文字コードを変換できません。"));
    case EBUSY:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "別のプログラムが使用中です。"));
    case EOPNOTSUPP:
        return Translated(QT_TRANSLATE_NOOP(
            "mokeran", "このファイルシステムでは、上書きせずにファイルを置くことができません。"));
    case ENAMETOOLONG:
        return Translated(QT_TRANSLATE_NOOP("mokeran", "ファイル名が長すぎます。"));
    default:
        // An unlisted code is shown as its number, so that the cause can still be looked up.
        return Substituted(Translated(QT_TRANSLATE_NOOP("mokeran", "入出力エラー %1。")),
                           std::to_string(errorCode));
    }
}

bool FileExists(const std::string &path)
{
    struct stat st = {};
    // stat() follows symbolic links, so a link to a regular file counts as a file, while a folder
    // or a broken link does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int StrToIntDef(std::string_view text, int defaultValue)
{
    // The order is fixed: blanks, one sign, one hexadecimal prefix, then digits to the end. So
    // "-$1F" gives -31, while "12 " gives the default because of its trailing blank.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    // Reached with nothing left by empty text, but also by a lone sign or prefix such as "-" or
    // "0x".
    if (text.empty())
        return defaultValue;

    // The negative range reaches one further: 2147483648 is accepted after a minus sign and
    // refused without one.
    const std::int64_t limit = negative ? std::int64_t(INT32_MAX) + 1 : INT32_MAX;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return defaultValue;
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps the 64-bit sum from overflowing, however long the text:
        // it is at most the limit times 16 plus 15 before the loop gives up.
        if (magnitude > limit)
            return defaultValue;
    }
    return int(negative ? -magnitude : magnitude);
}

std::string ChangeFileExt(const std::string &path, const std::string &ext)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/c" with ".ini" becomes
    // "a.b/c.ini", not "a.ini".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string ExtractFilePath(const std::string &path)
{
    const size_t slash = path.rfind('/');
    // The slash is kept, so a file name can be appended directly: "a/b.ini" gives "a/". A bare
    // name gives empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
