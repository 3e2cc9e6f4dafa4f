/*
 * Starts a private Xvfb server in a child process, learns the display it chose through a pipe, and
 * can point this process's SDL at it. WindowShown opens its own short connection to ask whether
 * any top-level window is mapped. End kills and reaps the child and leaves pid_ at -1, so the
 * destructor's second call does nothing.
 */
#include "tests/support/x_server.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
// Last: Xlib's macros (None, Status, Bool) would rewrite the names of other headers.
#include <X11/Xlib.h>

namespace harness {

XServer::XServer() {
    int number[2];
    // Without Xvfb on the PATH or without a pipe, pid_ stays -1 and Up() reports false.
    if (std::system("command -v Xvfb >/dev/null") != 0 || ::pipe(number) != 0) return;
    // The child silences its stderr and runs Xvfb, which with -displayfd picks a free display
    // itself and writes its number to the pipe's write end; a failed exec exits with 127.
    if ((pid_ = ::fork()) == 0) {
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(number[1]).c_str(), "-nolisten", "tcp",
                 "-screen", "0", "1000x600x24", nullptr);
        ::_exit(127);
    }
    ::close(number[1]);
    // The parent closed its write end above, so this read ends at end-of-file instead of hanging
    // if Xvfb dies without writing; "5\n" becomes ":5".
    char digits[16] = {};
    if (::read(number[0], digits, sizeof digits - 1) > 0) display_ = ":" + std::to_string(std::atoi(digits));
    ::close(number[0]);
    // A server that never reported a display is killed and reaped straight away.
    if (display_.empty()) End();
}

void XServer::Use() const {
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
}

bool XServer::WindowShown() const {
    Display* display = XOpenDisplay(display_.c_str());
    if (!display) return false;
    Window root, parent, *windows = nullptr;
    unsigned count = 0;
    bool shown = false;
    // Only direct children of the root are examined; one child whose map state is IsViewable is
    // enough to answer true.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &windows, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            shown = shown || (XGetWindowAttributes(display, windows[i], &attributes) &&
                              attributes.map_state == IsViewable);
        }
        XFree(windows);
    }
    XCloseDisplay(display);
    return shown;
}

void XServer::End() {
    if (pid_ > 0 && ::kill(pid_, SIGKILL) == 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace harness
