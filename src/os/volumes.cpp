/*
 * Lists mounted volumes by reading the kernel's mount table as text. Each line is split into a
 * mount point and a source, and is kept only if the source is a device and the point lies below
 * one of the given places. Only then is the volume itself asked for its size, for the caption, so
 * that a rejected mount is never touched.
 */
#include "os/volumes.h"

#include "os/paths.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A field of the mount table, whose space, tab, newline and backslash are written "\ooo".
std::string Unescaped(std::string_view field)
{
    std::string text;
    const auto isOctal = [&](size_t at) {
        return at < field.size() && field[at] >= '0' && field[at] <= '7';
    };
    for (size_t i = 0; i < field.size(); ++i) {
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three octal digits
        // after it is copied as it stands.
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            text +=
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

struct TMount
{
    std::string point;  // where it is mounted
    std::string source; // what: a device, a network share, ...
};

// A line of the mount table: "id parent dev root POINT options [tags] - type SOURCE super".
TMount MountOf(const std::string &line)
{
    std::istringstream fields(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
    TMount mount;
    if (words.size() > 4)
        mount.point = Unescaped(words[4]);
    // The number of tags varies, so the source is found from the "-" after them. The search starts
    // past the six fixed fields, where a "-" could be a name; the bound keeps a short line within
    // its words.
    const auto separator =
        std::find(words.begin() + std::min<size_t>(words.size(), 6), words.end(), "-");
    if (words.end() - separator > 2)
        mount.source = Unescaped(separator[2]);
    return mount;
}

bool IsBelowOneOf(const std::string &path, const std::vector<std::string> &places)
{
    for (const std::string &place : places) {
        // The length test leaves out the place itself: for "/mnt", a path needs more than 5
        // characters, as "/mnt/usb" has.
        if (path.size() > place.size() + 1 && path.starts_with(paths::Join(place, "")))
            return true;
    }
    return false;
}

std::string Caption(const std::string &mountPoint)
{
    std::string caption(paths::NameOf(mountPoint));
    struct statvfs volume = {};
    if (::statvfs(mountPoint.c_str(), &volume) == 0) {
        // Blocks are counted in units of f_frsize: 3906250 of 4096 bytes are 16000000000, shown as
        // "16.0 GB". When statvfs fails, the caption is the name alone.
        const qint64 bytes = qint64(volume.f_blocks) * qint64(volume.f_frsize);
        caption +=
            " (" +
            QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat).toStdString() + ")";
    }
    return caption;
}

} // namespace

std::vector<TDrive> FindRemovableVolumes(std::string_view mountInfo,
                                         const std::vector<std::string> &places)
{
    std::vector<TDrive> volumes;
    std::set<std::string> seen;
    std::istringstream lines{std::string(mountInfo)};
    for (std::string line; std::getline(lines, line);) {
        // A volume on a device: a share of the network may hang whoever asks for its size.
        const TMount mount = MountOf(line);
        // The insertion comes last, so that a point is marked as seen only by a mount that is
        // listed.
        if (mount.source.starts_with("/dev/") && IsBelowOneOf(mount.point, places) &&
            seen.insert(mount.point).second)
            volumes.push_back({mount.point, Caption(mount.point)});
    }
    return volumes;
}

std::vector<TDrive> RemovableVolumes()
{
    std::ostringstream mountInfo;
    // If the table cannot be opened, the text stays empty and no volume is found.
    mountInfo << std::ifstream("/proc/self/mountinfo").rdbuf();
    std::vector<std::string> places = {"/mnt"};
    if (const passwd *user = ::getpwuid(::getuid())) {
        places.push_back(paths::Join("/media", user->pw_name));
        places.push_back(paths::Join("/run/media", user->pw_name));
    }
    return FindRemovableVolumes(mountInfo.str(), places);
}
