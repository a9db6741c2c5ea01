// A session manager of the least kind (XSMP, through libSM and libICE), for the end-to-end
// test of a log-off: it prints the address to reach it, then takes one client and reports
// what the client says, one line each, while it runs the commands read from its input.
//
// Said by the client: "registered", "interact-request", "interact-done <cancel>",
// "save-done <success>", "closed". Commands: "checkpoint" (save, nothing ends), "logoff"
// (save before a log-off, dialogs allowed), "logoff-quiet" (no dialogs), "complete" (the
// checkpoint is over), "cancel" (the log-off is cancelled), "die".
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Null until a client connects and again after it closes; Run checks it before each command.
SmsConn client = nullptr;
// Kept up to date by WatchConnection and polled by main.
std::vector<IceConn> connections;

void Say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    // Output to a pipe is held back in a buffer, and the test would wait for a line that never
    // comes.
    std::fflush(stdout);
}

Status RegisterClient(SmsConn connection, SmPointer, char *previousId)
{
    // The callback owns this string. It is ignored: a client that asks for its former session gets
    // a new ID as well, and the return value 1 accepts it.
    std::free(previousId);
    SmsRegisterClientReply(connection, SmsGenerateClientID(connection));
    Say("registered");
    return 1;
}

void InteractRequest(SmsConn connection, SmPointer, int)
{
    Say("interact-request");
    // Granted at once. With a single client there is no other dialog to wait for.
    SmsInteract(connection);
}

void InteractDone(SmsConn, SmPointer, Bool cancel)
{
    // Prints 1 if the client wants the log-off cancelled. Nothing is cancelled here; that takes
    // the test's "cancel" command.
    Say("interact-done " + std::to_string(cancel));
}

void SaveYourselfDone(SmsConn, SmPointer, Bool success)
{
    Say("save-done " + std::to_string(success));
}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void Phase2Request(SmsConn connection, SmPointer)
{
    // Phase 2 normally waits until all other clients have saved, and here there are none.
    SmsSaveYourselfPhase2(connection);
}

void CloseConnection(SmsConn connection, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    // Frees the session part only; the ICE connection beneath it lives on until it is closed
    // itself. The pointer is cleared because a later command would otherwise use freed memory.
    SmsCleanUp(connection);
    client = nullptr;
    Say("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    // Properties are not stored, but the callback owns them: first each one is freed, then the
    // array that holds them.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn connection, SmPointer)
{
    // The client waits for a reply, so it gets an empty list.
    SmsReturnProperties(connection, 0, nullptr);
}

Status NewClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks,
                 char **)
{
    client = connection;
    *mask = ~0UL;
    // The mask promises that every callback is set, so all ten are filled in below. The data
    // pointers stay null, which is why the callbacks leave their SmPointer unnamed.
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = Phase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

Bool AnyLocalHost(char *)
{
    return True; // a private test display: no authentication
}

// A client gone is no error here: its connection is closed where it is read.
void IgnoreInputOutputError(IceConn) {}

void WatchConnection(IceConn connection, IcePointer, Bool opening, IcePointer *)
{
    if (opening)
        connections.push_back(connection);
    else
        std::erase(connections, connection);
}

void Run(const std::string &command)
{
    if (!client)
        return Say("no client for " + command);
    // The first flag tells the client whether a log-off follows, the style whether it may ask for
    // dialogs. These calls only send the message; the answers arrive later through the callbacks
    // above.
    if (command == "checkpoint")
        SmsSaveYourself(client, SmSaveBoth, False, SmInteractStyleAny, False);
    else if (command == "logoff")
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
    else if (command == "logoff-quiet")
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
    else if (command == "complete")
        SmsSaveComplete(client);
    else if (command == "cancel")
        SmsShutdownCancelled(client);
    else if (command == "die")
        SmsDie(client);
    else
        Say("unknown command " + command);
}

} // namespace

int main()
{
    char error[256] = "";
    if (!SmsInitialize("mokeran-test", "1", NewClient, nullptr, AnyLocalHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listenerCount = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&listenerCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenerCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyLocalHost);
    // Set before any connection is accepted, so that none is missed.
    IceAddConnectionWatch(WatchConnection, nullptr);
    // The default handler of libICE ends the process. With this one IceProcessMessages returns an
    // error instead, and the loop goes on.
    IceSetIOErrorHandler(IgnoreInputOutputError);
    char *address = IceComposeNetworkIdList(listenerCount, listeners);
    Say(address);
    std::free(address);

    std::string pending;
    for (;;) {
        // The order matters, as results are found by position: input first, then the listeners,
        // then the connections. With two listeners, the first connection is at index 3.
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < listenerCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : connections)
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return 1;
        // A closed input also sets revents; the read then gives 0 and the program ends normally.
        if (fds[0].revents) {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                return 0;
            pending.append(buffer, size_t(got));
            // A read may end within a line or hold several. After "check" and then
            // "point\nlogoff\n", both commands run and nothing is left over.
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                Run(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        for (int i = 0; i < listenerCount; ++i) {
            if (fds[size_t(1 + i)].revents) {
                IceAcceptStatus status;
                IceAcceptConnection(listeners[i], &status);
            }
        }
        const std::vector<IceConn> open = connections;
        for (size_t i = 0; i < open.size(); ++i) {
            if (!fds[size_t(1 + listenerCount) + i].revents)
                continue;
            if (IceProcessMessages(open[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                // The other side is gone, so there is nobody to agree on the closing with. Closing
                // calls WatchConnection, which takes the connection off the list.
                IceSetShutdownNegotiation(open[i], False);
                IceCloseConnection(open[i]);
            }
        }
    }
}
