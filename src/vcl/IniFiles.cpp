/*
 * Reads and writes settings through the Windows-style profile functions, which take the file's
 * name on each call, so an object holds nothing but that name. The integer methods go through the
 * string ones: ReadString() grows its buffer until the value fits, and WriteString() adds quotes
 * where needed and turns a refused write into an exception.
 */
#include "vcl/IniFiles.h"

#include "win/profile.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr DWORD kValueBufferSize = 2048;

bool IsBlankOrQuote(char c)
{
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

std::string FileWriteMessage(const std::string &fileName, const std::vector<std::string> &failures)
{
    std::string message = Substituted(
        Translated(QT_TRANSLATE_NOOP("mokeran", "設定ファイル「%1」に書き込めません。")), fileName);
    for (const std::string &failure : failures)
        message += "\r\n" + failure;
    return message;
}

} // namespace

// The base is initialised before the member, so the message is built from the failures before they
// are moved away.
EIniFileException::EIniFileException(const std::string &fileName, std::vector<std::string> failures)
    : Exception(FileWriteMessage(fileName, failures))
    , Failures(std::move(failures))
{
}

TIniFile::TIniFile(std::string fileName)
    : FFileName(std::move(fileName))
{
}

std::string TIniFile::ReadString(const std::string &section, const std::string &ident,
                                 const std::string &defaultValue) const
{
    std::string buffer(kValueBufferSize, '\0');
    for (;;) {
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), ident.c_str(), defaultValue.c_str(),
                                     buffer.data(), DWORD(buffer.size()), FFileName.c_str());
        // A cut value comes back with a length of one less than the buffer, so only a shorter one
        // is surely whole: with 2048 bytes, a length of 2046 is returned at once, while 2047 leads
        // to another read even if the value just fitted.
        if (length + 1 < buffer.size())
            return buffer.substr(0, length);
        // Cut by the buffer. A value is mostly no longer than the file that holds it, so one
        // more read usually does; a UTF-16 file's text grows when converted, hence the doubling.
        struct stat st = {};
        const size_t fileSize = ::stat(FFileName.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
        // Doubling makes each pass larger than the last; the + 2 leaves room for the final zero
        // and keeps a text as long as the file below the cut mark.
        const size_t larger = std::max({2 * buffer.size(), fileSize + 2, defaultValue.size() + 2});
        if (larger > std::numeric_limits<DWORD>::max())
            return buffer.substr(0, length);
        buffer.assign(larger, '\0');
    }
}

int TIniFile::ReadInteger(const std::string &section, const std::string &ident,
                          int defaultValue) const
{
    // Empty text stands for a missing key here, and StrToIntDef() turns it into the default, as it
    // does text that is no number.
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TIniFile::WriteString(const std::string &section, const std::string &ident,
                           const std::string &value)
{
    // Reading trims blanks and one pair of outer quotes: such a value goes inside quotes, so
    // that it reads back as it was written.
    const bool quote =
        !value.empty() && (IsBlankOrQuote(value.front()) || IsBlankOrQuote(value.back()));
    // A value 'a' with its single quotes is written as "'a'", so reading takes off the added pair
    // and leaves the inner one.
    const std::string written = quote ? '"' + value + '"' : value;
    if (WritePrivateProfileStringA(section.c_str(), ident.c_str(), written.c_str(),
                                   FFileName.c_str()))
        return;
    // Any refusal without a line break in the value is explained by errno, so no call that may
    // change errno belongs between the write and this point.
    const std::string reason =
        value.find_first_of("\r\n") != std::string::npos
            ? Translated(QT_TRANSLATE_NOOP("mokeran", "改行を含む値は書き込めません。"))
            : SysErrorMessage(errno);
    throw EIniFileException(FFileName, {ident + ": " + reason});
}

void TIniFile::WriteInteger(const std::string &section, const std::string &ident, int value)
{
    WriteString(section, ident, std::to_string(value));
}
