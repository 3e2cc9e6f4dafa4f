// Files: data paths and the "vantle://" scheme, the per-user folder, the save state and one-line files.
#include "platform/storage.hpp"

#include <fcntl.h>
#include <pwd.h>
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
