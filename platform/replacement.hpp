#pragma once
// Engine-private: the one way out for every file the game writes. Nothing above platform/
// includes this header.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// " (<what errno `error` says>)", for the end of a line that tells a failure.
std::string Reason(int error);

// Writes all the bytes, going on after an interrupted write. False with errno set.
bool WriteAll(int fd, std::string_view bytes);

// The one way out for every file the game writes: the new bytes go to a temporary file beside it,
// and only once they are all on the disk does a rename put them in the file's place, so a full
// disk or a crash leaves the previous file whole.
struct Replacement {
    std::string file, temp, folder;
    // Names in the same folder to keep the file being replaced under, the oldest copy's first: it
    // takes the first free one. With all taken, once the new file has landed, the oldest copy goes,
    // the others move down a place and the replaced file takes the last.
    std::vector<std::string> aside;
    int fd = -1;
};

// Creates the temporary file for replacing `file`. Each write makes one of its own, under a name
// no other write uses ("<file>.tmp.<pid>.<n>"), so whatever sits at another name (an earlier run's
// leftover, a folder, a second copy of the game writing at the same moment) neither blocks the
// save nor is removed by it. The file is made afresh, never through a link (the bytes would land
// in the link's target) nor by opening what is there (a pipe would hold the game until it had a
// reader). False with errno set when it cannot be made.
bool BeginReplacement(const std::string& file, Replacement& out);

// Writes the bytes to the temporary file, syncs it and renames it over the file, then syncs the
// folder so the rename lasts too. On failure the temporary file goes, the file is as it was, and
// `failure` says what went wrong. Keeping the replaced file aside is no condition of the landing:
// when it cannot be done a line says so and the new file lands all the same; `kept` gets the name
// it was kept under.
bool FinishReplacement(const Replacement& r, const std::string& bytes, std::string& failure,
                       std::string* kept = nullptr);

}  // namespace platform
