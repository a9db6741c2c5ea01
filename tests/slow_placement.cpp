// Preloaded into the real program by an end-to-end test. A no-replace rename between two
// folders fails with EXDEV, as between two file systems, so that moves copy; and the first
// link that gives a copy a ".sr2" name waits, once it has said so in the folder that
// MOKERAN_TEST_GATE names ("reached"), until the test answers there ("go").
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string_view FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool Exists(const std::string &path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0;
}

// Says that the placing is reached and waits, up to a minute, for the test's answer.
void WaitAtTheGate()
{
    const char *gate = std::getenv("MOKERAN_TEST_GATE");
    if (!gate)
        return;
    ::close(::open((std::string(gate) + "/reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const timespec pause = {0, 10'000'000};
    for (int i = 0; i < 6000 && !Exists(std::string(gate) + "/go"); ++i)
        ::nanosleep(&pause, nullptr);
}

template <class Function> Function Real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int renameat2(int oldDirFd, const char *oldPath, int newDirFd, const char *newPath,
                         unsigned int flags)
{
    if (FolderOf(oldPath) != FolderOf(newPath)) {
        errno = EXDEV;
        return -1;
    }
    static const auto real =
        Real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return real(oldDirFd, oldPath, newDirFd, newPath, flags);
}

extern "C" int linkat(int oldDirFd, const char *oldPath, int newDirFd, const char *newPath,
                      int flags)
{
    static bool waited = false;
    if (!waited && std::string_view(newPath).ends_with(".sr2")) {
        waited = true;
        WaitAtTheGate();
    }
    static const auto real = Real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return real(oldDirFd, oldPath, newDirFd, newPath, flags);
}
