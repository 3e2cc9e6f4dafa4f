#pragma once
// An X server of a test's own (Xvfb), on a display number it finds free, for what only a real
// display shows: its connection lost under the game, a message box.
#include <sys/types.h>

#include <string>

namespace harness {

class XServer {
  public:
    XServer();  // none when Xvfb is not installed: Up() says so
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Up() const { return pid_ > 0; }
    // This process's windows open there from now on (SDL's x11 driver).
    void Use() const;
    // Whether a window is shown on it.
    bool WindowShown() const;
    // The server goes, as a crashed one does: its clients' connections break.
    void End();

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace harness
