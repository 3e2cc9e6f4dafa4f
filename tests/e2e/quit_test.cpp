// Quitting from every screen, popup and game: closing the window - or telling the program to end -
// saves what was played since the last save point and ends with status 0. Each quit runs in a
// process of its own whose end is the program's real end, so what the program leaves for the
// exit's own clean-up runs under the sanitizers as it does for a player: a use after free or a leak
// there fails the quit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/xml.hpp"
#include "framework/framework.hpp"
#include "framework/main.hpp"
#include "gui/dialogue.hpp"
#include "gui/gui2.hpp"
#include "gui/item.hpp"
#include "minigames/battlefx.hpp"
#include "minigames/board.hpp"
#include "minigames/gamefalling_item.hpp"
#include "model/actions.hpp"
#include "model/powers.hpp"
#include "model/profile.hpp"
#include "model/quests.hpp"
#include "platform/app.hpp"
#include "platform/async.hpp"
#include "platform/engine.hpp"
#include "platform/storage.hpp"
#include "screens/act.hpp"
#include "screens/base.hpp"
#include "screens/endgame.hpp"
#include "screens/level.hpp"
#include "screens/map.hpp"
#include "tests/support/game_assets.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/player.hpp"

namespace {

using harness::Harness;
using harness::Player;
// What a place's opening made and the game only points at; it lives until the process ends.
struct Kept {
    std::unique_ptr<XMLDocument> doc;
    ActionPtr action;
};
using Reach = std::function<bool(Player&, Kept&)>;

struct Place {
    std::string name;
    // Through the splash, the loading and the title as a player starts; otherwise the game starts
    // on a hero of its own on the city map.
    bool asPlayed = false;
    Reach reach;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Clicks the item once it has faded in; false when it never showed.
bool ClickShown(Player& p, const std::string& id, const std::string& name, int data = -1) {
    auto shown = [&]() -> const GUIItem* {
        for (const harness::ItemBox& box : p.Items()) {
            if (box.item->id == id && box.item->name == name && (data < 0 || box.item->data == data) &&
                box.item->alpha.value >= 1.0f)
                return box.item;
        }
        return nullptr;
    };
    if (!p.WaitUntil([&] { return shown() != nullptr; }, 1500)) return false;
    for (const harness::ItemBox& box : p.Items()) {
        if (box.item == shown()) {
            p.Click(box);
            return true;
        }
    }
    return false;
}

bool OnScreen(Player& p, const std::string& screen) {
    return p.WaitUntil([&] { return p.ScreenName() == screen; }, 1500);
}

bool OnMap(Player& p) {
    return OnScreen(p, "Map");
}

// Title, Play, the first slot: the creation popup.
bool ToCreation(Player& p, Kept&) {
    return ClickShown(p, "button", "play") && ClickShown(p, "character", "character", 0) &&
           p.WaitUntil([&] { return p.Find("character", "ok").has_value(); }, 600);
}

// What the action engine would start from that action's XML.
Reach Action(std::string xml, std::string shownId) {
    return [xml = std::move(xml), shownId = std::move(shownId)](Player& p, Kept& kept) {
        XMLParser parser;
        kept.doc = parser.ParseString(xml);
        kept.action = Actions::ParseAction(kept.doc->Root(), "City-Act1", "quit");
        if (!kept.action) return false;
        kept.action->Activate();
        return p.WaitUntil([&] { return GUIList::Get(shownId, "") != nullptr; }, 300) && p.Step(30);
    };
}

Reach Call(std::function<void()> open, std::string shownId) {
    return [open = std::move(open), shownId = std::move(shownId)](Player& p, Kept&) {
        open();
        return p.WaitUntil([&] { return GUIList::Get(shownId, "") != nullptr; }, 300) && p.Step(10);
    };
}

Reach Screen(std::function<std::shared_ptr<::Screen>()> make, std::string name) {
    return [make = std::move(make), name = std::move(name)](Player& p, Kept&) {
        make()->PreStart();
        return OnScreen(p, name) && p.Step(30);
    };
}

const char* const kBattle = R"(<action battle="thug" name="Thug" bg="Street" image="Characters01" index="1"
                               constitution="2" physical="1" elemental="1" mental="1"/>)";

// The thug's punch lands on the hero: its effect holds both fighters, the hero as his portrait.
bool PunchPlaying(Player& p) {
    Power* punch = Powers::Get("Left Hook");
    if (!punch) return false;
    BattleState::showOpponentPower.Run(*punch);
    return p.WaitUntil([] { return GUIList::Get("powerpopup", "") != nullptr; }, 30);
}

bool InRemoveQueue(const std::string& id) {
    for (GUIItem* item : GUIList::removeQueue)
        if (item->id == id) return true;
    return false;
}

// A dialogue on stage with both its speakers, the hero as his portrait.
bool BothSpeaking() {
    const auto* dialogue = dynamic_cast<const GUIDialogue*>(GUIList::Get("dialogue", ""));
    if (!dialogue || dialogue->actors.size() < 2) return false;
    for (const auto& actor : dialogue->actors)
        if (actor->id == "hero" && actor->hero) return true;
    return false;
}

std::vector<Place> Places() {
    return {
        {"the splash", true, [](Player& p, Kept&) { return p.ScreenName() == "Splash"; }},
        {"the loading", true, [](Player& p, Kept&) { return OnScreen(p, "Load"); }},
        {"the title", true, [](Player& p, Kept&) { return OnScreen(p, "Title") && p.Step(60); }},
        {"the hero's creation", true, ToCreation},
        {"the opening cutscene of a new hero", true,
         [](Player& p, Kept& kept) {
             return ToCreation(p, kept) && ClickShown(p, "character", "ok") && OnScreen(p, "Cutscene") &&
                    p.Step(30);
         }},
        {"a dialogue on the city map", false,
         [](Player& p, Kept&) {
             return p.WaitUntil([] { return GUIList::Get("dialogue", "") != nullptr; }, 300);
         }},
        {"the character sheet", false,
         [](Player& p, Kept&) { return p.PlayOn(1500) && ClickShown(p, "profile", "profile"); }},
        {"the options", false,
         [](Player& p, Kept&) { return p.PlayOn(1500) && ClickShown(p, "profile", "settings"); }},
        {"the base", false, Call([] { Base::InitBase(); }, "result")},
        {"a power-up tree", false, Call([] { Level::InitPowerUp("Attribute.Strength"); }, "result")},
        {"a job", false,
         Action(R"(<action id="work" job="dock work" bg="Street" money="60" time="90" target_ment="3"
                    target_elem="3" target_phys="3"/>)",
                "popup")},
        {"a training", false, Action(R"(<action id="gym" training="gym" bg="Arena" moves="3"/>)", "popup")},
        {"a battle", false, Action(kBattle, "popup")},
        {"a battle while a power's effect plays", false,
         [](Player& p, Kept& kept) {
             return Action(kBattle, "popup")(p, kept) && PunchPlaying(p) && p.Step(20);
         }},
        {"a battle with a played effect waiting to be taken out", false,
         [](Player& p, Kept& kept) {
             return Action(kBattle, "popup")(p, kept) && PunchPlaying(p) &&
                    p.WaitUntil([] { return InRemoveQueue("powerpopup"); }, 600);
         }},
        {"a dialogue with both speakers on stage", false,
         [](Player& p, Kept&) {
             if (!p.PlayOn(1500)) return false;
             Profile::SetFlagString("Dialogue", "random_resource");
             return p.WaitUntil(BothSpeaking, 300) && p.Step(10) && BothSpeaking();
         }},
        {"the falling signs", false,
         Action(R"(<action id="sign" game="falling" difficulty="3"/>)", "distress")},
        {"the falling signs while the hero carries the lady along", false,
         [](Player& p, Kept& kept) {
             if (!Action(R"(<action id="sign" game="falling" difficulty="3"/>)", "distress")(p, kept))
                 return false;
             auto* game = dynamic_cast<GUIGameFalling*>(GUIList::Get("distress", ""));
             if (!game || !p.WaitUntil([&] { return GUIList::Get("gamepopup", "") && game->wait <= 0; }, 600))
                 return false;
             p.MoveTo(200, 300);
             platform::driver::InjectMouseButton(0, true);
             p.Step(5);
             p.MoveTo(800, 300);
             return p.Step(5) && game->player && game->player->hero && game->victim;
         }},
        {"the runaway car", false, Action(R"(<action id="road" game="car" difficulty="1"/>)", "distress")},
        {"the crowd search", false,
         Action(R"(<action id="crowd" game="search" difficulty="3"/>)", "distress")},
        {"the cat in the tree", false,
         Action(R"(<action id="cat" game="tree" difficulty="2"/>)", "distress")},
        {"a dungeon", false,
         [](Player& p, Kept&) {
             for (const auto& quest : Quests::allQuests) {
                 for (const auto& status : quest->statuses) {
                     if (!status->dungeon) continue;
                     Actions::starters.dungeon(*status->dungeon);
                     return p.WaitUntil([] { return GUIList::Get("dungeon", "") != nullptr; }, 300) &&
                            p.Step(30);
                 }
             }
             return false;
         }},
        {"the city map with a burglar and a call for help about", false,
         [](Player& p, Kept&) {
             if (!p.PlayOn(1500)) return false;
             Profile::SetFlagInt("Upgrade.Burglar Alarm", 1);
             Profile::SetFlagInt("Upgrade.Distress-o-Meter", 1);
             return p.WaitUntil([] { return GUIList::Get("burglar", "") && GUIList::Get("distress", ""); },
                                600) &&
                    p.Step(10);
         }},
        {"an act card", false, Screen([] { return ActScreen::ActScreen_new(); }, "Act")},
        {"the end of the game", false, Screen([] { return EndGameScreen::EndGameScreen_new(); }, "Endgame")},
    };
}

