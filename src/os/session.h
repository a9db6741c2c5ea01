// What the desktop's session manager (XSMP) says of the session's end. The toolkit answers the
// session manager itself, but tells the program neither whether a request to save comes
// before a log-off or is a mere checkpoint, nor that a log-off was cancelled; this unit learns
// both from the session manager's own messages, which it sees before the toolkit does.
#pragma once

namespace session {

// True from a request to save before a log-off until that log-off is cancelled; a request
// to save that ends nothing (a checkpoint) leaves it false.
bool ShutdownInProgress();

// What the session manager said: a request to save (for a log-off when `shutdown`), and the
// cancellation of a log-off. Called from its messages; tests call them directly.
void SaveRequested(bool shutdown);
void ShutdownCancelled();

} // namespace session
