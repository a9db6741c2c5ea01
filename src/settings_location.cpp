/*
 * Decides whether the settings live in an ".ini" beside the executable or under the user's
 * configuration folder. LocateSettings gathers the facts from the file system and the process,
 * then passes them to ChooseSettingsLocation, which decides from its arguments alone and so can be
 * tried with made-up facts.
 */
#include "settings_location.h"

#include "os/files.h"
#include "os/paths.h"
#include "vcl/SysUtils.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

TSettingsLocation ChooseSettingsLocation(const std::string &exeName,
                                         const TSettingsEnvironment &environment)
{
    const std::string besideExecutable = ChangeFileExt(exeName, ".ini");
    if (!environment.installTree &&
        (environment.fileBesideExecutable || environment.executableFolderWritable))
        return {besideExecutable, ExtractFilePath(exeName)};

    // The base-directory rules: a relative XDG_CONFIG_HOME is not to be used.
    const std::string configHome = environment.configHome.starts_with('/')
                                       ? environment.configHome
                                       : paths::Join(environment.home, ".config");
    // An unset, empty or relative configHome ends here alike: with "cfg" and home "/home/u" the
    // file is "/home/u/.config/mokeran/mokeran.ini".
    return {paths::Join(configHome, "mokeran/mokeran.ini"),
            paths::Join(environment.home, ""), // the folder with its separator
            true};
}

TSettingsLocation LocateSettings(const std::string &exeName)
{
    TSettingsEnvironment environment;
    environment.installTree =
        ::access(paths::Join(ExtractFilePath(exeName), MOKERAN_DESKTOP_ENTRY).c_str(), F_OK) == 0;
    environment.fileBesideExecutable = ::access(ChangeFileExt(exeName, ".ini").c_str(), F_OK) == 0;
    // AT_EACCESS tests the effective user, the one file writes are checked against; plain access()
    // tests the real one.
    environment.executableFolderWritable =
        ::faccessat(AT_FDCWD, ExtractFilePath(exeName).c_str(), W_OK, AT_EACCESS) == 0;
    // A std::string must not be built from the null that getenv returns for an unset variable.
    if (const char *configHome = std::getenv("XDG_CONFIG_HOME"))
        environment.configHome = configHome;
    environment.home = files::HomeFolder();
    return ChooseSettingsLocation(exeName, environment);
}
