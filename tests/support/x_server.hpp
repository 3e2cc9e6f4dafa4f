#pragma once
// An X server of a test's own (Xvfb) on a free display, for what only a real display shows.
#include <sys/types.h>

#include <string>

namespace harness {

class XServer {
  public:
    XServer();  // not Up() when Xvfb is not installed
    ~XServer() { End(); }
    bool Up() const { return pid_ > 0; }
    void Use() const;          // this process's windows open there from now on
    bool WindowShown() const;  // a window is shown on it
    void End();                // it goes as a crashed one does: its clients' connections break

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace harness
