// The X display's connection lost under the game: a logout, a remote session dropped, an X server
// that went down. Xlib's own answer is exit(), whose clean-up frees the program's statics in the
// order they were made, pools under the screens still holding their objects; the engine's answer
// takes its place.
#include <unistd.h>

#include "platform/internal.hpp"
// After the engine's own headers: Xlib's macros (None, Status, Bool) would rewrite their names.
#include <X11/Xlib.h>

namespace platform::detail {
namespace {

pid_t watcher = 0;
void (*whenLost)() = nullptr;

int OnConnectionLost(Display*) {
    // A message box SDL shows from a child process of its own ends there, as that child does.
    if (::getpid() == watcher && whenLost) whenLost();
    // Xlib ends the program if this returns, by exit() and its clean-up.
    ::_exit(1);
}

}  // namespace

void WatchDisplayConnection(void (*lost)()) {
    watcher = ::getpid();
    whenLost = lost;
    XSetIOErrorHandler(OnConnectionLost);
}

}  // namespace platform::detail
