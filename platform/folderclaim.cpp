// The save folder's claim: the lock that keeps a second copy of the game off the save, the sweep
// of what saves cut short left behind, and the start's check that a save can be written at all.
#include "platform/storage.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/app.hpp"
#include "platform/replacement.hpp"

namespace platform {
namespace {

// What this run holds locked while it owns the per-user folder: the folder itself, and the lock
// file inside it that earlier builds of the game lock instead; -1 where it holds nothing.
struct HeldLocks {
    int folder = -1, file = -1;
};

HeldLocks& FolderLock() {
    static HeldLocks held;
    return held;
}

// Closes this process's descriptors of the locks. Run in every process forked from the game too
// (SDL draws a message box in one): sharing them, it would keep the locks after the game itself
// was killed, and refuse every new start until someone answered its box. Closing its copies
// leaves the game's own locks as they are.
void CloseHeld() {
    for (int* fd : {&FolderLock().folder, &FolderLock().file}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

enum class Claim { kOurs, kTaken, kNotToBeHad };

// Locks a file or folder just opened (a failed opening is no lock to be had): only another
// running copy holding it makes it taken. `error` says why what was not had could not be.
Claim LockOpened(int fd, int& error) {
    if (fd < 0) {
        error = errno;
        return Claim::kNotToBeHad;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Claim::kOurs;
    error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Claim::kTaken : Claim::kNotToBeHad;
}

// The files the game writes in its folder, each through temporaries of its own.
const char* const kOwnFiles[] = {".vantlestate", kIdFileName};

// Whether `name` is one of the temporaries a write of `file` makes: "<file>.tmp.<pid>.<n>".
bool TemporaryOf(const std::string& name, const std::string& file) {
    const std::string prefix = file + ".tmp.";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string tail = name.substr(prefix.size());
    const size_t dot = tail.find('.');
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return dot != std::string::npos && digits(tail.substr(0, dot)) && digits(tail.substr(dot + 1));
}

// A save cut short (the game killed mid-write, the machine off) leaves its temporary file. Only
// the copy that owns the folder sweeps them, so no write still under way is touched, and only the
// game's own: a player's file of a like name stays. Where nothing stands in the state's place
// (a save cut short by an earlier version between moving the old state aside and putting the new
// one in), the newest temporary of the state may be the only whole save there is: it takes the
// state's place instead of going, and the load tells whether it is whole.
void SweepLeftoverTemporaries(const std::string& folder) {
    std::error_code error;
    namespace fs = std::filesystem;
    const std::string state = folder + "/" + kOwnFiles[0];
    std::vector<std::string> leftovers;
    std::string newest;
    timespec newestTime{};
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!std::any_of(std::begin(kOwnFiles), std::end(kOwnFiles),
                         [&name](const char* file) { return TemporaryOf(name, file); }))
            continue;
        leftovers.push_back(it->path().string());
        if (TemporaryOf(name, kOwnFiles[0]) &&
            (newest.empty() || std::tie(st.st_mtim.tv_sec, st.st_mtim.tv_nsec) >
                                   std::tie(newestTime.tv_sec, newestTime.tv_nsec))) {
            newest = leftovers.back();
            newestTime = st.st_mtim;
        }
    }
    struct stat st {};
    const bool adopted = !newest.empty() && ::lstat(state.c_str(), &st) != 0 && errno == ENOENT &&
                         ::rename(newest.c_str(), state.c_str()) == 0;
    if (adopted)
        PrintLine("The save state " + state + " was missing; the last save, cut short, takes its place");
    for (const std::string& leftover : leftovers) {
        if (!adopted || leftover != newest) ::unlink(leftover.c_str());
    }
}

}  // namespace

bool ClaimUserFolder() {
    [[maybe_unused]] static const bool forkWatched = ::pthread_atfork(nullptr, nullptr, CloseHeld) == 0;
    ReleaseUserFolder();
    const std::string folder = UserFolder();
    // Without its folder no save can be written for another copy to undo; the start says why.
    std::string failure;
    if (!MakeUserFolder(failure)) return true;
    // The folder itself is what is locked, so that nothing put in it under any name - a folder, a
    // link, a file no one may open - lets a second copy past.
    int error = 0;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    const Claim own = LockOpened(dir, error);
    if (own == Claim::kTaken) return false;
    // A copy of an earlier build holds this file instead; whatever else stands at its name is
    // passed over.
    const std::string lock = folder + "/.vantlestate.lock";
    int ignored = 0;
    // Open for writing where it can be: where the file system makes byte-range locks of flock
    // (NFS homes, some network and FUSE file systems) only such a descriptor can be locked.
    const int how = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int file = ::open(lock.c_str(), O_RDWR | how, 0644);
    if (file < 0) file = ::open(lock.c_str(), O_RDONLY | how, 0644);
    const Claim old = LockOpened(file, ignored);
    if (old == Claim::kTaken) {
        if (own == Claim::kOurs) ::close(dir);
        return false;
    }
    FolderLock() = {own == Claim::kOurs ? dir : -1, old == Claim::kOurs ? file : -1};
    if (own == Claim::kNotToBeHad && old == Claim::kNotToBeHad) {
        // A file system without locks: the game runs as it always did, and says what it cannot do.
        PrintLine("Nothing keeps a second copy of the game off the save in " + folder +
                  ": the folder cannot be locked" + Reason(error));
        return true;
    }
    SweepLeftoverTemporaries(folder);
    return true;
}

void ReleaseUserFolder() {
    // Closing gives the locks back; the lock file stays, since removing it could let two copies
    // of an earlier build each lock a file of their own under that name.
    CloseHeld();
}

std::string WhyNoSaveCanBeWritten() {
    FinishStateWrites();
    std::string failure;
    if (!MakeUserFolder(failure)) return failure;
    const std::string file = StateFilePath();
    Replacement probe;
    if (!BeginReplacement(file, probe)) return "no file can be made in it" + Reason(errno);
    // As many bytes as the save there holds: a file-size limit below it fails every save to come.
    // A few kilobytes hold three heroes, so a megabyte is past any save that counts.
    struct stat st {};
    const bool plain = ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const size_t bytes = plain ? std::min(static_cast<size_t>(st.st_size), size_t{1} << 20) : 0;
    const bool written = WriteAll(probe.fd, std::string(std::max<size_t>(bytes, 1), 'x'));
    const int error = errno;
    ::close(probe.fd);
    ::unlink(probe.temp.c_str());
    return written ? "" : "no file can be written in it" + Reason(error);
}

}  // namespace platform
