// Where もけらん keeps its settings file: beside the executable in a portable copy (the file is
// there, or the user may write that folder), else under the user's configuration folder, as
// an installed program does.
#pragma once

#include <string>

struct TSettingsLocation
{
    std::string file;          // the settings file's full path
    std::string defaultFolder; // what an empty folder setting stands for, ending with "/"
};

// What the executable's folder allows, and the user's environment.
struct TSettingsEnvironment
{
    bool fileBesideExecutable = false; // the executable's ".ini" exists
    bool executableFolderWritable = false;
    std::string configHome; // $XDG_CONFIG_HOME, as set (a relative one is ignored)
    std::string home;       // the home folder
};

TSettingsLocation ChooseSettingsLocation(const std::string &exeName,
                                         const TSettingsEnvironment &environment);

// The same, with the environment read from the file system and the process.
TSettingsLocation LocateSettings(const std::string &exeName);
