// Data paths, the save state and one-line files.
#include "platform/storage.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "engine_fixture.hpp"
#include "ogg_fixture.hpp"
#include "platform/audio.hpp"
#include "platform/decodeahead.hpp"
#include "platform/graphics.hpp"
#include "platform/testing.hpp"
#include "tests/support/in_child.hpp"

using testapp::TempDir;
namespace fs = std::filesystem;

namespace {

long Naming(const std::string& printed, const std::string& what);

// A home whose file system makes byte-range locks of flock (NFS): there an exclusive lock needs a
// descriptor open for writing.
bool byteRangeLocks = false;

}  // namespace

extern "C" int flock(int fd, int operation) {
    static const auto real = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    if (byteRangeLocks && (operation & LOCK_EX) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return real(fd, operation);
}

namespace {

// An environment variable put back as it was when the test ends: unset when it was unset.
struct KeptVariable {
    const char* name;
    bool had = std::getenv(name) != nullptr;
    std::string value = had ? std::getenv(name) : "";
    ~KeptVariable() { had ? setenv(name, value.c_str(), 1) : unsetenv(name); }
};

// Points the per-user folder at a fresh temporary folder for one test.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetAppDataFolder(dir.path());
        platform::SetDataRoot(dir.path());
    }
    void TearDown() override {
        platform::SetAppDataFolder("");
        platform::SetDataRoot("");
    }
    TempDir dir;
};

}  // namespace

TEST(Paths, DataPathsAndTheSchemeMapping) {
    platform::SetDataRoot("");
    EXPECT_EQ(platform::DataPath("graphics/Hero.png"), "vantle://data/graphics/Hero.png");
    EXPECT_EQ(platform::DataPath("Splash1.jpg"), "vantle://data/Splash1.jpg");
    EXPECT_EQ(platform::DataPath("data/act1.xml"), "vantle://data/data/act1.xml");
    EXPECT_EQ(platform::DataPath("vantle://internal/x.txt"), "vantle://internal/x.txt");
    EXPECT_EQ(platform::DataPath("./data/icon.ico"), "./data/icon.ico");
    EXPECT_EQ(platform::DataPath("/abs/file"), "/abs/file");
    // ":/" counts only right at the first "/".
    EXPECT_EQ(platform::DataPath("a/b:/c"), "vantle://data/a/b:/c");

    EXPECT_EQ(platform::MapPath("vantle://data/data/act1.xml"), "./data/data/act1.xml");
    EXPECT_EQ(platform::MapPath("vantle://internal/a"), "./internal/a");
    EXPECT_EQ(platform::MapPath("vantle://external/b"), "./external/b");
    EXPECT_EQ(platform::MapPath("vantle://elsewhere/b"), "");
    EXPECT_EQ(platform::MapPath("vantle:odd"), "");
    EXPECT_EQ(platform::MapPath("data/icon.ico"), "data/icon.ico");
    EXPECT_EQ(platform::MapPath("http://x/y"), "http://x/y");

    platform::SetDataRoot("/games/brallwick/");
    EXPECT_EQ(platform::DataRoot(), "/games/brallwick");
    EXPECT_EQ(platform::MapPath("vantle://data/Logo1.png"), "/games/brallwick/data/Logo1.png");
    platform::SetDataRoot("");
}

