#include "settings_location.h"

#include "vcl/SysUtils.h"
#include "win/files.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

TSettingsLocation ChooseSettingsLocation(const std::string &exeName,
                                         const TSettingsEnvironment &environment)
{
    const std::string besideExecutable = ChangeFileExt(exeName, ".ini");
    if (environment.fileBesideExecutable || environment.executableFolderWritable)
        return {besideExecutable, ExtractFilePath(exeName)};

    // The base-directory rules: a relative XDG_CONFIG_HOME is not to be used.
    const std::string configHome = environment.configHome.starts_with('/')
                                       ? environment.configHome
                                       : files::JoinPath(environment.home, ".config");
    return {files::JoinPath(configHome, "mokeran/mokeran.ini"),
            files::JoinPath(environment.home, "")}; // the folder with its separator
}

TSettingsLocation LocateSettings(const std::string &exeName)
{
    TSettingsEnvironment environment;
    environment.fileBesideExecutable = ::access(ChangeFileExt(exeName, ".ini").c_str(), F_OK) == 0;
    environment.executableFolderWritable =
        ::faccessat(AT_FDCWD, ExtractFilePath(exeName).c_str(), W_OK, AT_EACCESS) == 0;
    if (const char *configHome = std::getenv("XDG_CONFIG_HOME"))
        environment.configHome = configHome;
    environment.home = files::HomeFolder();
    return ChooseSettingsLocation(exeName, environment);
}
