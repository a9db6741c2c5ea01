// Where もけらん keeps its settings file. An installed copy (one whose own desktop entry is in
// the install tree around its folder) keeps it under the user's configuration folder, whoever
// runs it and whatever its folder allows; any other copy is portable, with the file beside the
// executable, when the file is there or the user may write that folder, and else under the
// configuration folder too.
#pragma once

#include <string>

struct TSettingsLocation
{
    std::string file;            // the settings file's full path
    std::string defaultFolder;   // what an empty folder setting stands for, ending with "/"
    bool inConfigFolder = false; // its folder is made when the file is first written
};

// What the executable's folder allows, and the user's environment.
struct TSettingsEnvironment
{
    bool fileBesideExecutable = false; // the executable's ".ini" exists
    bool executableFolderWritable = false;
    std::string configHome;   // $XDG_CONFIG_HOME, as set (a relative one is ignored)
    std::string home;         // the home folder
    bool installTree = false; // the program's desktop entry is installed around its folder
};

TSettingsLocation ChooseSettingsLocation(const std::string &exeName,
                                         const TSettingsEnvironment &environment);

// The same, with the environment read from the file system and the process.
TSettingsLocation LocateSettings(const std::string &exeName);