TEST_F(StorageTest, DataFilesAreReadByteForByteThroughTheDataScheme) {
    fs::create_directories(fs::path(dir.path()) / "data" / "data");
    {
        std::ofstream out(fs::path(dir.path()) / "data" / "data" / "act1.xml", std::ios::binary);
        out << "<a>\xE9\r\n</a>";
    }
    EXPECT_EQ(platform::ReadDataFile("data/act1.xml").bytes, "<a>\xE9\r\n</a>");
    EXPECT_EQ(platform::ReadDataFile("vantle://data/data/act1.xml").bytes, "<a>\xE9\r\n</a>");
    EXPECT_EQ(platform::ReadDataFile("data/missing.xml").bytes, "");
    EXPECT_EQ(platform::ReadDataFile("vantle://nowhere/act1.xml").bytes, "");
    EXPECT_EQ(platform::ReadDataFile("data").bytes, "") << "a folder reads as nothing";
    // Asking first lets the splash row end at a missing picture without a load error.
    EXPECT_TRUE(platform::DataFileExists("data/act1.xml"));
    EXPECT_FALSE(platform::DataFileExists("data/missing.xml"));
    EXPECT_FALSE(platform::DataFileExists("data"));
    EXPECT_FALSE(platform::DataFileExists("vantle://nowhere/act1.xml"));
}

TEST_F(StorageTest, StateRoundTripsEveryByteAndAbsentLoadsEmpty) {
    EXPECT_EQ(platform::UserFolder(), dir.path() + "/Brallwick - Quellfast");
    EXPECT_EQ(platform::StateFilePath(), dir.path() + "/Brallwick - Quellfast/.vantlestate");
    EXPECT_EQ(platform::LoadState(), "");
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    all += "|v0|tail";
    ASSERT_TRUE(platform::SaveState(all));
    EXPECT_EQ(platform::LoadState(), all);
    ASSERT_TRUE(platform::SaveState("short"));
    EXPECT_EQ(platform::LoadState(), "short") << "a shorter save leaves nothing of the longer one";
    EXPECT_EQ(std::distance(fs::directory_iterator(platform::UserFolder()), {}), 1) << "no temporary left";
}

