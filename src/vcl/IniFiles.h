// Stand-in for the form library's INI file class, over the profile functions of win/.
// Like the original, each write goes to the file at once; a refused write raises an error
// that names the file's full path, the value and the reason.
// Knowingly differs: a value is read whole, however long (the original cuts it at 2,047
// bytes); a value with blanks or quotes at an end is written inside double quotes, so that it
// reads back unchanged.
#pragma once

#include "vcl/SysUtils.h"

#include <string>
#include <vector>

// A settings file that cannot be written: its path, then one line for each value that it
// could not take, "key: reason".
class EIniFileException : public Exception
{
public:
    EIniFileException(const std::string &fileName, std::vector<std::string> failures);
    std::vector<std::string> Failures;
};

class TIniFile
{
public:
    explicit TIniFile(std::string fileName);

    const std::string &FileName() const { return FFileName; }

    std::string ReadString(const std::string &section, const std::string &ident,
                           const std::string &defaultValue) const;
    int ReadInteger(const std::string &section, const std::string &ident, int defaultValue) const;
    void WriteString(const std::string &section, const std::string &ident,
                     const std::string &value);
    void WriteInteger(const std::string &section, const std::string &ident, int value);

private:
    std::string FFileName;
};