// Runs the game to the place and sets a setting the last save point did not see.
void PlayTo(const Place& place, Harness& h, Player& p, Kept& kept) {
    if (place.asPlayed) h.OpenAsPlayed();
    if (!h.Start()) Fail("the game did not start: " + h.LastReport());
    // The player reads the items, not the pixels: a frame in eight is drawn.
    h.RenderEvery(8);
    p.frameMs = 17;
    if (!place.asPlayed) {
        harness::LoadGameAssets();
        harness::MakeHero("Rook");
        MapScreen::MapScreen_new()->PreStart();
        if (!OnMap(p) || !p.Step(30)) Fail("no city map: " + h.LastReport());
    }
    if (!place.reach(p, kept) || !h.Running()) {
        std::string items;
        for (const harness::ItemBox& box : p.Items()) items += " " + box.item->id + "/" + box.item->name;
        Fail("not reached (screen \"" + p.ScreenName() + "\", items" + items + "): " + h.LastReport());
    }
    Profile::SetGlobalFlagInt("MusicVolume", 13);
}

// Plays to the place, quits, and ends the way the program itself ends. Never returns.
[[noreturn]] void QuitFrom(const Place& place, int bySignal) {
    std::signal(SIGHUP, SIG_DFL);  // as a terminal leaves it, even under nohup
    Harness h;
    Player p(h);
    Kept kept;
    PlayTo(place, h, p, kept);
    // The reader of the game's lines has gone (`brallwick | head -n1`) and the save prints one
    // (it drops a "|"): only that line is lost.
    int lost[2];
    if (::pipe(lost) != 0 || ::dup2(lost[1], STDOUT_FILENO) < 0) Fail("no pipe");
    ::close(lost[0]);
    Profile::SetGlobalFlagString("Note", "a|b");
    if (bySignal != 0) {
        std::raise(bySignal);
    } else {
        h.Quit();
    }
    h.Step();
    if (h.Running()) Fail("still running after the quit");
    if (h.ExitStatus() != 0)
        Fail("ended with status " + std::to_string(h.ExitStatus()) + ": " + h.LastReport());
    if (platform::LoadState().find("MusicVolume|13|") == std::string::npos) Fail("what was played is lost");
    const std::string folder = h.AppDataFolder();
    // As the program's own loop does when it has ended; then the exit.
    platform::driver::Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::exit(0);
}

