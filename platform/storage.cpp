// Files: data paths and the "vantle://" scheme, the per-user folder, the save state and one-line files.
#include "platform/storage.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/app.hpp"
#include "platform/replacement.hpp"

namespace platform {
namespace {

std::string& RootStore() {
    static std::string root;
    return root;
}

std::string& AppDataOverride() {
    static std::string folder;
    return folder;
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A mapped path as the file system should see it: relative paths are taken from the data root.
std::string Resolve(const std::string& path) {
    if (path.empty() || path[0] == '/' || RootStore().empty()) return path;
    if (path.rfind("./", 0) == 0) return RootStore() + path.substr(1);
    return RootStore() + "/" + path;
}

// Why a file was not read, in the words every reader starts from.
std::string WhyRefused(const FileRead& read) {
    switch (read.outcome) {
        case FileRead::kCannotOpen:
            return "it cannot be opened" + Reason(read.error);
        case FileRead::kNotPlain:
            return read.folder ? "it is a folder, not a file" : "it is not a plain file (a pipe or a device)";
        case FileRead::kTooLarge:
            return "it is far larger than any file of its kind";
        case FileRead::kCannotRead:
            return "it cannot be read" + Reason(read.error);
        default:
            return "";
    }
}

// A data file's read told in the words of the game's data: its size cap, and a missing file is a
// fault of its own.
FileRead& InDataWords(FileRead& read) {
    if (read.outcome == FileRead::kTooLarge) {
        read.why = "the file is larger than " + std::to_string(kMaxDataFile >> 20) +
                   " MB, far more than any of the game's data needs";
    } else if (read.Missing()) {
        read.why = "the file is missing";
    }
    return read;
}

// A one-line file holds a few dozen bytes; a few kilobytes are already no file the game wrote.
constexpr size_t kMaxLineFile = size_t{64} << 10;

// Where a path of the file system leads, from the root.
std::string Whole(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path whole = std::filesystem::absolute(path, ignored).lexically_normal();
    std::string text = ignored ? path : whole.string();
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// A one-line file read whole, its lines taken from memory.
class ReadStream : public FileStream {
  public:
    explicit ReadStream(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string ReadLine() override {
        if (at_ >= bytes_.size()) return "";
        const size_t end = std::min(bytes_.find('\n', at_), bytes_.size());
        std::string line = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    void WriteLine(const std::string&) override {}
    bool Eof() const override { return at_ >= bytes_.size(); }
    void Close() override {
        bytes_.clear();
        at_ = 0;
    }

  private:
    std::string bytes_;
    size_t at_ = 0;
};

// A one-line file written through a replacement when it closes.
class WriteStream : public FileStream {
  public:
    explicit WriteStream(Replacement replacement) : replacement_(std::move(replacement)) {}
    ~WriteStream() override { Close(); }
    std::string ReadLine() override { return ""; }
    void WriteLine(const std::string& line) override {
        if (replacement_.fd < 0) return;
        bytes_ += line;
        bytes_ += '\n';
    }
    bool Eof() const override { return true; }
    void Close() override {
        if (replacement_.fd < 0) return;
        std::string failure;
        if (!FinishReplacement(replacement_, bytes_, failure))
            PrintLine("Error writing file " + replacement_.file + ": " + failure);
        replacement_.fd = -1;
    }

  private:
    Replacement replacement_;
    std::string bytes_;
};

}  // namespace

FileRead ReadPlainFile(const std::string& file, size_t limit) {
    FileRead read;
    if (file.empty()) return read;
    // Not waiting for a writer: a pipe put in a file's place must not hold up the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            read.outcome = FileRead::kCannotOpen;
            read.error = errno;
            read.why = WhyRefused(read);
        }
        return read;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        read.outcome = FileRead::kNotPlain;
        read.folder = S_ISDIR(st.st_mode);
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        read.outcome = FileRead::kTooLarge;
    } else {
        read.outcome = FileRead::kRead;
        std::string& bytes = read.bytes;
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                read.outcome = FileRead::kCannotRead;
                read.error = errno;
                break;
            }
            if (n == 0) break;
            // It may still be growing while it is read.
            if (static_cast<size_t>(n) > limit - bytes.size()) {
                read.outcome = FileRead::kTooLarge;
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
    }
    if (!read.Read()) read.bytes = std::string();
    read.why = WhyRefused(read);
    return read;
}

FileRead ReadGameFile(const std::string& file) {
    FileRead read = ReadPlainFile(file, kMaxDataFile);
    return std::move(InDataWords(read));
}

FileRead ReadDataFile(const std::string& path) {
    FileRead read = ReadPlainFile(Resolve(MapPath(DataPath(path))), kMaxDataFile);
    if (read.Read() && !read.bytes.empty()) return read;
    const std::string folder = MapPath(DataPath(""));
    if (!folder.empty() && !IsDir(Resolve(folder))) {
        read.why = "there is no data folder (" + Whole(Resolve(folder)) +
                   "): start the game from the folder that holds it";
    } else if (read.Read()) {
        read.why = "the file is empty";
    } else {
        InDataWords(read);
    }
    return read;
}

std::string DiskPath(const std::string& path) {
    const std::string mapped = MapPath(DataPath(path));
    return mapped.empty() ? path : Whole(Resolve(mapped));
}

std::string DataPath(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash != std::string::npos && slash > 0 && path[slash - 1] == ':') return path;
    if (path.rfind("./", 0) == 0 || path.rfind("/", 0) == 0) return path;
    return "vantle://data/" + path;
}

std::string MapPath(const std::string& path) {
    static const char* const kSchemes[][2] = {{"vantle://data/", "data/"},
                                              {"vantle://internal/", "internal/"},
                                              {"vantle://external/", "external/"}};
    for (const auto& scheme : kSchemes) {
        const size_t len = std::strlen(scheme[0]);
        if (path.compare(0, len, scheme[0]) == 0) {
            const std::string rest = path.substr(len);
            return (RootStore().empty() ? std::string("./") : RootStore() + "/") + scheme[1] + rest;
        }
    }
    if (path.rfind("vantle:", 0) == 0) return "";
    return path;
}

void SetDataRoot(const std::string& root) {
    std::string r = root;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    RootStore() = r;
}

const std::string& DataRoot() {
    return RootStore();
}

bool DataFileExists(const std::string& path) {
    const std::string mapped = MapPath(DataPath(path));
    if (mapped.empty()) return false;
    struct stat st {};
    return ::stat(Resolve(mapped).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Engine-internal: a file named relative to the working folder, not through the data scheme.
std::string ResolveWorkingPath(const std::string& path) {
    return Resolve(MapPath(path));
}

namespace {

// The home folder as the user database has it, for a run without HOME; "" when it names none.
std::string UserDatabaseHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// A folder other than the README's is said once, so a player can find the save.
void SayWhereTheSaveLives(const std::string& folder, const char* why) {
    static std::string said;
    if (said == folder) return;
    said = folder;
    PrintLine("The save lives in " + folder + "/" + kGameFolderName + "/.vantlestate (" + why + ")");
}

// The application-data folder, and whether it is the configuration folder ($XDG_CONFIG_HOME or
// ~/.config) that a fresh account may not have yet: that one is ours to create, no other parent is.
std::string AppDataPlace(bool& ours) {
    ours = false;
    std::string folder = AppDataOverride();
    if (folder.empty()) {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (const char* env = std::getenv("BRALLWICK_APPDATA"); env && *env) {
            folder = env;
        } else {
            ours = true;
            if (xdg && xdg[0] == '/') {
                folder = xdg;
            } else {
                const std::string base = home && *home ? home : UserDatabaseHome();
                folder = base.empty() ? "." : base + "/.config";
                if (xdg && *xdg) {
                    SayWhereTheSaveLives(folder, "XDG_CONFIG_HOME is not an absolute path");
                } else if (!home || !*home) {
                    SayWhereTheSaveLives(folder,
                                         base.empty() ? "no home folder is known" : "HOME is not set");
                }
            }
        }
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string AppDataFolder() {
    bool ours = false;
    return AppDataPlace(ours);
}

void SetAppDataFolder(const std::string& folder) {
    AppDataOverride() = folder;
}

std::string UserFolder() {
    return AppDataFolder() + "/" + kGameFolderName;
}

bool MakeDirectory(const std::string& path) {
    if (path.empty()) return false;
    const std::string target = Resolve(MapPath(path));
    if (::mkdir(target.c_str(), 0755) == 0) return true;
    // The caller tells why the folder is not there; the look that follows must not change it.
    const int error = errno;
    if (IsDir(target)) return true;
    errno = error;
    return false;
}

bool MakeUserFolder(std::string& failure) {
    bool ours = false;
    const std::string parent = AppDataPlace(ours);
    const std::string folder = parent + "/" + kGameFolderName;
    // Each step's own reason: a configuration folder that cannot be made would otherwise be told
    // as the game's folder missing its parent.
    if (ours && !IsDir(parent) && ::mkdir(parent.c_str(), 0700) != 0) {
        const int error = errno;
        if (!IsDir(parent)) {
            failure = "cannot create the folder " + parent + Reason(error);
            return false;
        }
    }
    if (MakeDirectory(folder)) return true;
    failure = "cannot create the folder " + folder + Reason(errno);
    return false;
}

std::string StateFilePath() {
    return UserFolder() + "/.vantlestate";
}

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
    const int file =
        ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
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
    for (int* fd : {&FolderLock().folder, &FolderLock().file}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

namespace {

// A few kilobytes hold three heroes; nothing near this is a save the game wrote.
constexpr size_t kMaxStateBytes = size_t{64} << 20;

// The last save's way to the disk: writing the temporary file, flushing it, putting it in place
// of the state file and flushing the folder. On a busy disk that takes a hundred milliseconds and
// more, which would freeze the frame that saves, so it runs beside the game. Whatever reads or
// writes the state next waits for it first, and so does the end of the program.
class StateWrite {
  public:
    ~StateWrite() { Wait(); }

    void Start(Replacement replacement, std::string state) {
        Wait();
        landed_ = false;
        kept_.clear();
        worker_ = std::thread([this, replacement = std::move(replacement), state = std::move(state)] {
            std::string failure;
            landed_ = FinishReplacement(replacement, state, failure, &kept_);
            if (!landed_) PrintLine("Error saving state to " + replacement.file + ": " + failure);
        });
    }

    // Whether the last save is in place.
    bool Wait() {
        if (worker_.joinable()) worker_.join();
        return landed_;
    }
    const std::string& Kept() {
        Wait();
        return kept_;
    }

  private:
    std::thread worker_;
    bool landed_ = true;
    std::string kept_;
};

StateWrite& PendingWrite() {
    static StateWrite write;
    return write;
}

}  // namespace

bool FinishStateWrites() {
    return PendingWrite().Wait();
}

std::string StateKeptAside() {
    return PendingWrite().Kept();
}

bool SaveState(const std::string& state, const std::vector<std::string>& keepAside) {
    FinishStateWrites();
    const std::string file = StateFilePath();
    std::string failure;
    if (!MakeUserFolder(failure)) {
        PrintLine("Error saving state to " + file + ": " + failure);
        return false;
    }
    Replacement replacement;
    if (!BeginReplacement(file, replacement)) {
        const std::string reason = Reason(errno);
        PrintLine("Error saving state to " + file + ": cannot create the temporary file" + reason);
        return false;
    }
    replacement.aside = keepAside;
    PendingWrite().Start(std::move(replacement), state);
    return true;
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

std::string LoadState() {
    FinishStateWrites();
    const std::string file = StateFilePath();
    FileRead read = ReadPlainFile(file, kMaxStateBytes);
    std::string why;
    switch (read.outcome) {
        case FileRead::kRead:
        case FileRead::kMissing:
            return std::move(read.bytes);
        case FileRead::kCannotOpen:
            why = "cannot be opened" + Reason(read.error);
            break;
        case FileRead::kNotPlain:
            why = "is not a plain file";
            break;
        case FileRead::kTooLarge:
            why = "is far larger than any save";
            break;
        case FileRead::kCannotRead:
            why = "cannot be read" + Reason(read.error);
            break;
    }
    PrintLine("The save state " + file + " " + why + "; it is not read");
    return "";
}

bool StateFileExists() {
    FinishStateWrites();
    // Whatever sits in the state's place counts: what cannot be read as a state is kept aside.
    struct stat st {};
    return ::lstat(StateFilePath().c_str(), &st) == 0;
}

std::unique_ptr<FileStream> OpenFileForRead(const std::string& path) {
    const std::string file = Resolve(MapPath(path));
    FileRead read = ReadPlainFile(file, kMaxLineFile);
    if (!read.Read()) {
        // Whatever cannot be read counts as no file at all: its owner makes a new one.
        if (!read.Missing()) PrintLine("Error reading file " + file + ": " + read.why);
        return nullptr;
    }
    return std::make_unique<ReadStream>(std::move(read.bytes));
}

std::unique_ptr<FileStream> OpenFileForWrite(const std::string& path) {
    const std::string file = Resolve(MapPath(path));
    if (file.empty() || IsDir(file)) return nullptr;
    Replacement replacement;
    if (!BeginReplacement(file, replacement)) {
        const std::string reason = Reason(errno);
        PrintLine("Error writing file " + file + ": cannot create the temporary file" + reason);
        return nullptr;
    }
    return std::make_unique<WriteStream>(std::move(replacement));
}

}  // namespace platform
