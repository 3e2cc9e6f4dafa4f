// The program's start-up and life cycle (the Game), the graphics mode and the natives.
#include "framework/main.hpp"

#include <cmath>
#include <memory>

#include "core/glyphfont.hpp"
#include "core/helpers.hpp"
#include "core/tween.hpp"
#include "platform/app.hpp"
#include "platform/audio.hpp"
#include "platform/input.hpp"
#include "platform/storage.hpp"

// The size the opened mode really has, copied from DEVICE_WIDTH and DEVICE_HEIGHT in OnCreate.
// InitGlobals sets it back to zero.
int windowWidth = 0;
int windowHeight = 0;
GameImage* logoImage = nullptr;
// The wheel position mouseZ saw last, so each call can return only the change since the call
// before.
int brisk::lastMouseZ = 0;
GameHooks gameHooks;

namespace {

// The one application object; it lives until the program ends (or a test starts afresh).
std::unique_ptr<Game> theGame;

// The virtual screen when no upper layer chooses one from the display settings.
constexpr int kVirtualWidth = 1000;
constexpr int kVirtualHeight = 600;

}  // namespace

// Order matters: the endPlay hooks run while the old game still exists, the game is then
// destroyed, and the release hooks run in reverse. After that, framework, tween and font state is
// reset, and the initGlobals hooks run last so they start from that reset state.
void InitGlobals() {
    gameHooks.endPlay.Run();
    theGame.reset();
    gameHooks.releaseGlobals.RunReversed();
    InitFrameworkGlobals();
    windowWidth = 0;
    windowHeight = 0;
    logoImage = nullptr;
    brisk::lastMouseZ = 0;
    Tween::InitGlobals();
    Fonts::Reset();
    gameHooks.initGlobals.Run();
}

void RunMain() {
    Main();
}

void Main() {
    // Replacing the pointer destroys any earlier game before the new one takes its place.
    theGame = std::make_unique<Game>();
}

// --- Game ----------------------------------------------------------------------------------------

void Game::OnCreate() {
    // Before graphics, the update rate is fixed at 60. The graphicsMode hooks may then change the
    // 1000x600 windowed default before the mode opens. If no mode opens, SetGraphicsMode throws,
    // and nothing below runs.
    BriskApp::OnCreate();
    platform::SetUpdateRate(60);
    gameHooks.beforeGraphics.Run();
    int width = kVirtualWidth;
    int height = kVirtualHeight;
    int fullscreen = 0;
    gameHooks.graphicsMode.Run(width, height, fullscreen);
    SetGraphicsMode(width, height, fullscreen);
    SetScreenSize(static_cast<float>(width), static_cast<float>(height), true);
    deviceChanged = true;
    // In fullscreen this is the size that actually opened, which may not be the requested size.
    windowWidth = TruncToInt(DEVICE_WIDTH);
    windowHeight = TruncToInt(DEVICE_HEIGHT);
    images->Load3("Logo1.png", "", false, false, false, 0, 0, 0, false, "");
    // The picture is looked up by the upper-cased key of its bare name, the same name Load3 was
    // given.
    logoImage = images->Get(UpperKey(StripPathAndExtension("Logo1.png")));
    auto font = std::make_unique<GlyphFont>();
    font->LoadFont(kDefaultFontName);
    // This font is registered under "n", the name ShowPopup uses for the popup's body text.
    Fonts::Set("n", std::move(font));
    gameHooks.loadTables.Run();
    // If no hook chooses a first screen, a blank screen that clears to black starts instead.
    if (!gameHooks.firstScreen.Empty()) {
        gameHooks.firstScreen.Run();
    } else {
        std::make_shared<BlankScreen>()->PreStart();
    }
}

void Game::OnUpdate() {
    BriskApp::OnUpdate();
    // Platform events are handled first, then the pollAsync hooks, on every update.
    platform::UpdateAsyncEvents();
    gameHooks.pollAsync.Run();
}

void Game::OnSuspend() {
    platform::PauseMusic();
}

void Game::OnResume() {
    platform::ResumeMusic();
    gameHooks.onResume.Run();
}

void Game::OnClose() {
    gameHooks.onClose.Run();
    platform::EndApp();
}

// The desktop engine never delivers the back key; the escape key reaches the game through the
// per-frame key state instead.
void Game::OnBack() {
    gameHooks.onBack.Run();
}

BlankScreen::BlankScreen() : Screen("blank") {}

void BlankScreen::Render() {
    platform::Cls(0, 0, 0);
}

// --- Natives -------------------------------------------------------------------------------------

double brisk::systemMillisecs() {
    return platform::SystemMillisecs();
}

void brisk::setGraphics(int w, int h, int fullscreen) {
    platform::OpenGraphics(w, h, fullscreen != 0 ? 32 : 0, 60, 0);
}

void brisk::setMouse(int x, int y) {
    platform::SetMousePosition(x, y);
}

float brisk::realMod(float a, float b) {
    // std::fmod keeps the sign of a, so realMod(-7, 3) gives -1 and not 2.
    return std::fmod(a, b);
}

int brisk::mouseZ() {
    int position = platform::MouseZ();
    // For example, wheel positions 5 and then 8 give 5 on the first call and 3 on the next; an
    // unmoved wheel gives 0.
    int change = position - lastMouseZ;
    lastMouseZ = position;
    return change;
}

int SetWindowIcon(const std::string& file) {
    platform::SetWindowIcon(file);
    return 0;
}

bool TryGraphicsMode(int w, int h, int fullscreen) {
    return platform::OpenGraphics(w, h, fullscreen == 1 ? 32 : 0, 60, 0);
}

// Fullscreen ignores w and h. It tries the desktop size, then 1920x1080, 1280x720 and 1024x768,
// and the first one that opens wins. Windowed mode tries only w by h.
int SetGraphicsMode(int w, int h, int fullscreen) {
    struct Size {
        int w, h;
    };
    // Records the opened size as the device size, sets the window icon, and returns 0 as success.
    auto opened = [](const Size& size) {
        DEVICE_WIDTH = static_cast<float>(size.w);
        DEVICE_HEIGHT = static_cast<float>(size.h);
        SetWindowIcon("data/icon.ico");
        return 0;
    };
    if (fullscreen != 0) {
        const Size tries[] = {
            {platform::DesktopWidth(), platform::DesktopHeight()}, {1920, 1080}, {1280, 720}, {1024, 768}};
        for (const Size& size : tries) {
            if (TryGraphicsMode(size.w, size.h, 1)) return opened(size);
        }
    } else if (TryGraphicsMode(w, h, 0)) {
        return opened({w, h});
    }
    platform::NotifyUser("Error: Failed to set graphics mode!", true);
    // Without graphics there is no game: end with a failure status the launcher can see.
    throw platform::AppExit{1};
}

std::string LoadID() {
    auto file = platform::OpenFileForRead(platform::UserFolder() + "/" + platform::kIdFileName);
    // A missing or unreadable file gives an empty id. Only the first line of the file is read.
    if (!file) return "";
    std::string id = file->ReadLine();
    file->Close();
    return id;
}

int SaveID(const std::string& id) {
    // The user folder is made first so the file can be opened there. The return is 0 either way,
    // so a caller cannot see a failed write.
    platform::MakeDirectory(platform::UserFolder());
    auto file = platform::OpenFileForWrite(platform::UserFolder() + "/" + platform::kIdFileName);
    if (!file) return 0;
    file->WriteLine(id);
    file->Close();
    return 0;
}

std::string GetPlatform() {
    return "windows";
}