TEST_F(StorageTest, StrayFilesBlockNoSaveAndAFailedSaveSaysWhy) {
    // A folder full of files where an earlier save put its temporary file blocks no save.
    fs::create_directories(platform::StateFilePath() + ".tmp/kept");
    ASSERT_TRUE(platform::SaveState("v0|replacement"));
    EXPECT_EQ(platform::LoadState(), "v0|replacement");
    // A dangling link in the game folder's place: the line tells what making the folder met.
    fs::create_directories(dir.path() + "/linked");
    fs::create_symlink("nowhere", dir.path() + "/linked/" + platform::kGameFolderName);
    platform::SetAppDataFolder(dir.path() + "/linked");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(platform::SaveState("v0|lost"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Naming(out, std::strerror(EEXIST)), 1) << out;

    // Without the application-data folder the save fails too, and creates no parents.
    platform::SetAppDataFolder(dir.path() + "/absent");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(platform::SaveState("x"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(dir.path() + "/absent"));
    EXPECT_EQ(platform::LoadState(), "");
}

// The program's own start: a copy started with its standard streams closed opens them on
// /dev/null (the next file it opened took their numbers, and its lines landed in it); a second
// copy on a save that a running one owns says so and ends without touching it.
TEST_F(StorageTest, AProgramStartsOnOpenStreamsAndOnlyOneCopyOwnsTheSave) {
    platform::EngineOptions o;
    o.headless = true;
    o.appDataFolder = dir.path();
    const auto closed = harness::InChild([&] {
        const int out = ::dup(1);
        for (int fd = 0; fd <= 2; ++fd) ::close(fd);
        static std::string streams;
        platform::RunProgram(
            nullptr,
            [] {
                struct stat null = {}, st = {};
                ::stat("/dev/null", &null);
                for (int fd = 0; fd <= 2; ++fd)
                    streams += ::fstat(fd, &st) == 0 && st.st_rdev == null.st_rdev ? 'n' : '-';
            },
            o);
        ::dup2(out, 1);
        return streams;
    });
    EXPECT_EQ(closed.result, "nnn") << "the standard streams on /dev/null";
    ASSERT_TRUE(platform::SaveState("v0|first") && platform::FinishStateWrites());
    const std::string leftover = platform::StateFilePath() + ".tmp.4242.7",
                      kept = platform::StateFilePath() + ".tmp";
    const std::string own = platform::UserFolder() + "/id.txt.tmp.9.1",
                      players[] = {platform::UserFolder() + "/My hero backup.tmp.2024.12",
                                   platform::UserFolder() + "/notes.tmp.1.2", kept};
    for (const std::string& file : {leftover, own, kept, players[0], players[1]}) std::ofstream(file) << file;
    ASSERT_TRUE(platform::ClaimUserFolder());
    EXPECT_FALSE(fs::exists(leftover) || fs::exists(own)) << "the owner sweeps what a killed save left";
    for (const std::string& file : players) EXPECT_TRUE(fs::exists(file)) << file;
    // Whatever stands at the lock file's name, the second copy is told apart.
    const std::string lock = platform::UserFolder() + "/.vantlestate.lock";
    const std::function<void()> strays[] = {
        [] {}, [&] { fs::create_directory(lock); }, [&] { fs::create_symlink("nowhere", lock); },
        [&] { std::ofstream(lock) << "x", fs::permissions(lock, fs::perms::none); },
        [] { byteRangeLocks = true; }};
    for (const auto& make : strays) {
        platform::ReleaseUserFolder();
        fs::remove(lock);
        make();
        ASSERT_TRUE(platform::ClaimUserFolder());
        const auto second = harness::InChild([&] {
            return std::to_string(platform::RunProgram(
                nullptr, [] { platform::SaveState("v0|second"); }, o));
        });
        EXPECT_EQ(second.result, "1") << &make - strays;
        EXPECT_EQ(Naming(second.printed, "already open"), 1) << second.printed;
    }
    byteRangeLocks = false;
    // A box the game drew from a process of its own outlives the game killed under it: the box
    // keeps no later start out.
    platform::ReleaseUserFolder();
    int box[2];
    ASSERT_EQ(::pipe(box), 0);
    const pid_t game = ::fork();
    if (game == 0) {
        platform::ClaimUserFolder();
        if (const pid_t up = ::fork(); up == 0) {
            ::pause();
        } else if (::write(box[1], &up, sizeof up) == sizeof up) {
            ::pause();
        }
        ::_exit(1);
    }
    pid_t up = 0;
    ASSERT_EQ(::read(box[0], &up, sizeof up), static_cast<ssize_t>(sizeof up));
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    EXPECT_TRUE(platform::ClaimUserFolder()) << "the orphaned box holds the save";
    ::kill(up, SIGKILL);
    ::close(box[0]), ::close(box[1]);
    platform::ReleaseUserFolder();
    EXPECT_EQ(platform::LoadState(), "v0|first");
    // Under a file-size limit the start says once where and why it cannot save, and play goes on.
    const auto limited = harness::InChild([&] {
        static bool played = false;
        const rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        const int status = platform::RunProgram(
            nullptr, [] { played = true; }, o);
        return std::to_string(status == 0 && played);
    });
    EXPECT_EQ(limited.result, "1");
    const std::string said =
        platform::UserFolder() + ": no file can be written in it (" + std::strerror(EFBIG);
    EXPECT_EQ(Naming(limited.printed, said), 1) << limited.printed;
    EXPECT_EQ(platform::LoadState(), "v0|first");
}

// Without hard links, a save cut short at any step leaves a whole state that the next start keeps;
// with every name for kept copies taken, the oldest goes only once the new state has landed.
TEST_F(StorageTest, ASaveCutShortAtAnyStepLeavesAWholeStateThatTheSweepKeeps) {
    const std::vector<std::string> aside = {".vantlestate.bad", ".vantlestate.bad2"};
    const std::string folder = platform::UserFolder() + "/";
    const auto read = [](const std::string& file) { return platform::ReadPlainFile(file, 64).bytes; };
    for (const bool taken : {false, true}) {
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 20) << "the save never lands";
            fs::remove_all(folder);
            ASSERT_TRUE(platform::MakeDirectory(folder));
            std::ofstream(platform::StateFilePath()) << "v0|old";
            for (size_t n = 0; taken && n < aside.size(); ++n)
                std::ofstream(folder + aside[n]) << "copy " << n + 1;
            const auto run = harness::InChild([&] {
                platform::RefuseHardLinks(true);
                platform::SetSaveStepWatcher([&step] {
                    if (--step == 0) ::_exit(0);
                });
                platform::SaveState("v0|new", aside);
                return "kept as " + platform::StateKeptAside();
            });
            SCOPED_TRACE("cut short at step " + std::to_string(step) + (taken ? ", all names taken" : ""));
            const std::string state = platform::LoadState();
            EXPECT_TRUE(state == "v0|old" || state == "v0|new") << state;
            ASSERT_TRUE(platform::ClaimUserFolder());
            platform::ReleaseUserFolder();
            EXPECT_EQ(platform::LoadState(), state) << "the sweep keeps the one whole state";
            if (taken && state == "v0|old") {
                EXPECT_EQ(read(folder + aside[0]), "copy 1");
            }
            if (!run.result.empty()) {
                EXPECT_EQ(run.result, "kept as " + aside[taken]);
                EXPECT_EQ(read(folder + aside[taken]), "v0|old");
                if (taken) {
                    EXPECT_EQ(read(folder + aside[0]), "copy 2");
                }
                break;
            }
        }
    }
    // An older build's cut-short save left the only whole state in a temporary: it takes the place.
    fs::rename(platform::StateFilePath(), platform::StateFilePath() + ".tmp.4242.7");
    ASSERT_TRUE(platform::ClaimUserFolder());
    platform::ReleaseUserFolder();
    EXPECT_EQ(platform::LoadState(), "v0|new");
}

