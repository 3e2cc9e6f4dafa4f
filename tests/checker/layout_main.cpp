// check_layout [folder] [--frames] [--in-game | --out-of-game] [--wide | --narrow]: visits every screen
// of the game on the data folder under `folder` (default: the working folder) at both layouts (or one),
// in the window and full screen, and prints one line
// per text that overlaps another, leaves what holds it or the screen, lies hidden under what is
// drawn after it, reads poorly or is too small, and per screen it could not reach; the exit status
// is 1 when there is any. With --frames every frame it looked at is saved as a PNG under the
// build's frames folder; --in-game visits only the screens of a game under way, --out-of-game only
// the title, its popups, the cards and the end (the two halves can run side by side).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/checker/layout_visit.hpp"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string folder = ".";
    bool keepFrames = false;
    layout::Visited which = layout::Visited::Both;
    std::vector<bool> wides = {true, false};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--frames")
            keepFrames = true;
        else if (std::string(argv[i]) == "--in-game")
            which = layout::Visited::InGame;
        else if (std::string(argv[i]) == "--out-of-game")
            which = layout::Visited::OutOfGame;
        else if (std::string(argv[i]) == "--wide" || std::string(argv[i]) == "--narrow")
            wides = {std::string(argv[i]) == "--wide"};
        else
            folder = argv[i];
    }
    const std::string root = std::filesystem::absolute(folder).string();
    const std::vector<std::string> findings = layout::CheckLayout(root, keepFrames, which, wides);
    for (const std::string& line : findings) std::printf("%s\n", line.c_str());
    std::string where = wides.size() > 1 ? "1000x600 and 800x600" : wides[0] ? "1000x600" : "800x600";
    for (const auto& [width, height] : layout::kFullScreens)
        where += (&width == &layout::kFullScreens[0][0] ? ", in the window and full screen on " : ", ") +
                 std::to_string(width) + "x" + std::to_string(height);
    if (findings.empty()) std::printf("Every screen reads cleanly at %s.\n", where.c_str());
    return findings.empty() ? 0 : 1;
}