TEST(Quit, FromEveryScreenPopupAndGameSavesWhatWasPlayedAndEndsCleanly) {
    const std::vector<Place> places = Places();
    for (size_t i = 0; i < places.size(); ++i) {
        // Every third quit comes as a termination signal or a hang-up instead of the window's close.
        const int bySignal = i % 3 != 2 ? 0 : i % 6 == 2 ? SIGTERM : SIGHUP;
        EXPECT_EXIT(QuitFrom(places[i], bySignal), testing::ExitedWithCode(0), "")
            << "quit from " << places[i].name << (bySignal ? " by signal " + std::to_string(bySignal) : "");
    }
}

std::string Read(const std::string& file) {
    return platform::ReadPlainFile(file, 1 << 20).bytes;
}

// Whether the process ended by itself within the time; one that did not is ended.
bool EndsWithin(pid_t pid, int seconds, int& status) {
    for (int waited = 0; waited < seconds * 50; ++waited, ::usleep(20000))
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

// An X server of the test's own (Xvfb) on a free display; pid stays 0 when Xvfb is not installed.
struct XServer {
    pid_t pid = 0;
    std::string display;
    XServer() {
        int number[2];
        if (std::system("command -v Xvfb >/dev/null") != 0 || ::pipe(number) != 0) return;
        if ((pid = ::fork()) == 0) {
            ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(number[1]).c_str(), "-nolisten", "tcp",
                     "-screen", "0", "1000x600x24", nullptr);
            ::_exit(127);
        }
        ::close(number[1]);
        char digits[16] = {};
        if (::read(number[0], digits, sizeof digits - 1) > 0)
            display = ":" + std::to_string(std::atoi(digits));
        ::close(number[0]);
        if (display.empty()) End();
    }
    ~XServer() { End(); }
    void Use() const {  // this process's windows open there from now on
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void End() {  // it goes as a crashed one does: its clients' connections break
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        pid = 0;
    }
};

// The process a game's box is drawn in (SDL draws it from a child of the thread that shows it),
// looked for once `due`; 0 when none came up.
pid_t BoxOf(pid_t game, const std::function<bool()>& due) {
    const std::string children =
        "/proc/" + std::to_string(game) + "/task/" + std::to_string(game) + "/children";
    std::string box;
    for (int waited = 0; box.empty() && waited < 1500; ++waited, ::usleep(20000))
        if (due()) box = Read(children);
    return std::atoi(box.c_str());
}

}  // namespace

