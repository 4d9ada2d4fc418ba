#pragma once
// A request to stop the program, safe to make from a signal handler: long loads (a large input file,
// a large JSON text) look at it as they go and give up with an error line, so Ctrl-C or SIGTERM ends
// them instead of waiting for them.

namespace engine {

// Async-signal-safe.
void requestStop() noexcept;
bool stopRequested() noexcept;
// Tests only: forget an earlier request.
void clearStopRequest() noexcept;

} // namespace engine