TEST_F(StorageTest, MakeDirectoryCreatesOneLevelOnly) {
    EXPECT_TRUE(platform::MakeDirectory(dir.path() + "/one"));
    EXPECT_TRUE(platform::MakeDirectory(dir.path() + "/one")) << "an existing folder is fine";
    EXPECT_FALSE(platform::MakeDirectory(dir.path() + "/two/three"));
    EXPECT_FALSE(fs::exists(dir.path() + "/two"));
}

TEST_F(StorageTest, OneLineFiles) {
    ASSERT_TRUE(platform::MakeDirectory(platform::UserFolder()));
    const std::string file = platform::UserFolder() + "/id.txt";
    EXPECT_EQ(platform::OpenFileForRead(file), nullptr);
    {
        auto out = platform::OpenFileForWrite(file);
        ASSERT_TRUE(out);
        out->WriteLine("abc123");
        out->Close();
    }
    auto in = platform::OpenFileForRead(file);
    ASSERT_TRUE(in);
    EXPECT_FALSE(in->Eof());
    EXPECT_EQ(in->ReadLine(), "abc123");
    EXPECT_TRUE(in->Eof());
    {
        std::ofstream crlf(file, std::ios::binary);
        crlf << "xyz\r\nsecond";
    }
    in = platform::OpenFileForRead(file);
    EXPECT_EQ(in->ReadLine(), "xyz");
    EXPECT_EQ(in->ReadLine(), "second");
    EXPECT_TRUE(in->Eof());
    EXPECT_EQ(platform::OpenFileForWrite(dir.path() + "/nope/id.txt"), nullptr);
}

