#include "vcl/IniFiles.h"

#include "vcl/SysUtils.h"
#include "win/profile.h"

#include <utility>

namespace {
constexpr DWORD kValueBufferSize = 2048;
}

TIniFile::TIniFile(std::string fileName)
    : FFileName(std::move(fileName))
{
}

std::string TIniFile::ReadString(const std::string &section, const std::string &ident,
                                 const std::string &defaultValue) const
{
    char buffer[kValueBufferSize];
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), ident.c_str(), defaultValue.c_str(), buffer,
                                 kValueBufferSize, FFileName.c_str());
    return std::string(buffer, length);
}

int TIniFile::ReadInteger(const std::string &section, const std::string &ident,
                          int defaultValue) const
{
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TIniFile::WriteString(const std::string &section, const std::string &ident,
                           const std::string &value)
{
    if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(),
                                    FFileName.c_str()))
        throw EIniFileException("設定ファイル「" + FFileName + "」に書き込めません。");
}

void TIniFile::WriteInteger(const std::string &section, const std::string &ident, int value)
{
    WriteString(section, ident, std::to_string(value));
}
