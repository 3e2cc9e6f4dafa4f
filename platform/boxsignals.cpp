// A termination request, an interrupt or a hang-up while a message box is up. SDL shows the box
// from a child process of its own and waits for it, so the signal would only queue a quit that
// nothing reads while the box stays up for good: the box is closed instead, and the signal is then
// taken as it would have been without the box.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iterator>

#include "platform/internal.hpp"

namespace platform::detail {
namespace {

constexpr int kClosing[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction before[std::size(kClosing)];
bool taken[std::size(kClosing)];
volatile std::sig_atomic_t came = 0;
// Where the processes started by the thread showing the box are listed; the signal may come to
// another thread.
char childrenList[64];

// Ends the processes the box's thread started (the box's), read without the heap, as a signal
// handler must; false when there are none.
bool EndChildren() {
    const int fd = ::open(childrenList, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ended = false;
    pid_t pid = 0;
    char buffer[128];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] >= '0' && buffer[i] <= '9') {
                pid = pid * 10 + (buffer[i] - '0');
            } else if (pid > 0) {
                ended = ::kill(pid, SIGTERM) == 0 || ended;
                pid = 0;
            }
        }
    }
    if (pid > 0) ended = ::kill(pid, SIGTERM) == 0 || ended;
    ::close(fd);
    return ended;
}

void CloseTheBox(int signal) {
    came = signal;
    // A box drawn by this very process ends only with the process.
    if (!EndChildren()) ::_exit(1);
}

}  // namespace

BoxSignals::BoxSignals() {
    came = 0;
    std::snprintf(childrenList, sizeof childrenList, "/proc/self/task/%ld/children",
                  static_cast<long>(::gettid()));
    struct sigaction closing {};
    closing.sa_handler = CloseTheBox;
    sigemptyset(&closing.sa_mask);
    for (size_t i = 0; i < std::size(kClosing); ++i) {
        // A signal ignored on purpose (nohup) stays ignored.
        taken[i] = ::sigaction(kClosing[i], nullptr, &before[i]) == 0 && before[i].sa_handler != SIG_IGN &&
                   ::sigaction(kClosing[i], &closing, nullptr) == 0;
    }
}

BoxSignals::~BoxSignals() {
    for (size_t i = 0; i < std::size(kClosing); ++i)
        if (taken[i]) ::sigaction(kClosing[i], &before[i], nullptr);
    if (came != 0) std::raise(came);
}

bool BoxSignals::Came() const {
    return came != 0;
}

}  // namespace platform::detail
