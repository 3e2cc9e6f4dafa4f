#pragma once
// Files: data paths and the "vantle://" scheme, the per-user folder with the save state and
// one-line files.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The game's name, which is also the per-user folder's name.
inline constexpr const char* kGameFolderName = "Brallwick - Quellfast";
// The statistics id's file in the per-user folder.
inline constexpr const char* kIdFileName = "id.txt";

// A resource path as the loaders pass it: used unchanged when it holds a scheme (":/" right at
// the first "/") or starts with "./" or "/"; otherwise "vantle://data/" is put in front.
std::string DataPath(const std::string& path);
// Maps a path to a file-system path: "vantle://data/" -> "<root>/data/", "vantle://internal/" ->
// "<root>/internal/", "vantle://external/" -> "<root>/external/"; another "vantle:" path maps to
// ""; a path without the scheme is used unchanged (relative to the root).
std::string MapPath(const std::string& path);

// The working folder that "./data" and friends are relative to (default: the process's own).
void SetDataRoot(const std::string& root);
const std::string& DataRoot();

// The one way in for every file the game reads. Only a plain file is read: a pipe, a device or a
// folder in a file's place is refused, and the opening never waits (a pipe would hold the game
// for ever). No more than `limit` bytes are taken, checked again while reading since a file may
// still grow. The read hands back the bytes and, when it gave none, why, together: nothing is
// printed here, and nothing is read a second time to explain a failure. Each caller says in its
// own line what it could not read.
struct FileRead {
    enum Outcome { kRead, kMissing, kCannotOpen, kNotPlain, kTooLarge, kCannotRead };
    Outcome outcome = kMissing;
    int error = 0;        // errno of a failed open or read
    bool folder = false;  // what is not a plain file is a folder
    std::string bytes;    // the whole file when it was read; "" otherwise
    // Why the file gave no bytes, in words for a line ("it is a folder, not a file"); "" when it
    // was read, and from ReadPlainFile for a missing file, which many callers do not tell at all.
    std::string why;
    bool Read() const { return outcome == kRead; }
    bool Missing() const { return outcome == kMissing; }
};
FileRead ReadPlainFile(const std::string& file, size_t limit);

// No data file of the game comes near this; a larger one is refused before it is read, since the
// tables built from it take many times its size.
inline constexpr size_t kMaxDataFile = size_t{32} << 20;

// A file of the game's data by its file-system name, under the data-file cap. `why` is in the
// words of a data file: it also tells a missing one and one too large for any data.
FileRead ReadGameFile(const std::string& file);
// A data file by its data path ("data/act1.xml", or any path DataPath takes), one byte per
// character, as ReadGameFile reads it. `why` also tells a file that was read but is empty, and
// that there is no data folder at all when the file is not there to be read.
FileRead ReadDataFile(const std::string& path);
// Where a data path (or a file-system one) leads on the disk, whole from the root, for the lines
// that tell a player which file to look at.
std::string DiskPath(const std::string& path);
// Whether a data file is there, asked without the complaint a failed load prints.
bool DataFileExists(const std::string& path);

// The per-user application-data folder (XDG on Linux; BRALLWICK_APPDATA overrides it), and the
// game's own folder inside it. Without HOME the home folder is the user database's; a folder
// other than $XDG_CONFIG_HOME or ~/.config is told in one line.
std::string AppDataFolder();
void SetAppDataFolder(const std::string& folder);  // tests
std::string UserFolder();
// Creates one folder level, never its parents. True when it exists afterwards.
bool MakeDirectory(const std::string& path);
// Makes the per-user folder where it is missing, and the configuration folder above it when that
// is $XDG_CONFIG_HOME or ~/.config (asking for the folders makes none). False when it is not
// there afterwards, with `failure` naming the folder that could not be made and why.
bool MakeUserFolder(std::string& failure);

// Makes the per-user folder this run's own for as long as it runs (until ReleaseUserFolder): a
// second copy of the game on the same folder would write over what the first one played. False
// only when another running copy holds it, whatever stands in the folder; where no lock can be had
// at all the run goes on as before, with a line saying that nothing keeps a second copy off.
// The owner removes what the game's own saves left when they were cut short.
bool ClaimUserFolder();
void ReleaseUserFolder();

// The one save-state string. Written byte for byte through a temporary file and a rename, so a
// failed save leaves the previous state whole; each save makes a temporary file of its own, never
// through whatever sits at another name (a link, a pipe, a folder). An absent or unreadable state
// loads as "". The save returns once the temporary file is open (false, with a printed line, when
// it cannot be); writing it to the disk and the rename finish beside the game (a failure there
// prints its line), and every other state operation here, and the end of the program, wait for
// them. With `keepAside` (file names in the same folder, the oldest copy's first) the state file
// being replaced is kept too, under the first name nothing stands at, while it stays in its place
// until the new state is whole on the disk: at no moment is there no state. With every name taken,
// only once the new state has landed does the oldest copy go, the others move down a place and the
// replaced state takes the last name. A copy that cannot be kept is told in a line and stops no save;
// a failed save keeps none.
bool SaveState(const std::string& state, const std::vector<std::string>& keepAside = {});
// The name in the state's folder the last save kept the replaced state under; "" when it kept none.
// Waits for the save like FinishStateWrites.
std::string StateKeptAside();
// Why no save can be written in the per-user folder now, in words for a line: the folder cannot be
// made, or no file can be made or written in it (a read-only folder, a full disk, a file-size limit
// below the save there). "" when a save can be written; whatever it tried leaves nothing behind.
std::string WhyNoSaveCanBeWritten();
// Waits until the last save is in place, and says whether it got there. Code that reads the state
// file by other means first calls this.
bool FinishStateWrites();
// The state file's bytes; "" when there is none. Only a plain file of sane size is read: anything
// else in its place (a pipe, a device, a folder, a file of many megabytes) reads as "" with one
// printed line, and StateFileExists still says something is there.
std::string LoadState();
std::string StateFilePath();
// Whether anything at all is in the state file's place (an empty or unreadable one loads as ""
// just like a missing one).
bool StateFileExists();

// One-line files (the statistics id). A file is read whole by the rule above, and only a plain one
// of at most 64 KB: anything else in its place opens as nothing, with one line naming it. Lines
// written reach the disk when the stream closes, the way the save state does: a failed write leaves
// the previous file whole and prints one line naming it.
class FileStream {
  public:
    virtual ~FileStream() = default;
    virtual std::string ReadLine() = 0;  // without its line end; "" at the end
    virtual void WriteLine(const std::string& line) = 0;
    virtual bool Eof() const = 0;
    virtual void Close() = 0;
};
std::unique_ptr<FileStream> OpenFileForRead(const std::string& path);   // null when it cannot open
std::unique_ptr<FileStream> OpenFileForWrite(const std::string& path);  // null when it cannot open

}  // namespace platform
