// Stand-ins for the form library's run-time errors and number conversion.
// Messages are UTF-8 and in Japanese, as the rest of the user interface.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Base of the errors that the default error report shows by their message.
class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An input/output failure of the operating system; carries its error code (errno).
class EInOutError : public Exception
{
public:
    EInOutError(int errorCode, const std::string &path);
    // With a message of its own, for failures that the error code alone does not tell.
    EInOutError(int errorCode, const std::string &path, const std::string &message);
    int ErrorCode;
};

// A cast to a class that the object is not of.
class EInvalidCast : public Exception
{
public:
    EInvalidCast()
        : Exception("無効なクラス型キャストです。")
    {
    }
};

// The system's reason for a failure with the error code `errorCode` (errno), in a sentence.
// `source` in the user's language, as bytes (UTF-8).
std::string Translated(const char *source);

// `text` with its "%1" replaced by `value`, byte for byte (a path that is not UTF-8 stays so).
std::string Substituted(const std::string &text, const std::string &value);

std::string SysErrorMessage(int errorCode);

// True only for an existing regular file (or a link to one), not for a folder.
bool FileExists(const std::string &path);

// True when `path` names a folder (or a link to one).
bool DirectoryExists(const std::string &path);

// `text` as a signed 32-bit number: leading blanks, one sign, then decimal digits, or
// hexadecimal ones after "$", "x", "X", "0x" or "0X". Anything else gives `defaultValue`.
int StrToIntDef(std::string_view text, int defaultValue);

// `path` with the extension (from the last "." of its last component) replaced by `ext`,
// or with `ext` appended when the last component has none.
std::string ChangeFileExt(const std::string &path, const std::string &ext);

// `path` up to and including its last "/": the folder of a file, with the separator.
std::string ExtractFilePath(const std::string &path);