TEST(AppData, EnvironmentChoosesTheFolder) {
    platform::SetAppDataFolder("");
    const KeptVariable keptOverride{"BRALLWICK_APPDATA"}, keptXdg{"XDG_CONFIG_HOME"}, keptHome{"HOME"};
    setenv("BRALLWICK_APPDATA", "/tmp/override", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(platform::AppDataFolder(), "/tmp/override");
    unsetenv("BRALLWICK_APPDATA");
    TempDir dir;
    const std::string xdg = dir.path() + "/config";
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    EXPECT_EQ(platform::AppDataFolder(), xdg);
    ASSERT_TRUE(platform::SaveState("v0|x") && platform::FinishStateWrites());
    EXPECT_TRUE(fs::is_directory(xdg + "/Brallwick - Quellfast"))
        << "a missing configuration folder is created";
    platform::SetAppDataFolder("/tmp/set/");
    EXPECT_EQ(platform::AppDataFolder(), "/tmp/set");
    platform::SetAppDataFolder("");
    // Without HOME the user database knows the home folder, and one line says where the save is.
    const std::string folder = getpwuid(getuid())->pw_dir + std::string("/.config");
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    testing::internal::CaptureStdout();
    EXPECT_EQ(platform::AppDataFolder(), folder);
    platform::AppDataFolder();
    EXPECT_EQ(Naming(testing::internal::GetCapturedStdout(), folder + "/Brallwick - Quellfast/.vantlestate"),
              1);
    // Where ~/.config cannot be made, the line gives that step's reason, not the game folder's.
    const std::string home = dir.path() + "/home";
    fs::create_directories(home);
    fs::create_symlink("nowhere", home + "/.config");
    setenv("HOME", home.c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(platform::SaveState("v0|lost"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Naming(out, home + "/.config (" + std::strerror(EEXIST)), 1) << out;
}

namespace {

// How many printed lines name `what`.
long Naming(const std::string& printed, const std::string& what) {
    long naming = 0;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) naming += line.find(what) != std::string::npos;
    return naming;
}

std::string ReadId() {
    const auto in = platform::OpenFileForRead(platform::UserFolder() + "/id.txt");
    return in ? in->ReadLine() : "";
}

// Whether an id written to "id.txt" is what it reads afterwards.
bool IdReadsAfterWriting(const std::string& written) {
    if (const auto out = platform::OpenFileForWrite(platform::UserFolder() + "/id.txt")) {
        out->WriteLine(written);
        out->Close();
    }
    return ReadId() == written;
}

}  // namespace

// A pipe, a device or a link left where the game reads or writes a file is refused with one line
// naming the file and handled as a missing file of its kind: nothing waits for a writer that
// never comes (each case runs in a child that a deadline ends), and no write goes astray.
TEST_F(StorageTest, AnythingButAPlainFileInAFilesPlaceIsRefusedAndNeverFollowed) {
    const fs::path data = fs::path(dir.path()) / "data";
    for (const char* folder : {"graphics", "sounds", "music", "data"}) fs::create_directories(data / folder);
    ASSERT_TRUE(platform::MakeDirectory(platform::UserFolder()));
    const std::string temp = platform::StateFilePath() + ".tmp", id = platform::UserFolder() + "/id.txt";
    for (const std::string& pipe : {(data / "graphics/pipe.png").string(), (data / "data/pipe.xml").string(),
                                    (data / "sounds/pipe.ogg").string(), (data / "music/pipe.ogg").string(),
                                    (data / "icon.ico").string(), temp})
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0) << pipe;
    const auto okUnless = [](bool wrong) { return wrong ? "wrong" : "ok"; };
    const std::tuple<const char*, long, std::function<std::string()>> cases[] = {
        {"graphics/pipe.png", 1,
         [&] { return okUnless(platform::LoadImage("graphics/pipe.png") != nullptr); }},
        // Read without a word: the reader that needed the text says what stood in its place, once.
        {"data/pipe.xml", 0,
         [&] {
             const platform::FileRead read = platform::ReadDataFile("data/pipe.xml");
             return okUnless(!read.bytes.empty() || read.why.find("pipe") == std::string::npos);
         }},
        {"sounds/pipe.ogg", 1, [&] { return okUnless(platform::LoadSound("sounds/pipe.ogg") != nullptr); }},
        {"music/pipe.ogg", 0,
         [&] {
             return okUnless(platform::PlayMusic("music/pipe.ogg") == 0 ||
                             platform::MusicFault("music/pipe.ogg").find("plain file") == std::string::npos);
         }},
        {"data/icon.ico", 1,
         [&] {
             platform::EngineOptions o;
             o.headless = o.fakeClock = true;
             o.dataRoot = o.appDataFolder = dir.path();
             platform::driver::Start(testapp::InitNothing, testapp::MakeApp, o);
             testapp::Current()->create = [] { platform::OpenGraphics(8, 8, 0, 60, 0); };
             platform::driver::Step(1);
             platform::SetWindowIcon("data/icon.ico");
             return "ok";
         }},
        // Asked ahead, the worker passes them over, and each load says it in its own line.
        {"pipe.", 2,
         [&] {
             platform::DecodeAhead({"graphics/pipe.png"});
             platform::DecodeSoundsAhead({"sounds/pipe.ogg"});
             if (!platform::WaitForDecodingAhead(5000)) return "worker stuck";
             return okUnless(platform::LoadImage("graphics/pipe.png") ||
                             platform::LoadSound("sounds/pipe.ogg"));
         }},
        // The save's temporary file is made afresh: a pipe left there held every save.
        {".tmp", 0,
         [&] { return okUnless(!platform::SaveState("v0|new") || platform::LoadState() != "v0|new"); }},
        // The statistics id: a pipe or an endless device there reads as no id, and the next one
        // written replaces it; a full disk keeps the id there was.
        {"id.txt", 1,
         [&] {
             return okUnless(::mkfifo(id.c_str(), 0644) != 0 || !ReadId().empty() ||
                             !IdReadsAfterWriting("99"));
         }},
        {"id.txt", 1,
         [&] {
             return okUnless(::unlink(id.c_str()) != 0 || ::symlink("/dev/zero", id.c_str()) != 0 ||
                             !ReadId().empty() || !IdReadsAfterWriting("9"));
         }},
        {"id.txt", 1,
         [&] {
             IdReadsAfterWriting("77");
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit full{0, RLIM_INFINITY};
             return okUnless(setrlimit(RLIMIT_FSIZE, &full) != 0 || IdReadsAfterWriting("88") ||
                             ReadId() != "77");
         }},
    };
    for (const auto& [name, lines, piece] : cases) {
        const harness::ChildRun run = harness::InChild(piece);
        EXPECT_TRUE(run.finished) << name << " holds it up";
        EXPECT_EQ(run.result, "ok") << name;
        EXPECT_EQ(Naming(run.printed, name), lines) << name << ":\n" << run.printed;
    }
    // A link left at the temporary file sent the save into the link's target.
    const std::string victim = dir.path() + "/victim.txt";
    std::ofstream(victim) << "someone else's file";
    fs::remove(temp);
    fs::create_symlink(victim, temp);
    ASSERT_TRUE(platform::SaveState("v0|past the link"));
    EXPECT_EQ(platform::LoadState(), "v0|past the link");
    EXPECT_EQ(fs::file_size(victim), 19u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(platform::StateFilePath())));

    // Ogg files keep to the data files' size cap like any other.
    testogg::WriteOgg((data / "music/long.ogg").string(), testogg::Sine(4000, 22050, 440, 0.3f), 22050);
    fs::resize_file(data / "music/long.ogg", (size_t{32} << 20) + 1);
    fs::copy_file(data / "music/long.ogg", data / "sounds/long.ogg");
    testing::internal::CaptureStdout();
    const int played = platform::PlayMusic("music/long.ogg");
    const bool loaded = platform::LoadSound("sounds/long.ogg") != nullptr;
    EXPECT_EQ(Naming(testing::internal::GetCapturedStdout(), "long.ogg: the file is larger than 32 MB"), 1);
    EXPECT_NE(platform::MusicFault("music/long.ogg").find("larger than 32 MB"), std::string::npos);
    EXPECT_EQ(played, -1);
    EXPECT_FALSE(loaded);
}
