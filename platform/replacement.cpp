// The one way out for every file the game writes: a temporary file, a rename, and the replaced
// file kept aside when asked.
#include "platform/replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/app.hpp"
#include "platform/testing.hpp"

namespace platform {

std::string Reason(int error) {
    return std::string(" (") + std::strerror(error) + ")";
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

namespace {

std::function<void()>& StepWatcher() {
    static std::function<void()> watcher;
    return watcher;
}

std::atomic<bool>& LinksRefused() {
    static std::atomic<bool> refused{false};
    return refused;
}

// Each change a replacement makes in the folder comes after this call.
void Step() {
    if (StepWatcher()) StepWatcher()();
}

int Link(const std::string& from, const std::string& to) {
    if (LinksRefused()) {
        errno = EPERM;
        return -1;
    }
    return ::link(from.c_str(), to.c_str());
}

// A fresh name beside `file` that no other write uses, "<file>.tmp.<pid>.<n>", made by `make`
// (which fails with EEXIST while the name is taken). False with errno set.
bool MakeTemporary(const std::string& file, std::string& temp,
                   const std::function<bool(const std::string&)>& make) {
    static std::atomic<unsigned> writes{0};
    for (int tries = 0; tries < 100; ++tries) {
        temp = file + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(writes++);
        if (make(temp)) return true;
        if (errno != EEXIST) break;
    }
    return false;
}

}  // namespace

bool BeginReplacement(const std::string& file, Replacement& out) {
    out.file = file;
    const size_t slash = file.rfind('/');
    out.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    MakeTemporary(file, out.temp, [&out](const std::string& temp) {
        out.fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        return out.fd >= 0;
    });
    return out.fd >= 0;
}

namespace {

// A copy of the plain file's bytes under a temporary name beside it, on the disk before it counts.
// False with errno set; nothing is left then.
bool CopyToTemporary(const std::string& file, std::string& copy) {
    const int from = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0) return false;
    Replacement to;
    bool copied = BeginReplacement(file, to);
    char buffer[65536];
    while (copied) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0 && ::fsync(to.fd) == 0;
            break;
        }
        copied = WriteAll(to.fd, std::string_view(buffer, static_cast<size_t>(n)));
    }
    const int error = errno;
    ::close(from);
    if (to.fd >= 0 && ::close(to.fd) != 0) copied = false;
    if (!copied && to.fd >= 0) ::unlink(to.temp.c_str());
    copy = to.temp;
    errno = error;
    return copied;
}

// The first of the names nothing stands at, "" when all are taken.
std::string FreeAsideName(const Replacement& r) {
    struct stat st {};
    for (const std::string& name : r.aside) {
        if (::lstat((r.folder + "/" + name).c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return "";
}

// Gives the file about to be replaced a name among `aside` as well, while it stays where it is
// until the new file takes its place: a hard link, or where the file system makes none, a copy of
// its bytes. With every name taken it waits under a temporary name (`waiting`) for the oldest copy
// to make room once the new file has landed. Only what is no save at all (a folder, a pipe) is
// moved rather than copied. `kept` gets the name it was kept under; false when it could not be
// kept. A file that is no longer there has nothing to keep.
bool KeepAside(const Replacement& r, std::string& kept, std::string& waiting) {
    struct stat st {};
    if (::lstat(r.file.c_str(), &st) != 0) return errno == ENOENT;
    for (size_t tries = 0; tries < r.aside.size(); ++tries) {
        const std::string name = FreeAsideName(r);
        if (name.empty()) break;
        Step();
        if (Link(r.file, r.folder + "/" + name) == 0) {
            kept = name;
            return true;
        }
        if (errno == ENOENT) return true;
        if (errno != EEXIST) break;
    }
    Step();
    const auto linked = [&r](const std::string& temp) { return Link(r.file, temp) == 0; };
    if (MakeTemporary(r.file, waiting, linked) || (S_ISREG(st.st_mode) && CopyToTemporary(r.file, waiting))) {
        // Linked or copied: a free name takes it now, or the oldest copy makes room after the landing.
        const std::string name = FreeAsideName(r);
        if (name.empty()) return true;
        Step();
        const bool placed = ::rename(waiting.c_str(), (r.folder + "/" + name).c_str()) == 0;
        const int error = errno;
        if (placed) kept = name;
        if (!placed) ::unlink(waiting.c_str());
        waiting.clear();
        errno = error;
        return placed;
    }
    waiting.clear();
    if (S_ISREG(st.st_mode)) return false;
    const std::string name = FreeAsideName(r);
    if (name.empty() || ::rename(r.file.c_str(), (r.folder + "/" + name).c_str()) != 0) return false;
    kept = name;
    return true;
}

// After the landing: the oldest kept copy goes, the others move down a place, and the copy that
// waited takes the name that came free.
bool MakeRoomAside(const Replacement& r, const std::string& waiting, std::string& kept) {
    for (size_t n = 1; n < r.aside.size(); ++n) {
        Step();
        if (::rename((r.folder + "/" + r.aside[n]).c_str(), (r.folder + "/" + r.aside[n - 1]).c_str()) != 0 &&
            errno != ENOENT)
            break;
    }
    const std::string name = FreeAsideName(r);
    Step();
    if (name.empty() || ::rename(waiting.c_str(), (r.folder + "/" + name).c_str()) != 0) {
        const int error = name.empty() ? EEXIST : errno;
        ::unlink(waiting.c_str());
        errno = error;
        return false;
    }
    kept = name;
    return true;
}

}  // namespace

bool FinishReplacement(const Replacement& r, const std::string& bytes, std::string& failure,
                       std::string* kept) {
    auto fail = [&](const char* what, int error) {
        ::unlink(r.temp.c_str());
        failure = what + Reason(error);
        return false;
    };
    const bool written = WriteAll(r.fd, bytes) && ::fsync(r.fd) == 0;
    const int error = errno;
    if (::close(r.fd) != 0 || !written) return fail("cannot write", written ? errno : error);
    std::string keptAs, waiting;
    const auto cannotKeep = [&r](int why) {
        PrintLine("Error keeping " + r.file + " aside: " + std::strerror(why) + "; the new file replaces it");
    };
    if (!r.aside.empty() && !KeepAside(r, keptAs, waiting)) cannotKeep(errno);
    Step();
    if (::rename(r.temp.c_str(), r.file.c_str()) != 0) {
        // The file stays as it was, and no second copy of it is left.
        const int why = errno;
        struct stat st {};
        if (!waiting.empty()) ::unlink(waiting.c_str());
        if (!keptAs.empty() && ::lstat(r.file.c_str(), &st) == 0) ::unlink((r.folder + "/" + keptAs).c_str());
        return fail("cannot replace the file", why);
    }
    if (!waiting.empty() && !MakeRoomAside(r, waiting, keptAs)) cannotKeep(errno);
    if (const int dir = ::open(r.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (kept != nullptr) *kept = keptAs;
    return true;
}

void SetSaveStepWatcher(std::function<void()> watcher) {
    StepWatcher() = std::move(watcher);
}

void RefuseHardLinks(bool refuse) {
    LinksRefused() = refuse;
}

}  // namespace platform
