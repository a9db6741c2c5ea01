#include "os/session.h"

#include <X11/SM/SMlib.h>
#include <cstdio>
#include <dlfcn.h>

namespace session {
namespace {

bool shuttingDown = false;

// The toolkit's own callbacks, which every message still reaches.
SmcCallbacks toolkit;

void OnSaveYourself(SmcConn connection, SmPointer data, int saveType, Bool shutdown,
                    int interactStyle, Bool fast)
{
    SaveRequested(shutdown);
    toolkit.save_yourself.callback(connection, data, saveType, shutdown, interactStyle, fast);
}

void OnShutdownCancelled(SmcConn connection, SmPointer data)
{
    ShutdownCancelled();
    toolkit.shutdown_cancelled.callback(connection, data);
}

} // namespace

bool ShutdownInProgress()
{
    return shuttingDown;
}

void SaveRequested(bool shutdown)
{
    shuttingDown = shutdown;
}

void ShutdownCancelled()
{
    shuttingDown = false;
}

} // namespace session

// The toolkit's connection to the session manager is opened here (the program exports this
// name, so it stands before the library's): the connection is the library's own, made with
// the toolkit's callbacks, of which two first tell this unit what they hear.
extern "C" SmcConn SmcOpenConnection(char *networkIds, SmPointer context, int major, int minor,
                                     unsigned long mask, SmcCallbacks *callbacks,
                                     const char *previousId, char **clientId, int errorLength,
                                     char *error)
{
    using Open = decltype(&SmcOpenConnection);
    void *library = ::dlopen("libSM.so.6", RTLD_LAZY | RTLD_NOLOAD);
    const auto open =
        library ? reinterpret_cast<Open>(::dlsym(library, "SmcOpenConnection")) : nullptr;
    if (!open) {
        std::snprintf(error, size_t(errorLength), "libSM.so.6 is not loaded");
        return nullptr;
    }
    session::toolkit = *callbacks;
    SmcCallbacks heard = *callbacks;
    if (mask & SmcSaveYourselfProcMask)
        heard.save_yourself.callback = session::OnSaveYourself;
    if (mask & SmcShutdownCancelledProcMask)
        heard.shutdown_cancelled.callback = session::OnShutdownCancelled;
    return open(networkIds, context, major, minor, mask, &heard, previousId, clientId, errorLength,
                error);
}