// On a real display, each run in a process of its own with an X server of its own. A termination
// request ends a second copy's box; the display going away ends the copy without a word of saving.
// Under a hero (a logout, a crashed X server) it leaves the play saved, and the save lands though
// the terminal's output is stopped. With an error's box up, the failed run saves nothing and keeps
// its status; after a termination request's close, the close is the only save.
TEST(Quit, OnARealDisplayTheBoxEndsOnRequestAndLosingTheDisplayLosesNoPlay) {
    if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "Xvfb is not installed";
    Harness h;
    const std::string said = h.AppDataFolder() + "/said", errors = h.AppDataFolder() + "/errors";
    const std::string state = h.AppDataFolder() + "/" + platform::kGameFolderName + "/.vantlestate";
    const std::string fresh = Read(state);
    // Runs `game` in its process on its display while `meanwhile` has the process and the display;
    // the status the process ended with.
    const auto run = [&](const std::function<void(XServer&)>& game,
                         const std::function<void(pid_t, XServer&)>& meanwhile) {
        XServer x;
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen(said.c_str(), "w", stdout);
            std::freopen(errors.c_str(), "w", stderr);
            x.Use();
            game(x);
            Fail("the game went on without its display");
        }
        meanwhile(pid, x);
        int status = 0;
        EXPECT_TRUE(EndsWithin(pid, 60, status)) << "it never ended: " << Read(errors);
        EXPECT_EQ(Read(errors).find("Sanitizer"), std::string::npos) << Read(errors);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
    platform::SetAppDataFolder(h.AppDataFolder());
    ASSERT_TRUE(platform::ClaimUserFolder());
    const auto copy = [](XServer&) { std::exit(platform::RunProgram(nullptr, nullptr, {})); };
    for (const bool byRequest : {true, false}) {
        pid_t box = 0;
        EXPECT_EQ(run(copy,
                      [&](pid_t second, XServer& x) {
                          box = BoxOf(second,
                                      [&] { return Read(said).find("already open") != std::string::npos; });
                          byRequest ? (void)::kill(second, SIGTERM) : x.End();
                      }),
                  1);
        EXPECT_GT(box, 0) << "no box came up";
        EXPECT_NE(::kill(box, 0), 0) << "the box stays up";
        EXPECT_EQ(Read(said).find("what was played"), std::string::npos) << Read(said);
    }
    platform::ReleaseUserFolder();
    platform::SetAppDataFolder("");
    // A hero on the city map, a dialogue on, and a setting the last save did not see; then `then`.
    const auto playing = [&](const std::function<void(XServer&)>& then) {
        return [&, then](XServer& x) {
            h.OnDisplay();
            Player p(h);
            Kept kept;
            for (const Place& place : Places())
                if (place.name == "a dialogue on the city map") PlayTo(place, h, p, kept);
            then(x);
        };
    };
    // An uncaught error's box is up when the display goes.
    EXPECT_EQ(run(playing([](XServer&) {
                      platform::PostAsyncCompletion([] { throw platform::RuntimeError("a fault"); });
                      while (platform::driver::Step(1)) {
                      }
                      platform::driver::Stop();
                      std::_Exit(platform::driver::ExitStatus());
                  }),
                  [](pid_t game, XServer& x) {
                      BoxOf(game, [] { return true; }) > 0 ? x.End() : (void)::kill(game, SIGKILL);
                  }),
              1);
    EXPECT_EQ(Read(state).find("MusicVolume|13|"), std::string::npos) << "the failed run was saved";
    // The display goes just after a termination request's close has saved.
    EXPECT_EQ(run(playing([&](XServer& x) {
                      std::raise(SIGTERM);
                      platform::driver::Step(1);
                      platform::FinishStateWrites();
                      std::filesystem::rename(state, state + ".closed");
                      x.End();
                      platform::driver::Stop();
                  }),
                  [](pid_t, XServer&) {}),
              0);
    EXPECT_NE(Read(state + ".closed").find("MusicVolume|13|"), std::string::npos) << "the close saved";
    EXPECT_FALSE(std::filesystem::exists(state)) << "saved a second time";
    h.WriteState(fresh);
    // The close run without the display fails after its save (a thread that cannot be made).
    EXPECT_EQ(run(playing([](XServer& x) {
                      gameHooks.onClose.Add([] { throw platform::RuntimeError("no thread"); });
                      x.End();
                      while (platform::driver::Step(1)) {
                      }
                  }),
                  [](pid_t, XServer&) {}),
              1);
    EXPECT_NE(Read(state).find("MusicVolume|13|"), std::string::npos) << "the save before the fault";
    h.WriteState(fresh);
    // In play, with the terminal's output stopped.
    int stopped[2];
    ASSERT_EQ(::pipe(stopped), 0);
    bool savedFirst = false;
    EXPECT_EQ(run(playing([&](XServer& x) {
                      ::fcntl(stopped[1], F_SETFL, O_NONBLOCK);
                      while (::write(stopped[1], "stopped", 7) > 0) {
                      }
                      ::fcntl(stopped[1], F_SETFL, 0);
                      ::dup2(stopped[1], STDOUT_FILENO);
                      x.End();
                      while (platform::driver::Step(1)) {
                      }
                  }),
                  [&](pid_t, XServer&) {
                      ::close(stopped[1]);
                      for (int waited = 0; !savedFirst && waited < 1500; ++waited, ::usleep(20000))
                          savedFirst = Read(state).find("MusicVolume|13|") != std::string::npos;
                      char drain[4096];
                      while (::read(stopped[0], drain, sizeof drain) > 0) {
                      }
                  }),
              0);
    EXPECT_TRUE(savedFirst) << "the save waited for the terminal";
    ::close(stopped[0]);
}

// A termination request, then a hang-up while the game ends (the terminal closing): the close's
// status stands.
TEST(Quit, AHangUpWhileTheGameEndsLeavesTheClosesStatus) {
    Harness h;
    h.NoSavedState();
    platform::SetAppDataFolder(h.AppDataFolder());
    EXPECT_EXIT(
        {
            std::atexit([] { std::raise(SIGHUP); });
            std::exit(platform::RunProgram(InitGlobals, [] { RunMain(), std::raise(SIGTERM); }, {}));
        },
        testing::ExitedWithCode(0), "");
    EXPECT_NE(platform::LoadState().find("MusicVolume|"), std::string::npos) << "the close saved";
    platform::SetAppDataFolder("");
}
