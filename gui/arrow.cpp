// Pointer arrows: aiming, the edge clamp, bobbing and drawing.
#include "gui/arrow.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "framework/banks.hpp"
#include "framework/framework.hpp"
#include "gui/actioncallback.hpp"
#include "gui/gui2.hpp"
#include "gui/textbutton.hpp"
#include "model/data2.hpp"
#include "platform/graphics.hpp"

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double SinDeg(double d) {
    return std::sin(d / kDegrees);
}
double CosDeg(double d) {
    return std::cos(d / kDegrees);
}
double ATan2Deg(double y, double x) {
    return std::atan2(y, x) * kDegrees;
}

// How far inside the screen's edge the arrow stays.
constexpr int kEdge = 32;
// The room a map arrow leaves around a caption of the place menu open over the map.
constexpr float kCaptionAir = 4;

// Whether a box centred on (cx, cy) reaches a caption of the open place menu (its buttons, its
// people and its way out), which lies over the map: an arrow there would hide the words.
bool OverMenuCaption(float cx, float cy, float halfW, float halfH) {
    for (const GUIItem* item : *GUIList::currentList) {
        if (item->removing || item->id != "button") continue;
        const auto* button = dynamic_cast<const GUITextButton*>(item);
        if (button == nullptr || button->font == nullptr || button->text.empty()) continue;
        const float left = button->x + static_cast<float>(button->xadd + button->tx) - kCaptionAir;
        const float top = button->y + static_cast<float>(button->yadd + button->ty) - kCaptionAir;
        const float right = left + static_cast<float>(button->tw) + 2 * kCaptionAir;
        const float bottom =
            top + static_cast<float>(Data::ExTextHeight(button->text, button->font)) + 2 * kCaptionAir;
        if (cx - halfW < right && left < cx + halfW && cy - halfH < bottom && top < cy + halfH) return true;
    }
    return false;
}

// Whether a box centred on (cx, cy) reaches the screen box left..right x top..bottom.
bool Meets(float cx, float cy, float halfW, float halfH, float left, float top, float right, float bottom) {
    return cx - halfW < right && left < cx + halfW && cy - halfH < bottom && top < cy + halfH;
}

// The top of what an item draws: a person of the menu wears the name over the head.
float DrawnTop(const GUIItem& item) {
    const float top = item.y + static_cast<float>(item.yadd);
    const auto* button = dynamic_cast<const GUITextButton*>(&item);
    return button != nullptr && button->ty < 0 ? top + static_cast<float>(button->ty) : top;
}

bool MeetsItem(float cx, float cy, float halfW, float halfH, const GUIItem& item) {
    const float left = item.x + static_cast<float>(item.xadd), top = DrawnTop(item);
    const float bottom = item.y + static_cast<float>(item.yadd + item.h);
    return Meets(cx, cy, halfW, halfH, left, top, left + static_cast<float>(item.w), bottom);
}

// Whether a box centred on (cx, cy) reaches one of the people the open place menu shows in the
// bottom corners: an arrow across one seems to point at them.
bool OverMenuPerson(float cx, float cy, float halfW, float halfH) {
    for (const GUIItem* item : *GUIList::currentList) {
        if (!item->removing && IsMenuPerson(*item) && MeetsItem(cx, cy, halfW, halfH, *item)) return true;
    }
    return false;
}

// Half the width and height of the box the arrow's picture covers when it points along (l, m),
// stretched by the bobbing along the arrow.
void TurnedHalfSize(int w, int h, double l, double m, double& halfW, double& halfH) {
    const double c = std::fabs(l), s = std::fabs(m);
    halfW = (w * s + h * c) * 0.5 + c * h * 0.2;
    halfH = (w * c + h * s) * 0.5 + s * h * 0.2;
}

// An arrow clamped to the screen's edge, at a walker off the screen, may land on what stands at
// that edge over the map: the corner panel (its menu, hero and settings buttons), drawn above the
// arrows, or one of the menu's people. It moves along the edge to stand beside it, up or to the
// side, whichever is the shorter way that keeps it on the screen. True when it moved.
bool StepOutOf(const GUIItem& item, int& x0, int& y0, float halfW, float halfH) {
    const float left = item.x + static_cast<float>(item.xadd), top = DrawnTop(item);
    const float right = left + static_cast<float>(item.w), bottom = item.y + static_cast<float>(item.yadd + item.h);
    // With the room an arrow leaves around a caption: a person's name is one.
    const float air = kCaptionAir;
    if (!Meets(static_cast<float>(x0), static_cast<float>(y0), halfW + air, halfH + air, left, top, right, bottom))
        return false;
    const int above = static_cast<int>(std::floor(top - halfH - air));
    const int before = static_cast<int>(std::floor(left - halfW - air));
    const int beside = static_cast<int>(std::ceil(right + halfW + air));
    const int far = Data::virtualWidth - kEdge;
    int best = -1, bestX = x0, bestY = y0;
    for (const auto& [x, y] : {std::pair{x0, above}, std::pair{beside, y0}, std::pair{before, y0}}) {
        if (x < kEdge || x > far || y < kEdge) continue;
        const int way = std::abs(x - x0) + std::abs(y - y0);
        if (best < 0 || way < best) {
            best = way;
            bestX = x;
            bestY = y;
        }
    }
    if (best < 0) return false;
    x0 = bestX;
    y0 = bestY;
    return true;
}

// Steps the arrow out of the corner panel and, when it stands at the edge for a walker off the
// screen, out of the menu's people, a few times over, as stepping out of one may land it on
// another. True when it moved.
bool StepAsideAtEdge(int& x0, int& y0, float halfW, float halfH, bool atEdge) {
    bool moved = false;
    for (int pass = 0; pass < 3; ++pass) {
        bool again = false;
        const GUIItem* corner = GUIList::Get("profile", "corner");
        if (corner != nullptr && !corner->removing) again = StepOutOf(*corner, x0, y0, halfW, halfH);
        for (const GUIItem* item : *GUIList::currentList) {
            if (atEdge && !item->removing && IsMenuPerson(*item))
                again = StepOutOf(*item, x0, y0, halfW, halfH) || again;
        }
        if (!again) break;
        moved = true;
    }
    return moved;
}

}  // namespace

GUIArrow::GUIArrow() = default;

GUIArrow::GUIArrow(const GUIItem* target, const std::string& itemId, const std::string& itemName, int onMap) {
    id = itemId;
    name = itemName;
    map = onMap;
    if (briskGame && briskGame->images) image = briskGame->images->Get(UpperKey("Arrow"));
    if (image) {
        w = image->w;
        h = image->h;
        if (target) SetPos(target);
    }
    FadeIn(1.0f, 1);
}

void GUIArrow::SetPos(const GUIItem* item) {
    if (item == nullptr) return;
    x = item->x + static_cast<float>(item->w / 2);
    y = std::max(item->y - static_cast<float>(h) * 0.5f, static_cast<float>(h) * 0.25f);
    ix = TruncToInt(item->x + static_cast<float>(item->w / 2));
    iy = TruncToInt(item->y + static_cast<float>(item->h / 2));
}

void GUIArrow::PointAt(const std::string& targetId, const std::string& targetName) {
    waitId = targetId;
    waitName = targetName;
    FindTarget();
}

bool GUIArrow::FindTarget() {
    const GUIItem* target = GUIList::Get(waitId, waitName);
    if (target == nullptr) return false;
    SetPos(target);
    waitId.clear();
    waitName.clear();
    return true;
}

int GUIArrow::Update2() {
    GUIItem::Update2();
    counter += Data::frameMs;
    // Found late, it fades in afresh where it points, as it would have when made.
    if (!waitId.empty() && removing == 0 && FindTarget()) {
        Data::KillTweens(&alpha);
        FadeIn(1.0f, 1);
    }
    if (follow) SetPos(follow);
    // The hero's icon goes while a dialogue or a game covers the map and comes back where it was:
    // fading out, or away, it still keeps the arrow off that spot, so the arrow does not settle
    // on his face as he fades or come back over it with him. Shown, it counts where it is now.
    if (map) {
        if (const GUIItem* hero = GUIList::Get("player", "")) {
            heroSeen = true;
            heroX = hero->x;
            heroY = hero->y;
            heroW = static_cast<float>(hero->w);
            heroH = static_cast<float>(hero->h);
        }
    }
    return 0;
}

GUIArrow::Aim GUIArrow::Aiming() const {
    Aim aim;
    if (image == nullptr || !waitId.empty()) return aim;
    int px = ix, py = iy;
    if (map) {
        px += xadd;
        py += yadd;
    }
    if (parent) {
        px += TruncToInt(parent->x);
        py += TruncToInt(parent->y);
    }
    const int vw = Data::virtualWidth, vh = Data::virtualHeight;
    const double length = h;
    // The arrow stands on the side of the spot toward the screen centre. On the map, where that
    // would cover a caption of the place menu open over it, it points at the spot from the far
    // side or from across instead, as long as it stays whole on the screen there; with no side
    // clear it waits unseen until the menu closes or the spot moves. It keeps off the hero's icon
    // the same way where a side allows: the hero, come to the place, stands just beside it.
    const double toCentre = ATan2Deg(vh / 2 - py, vw / 2 - px);
    Aim crowded;
    for (const double turn : {0.0, 180.0, 90.0, -90.0}) {
        double g = toCentre + turn;
        double l = CosDeg(g);
        double m = SinDeg(g);
        const int sx = TruncToInt(px + l * length), sy = TruncToInt(py + m * length);
        int x0 = std::clamp(sx, kEdge, std::max(kEdge, vw - kEdge));
        int y0 = std::clamp(sy, kEdge, std::max(kEdge, vh - kEdge));
        if (!map) return {true, x0, y0, g};
        if (turn != 0 && (sx != x0 || sy != y0)) continue;
        double halfW = 0, halfH = 0;
        TurnedHalfSize(w, h, l, m, halfW, halfH);
        const bool atEdge = sx != x0 || sy != y0;
        // Moved along the edge, it turns to point at the spot from where it now stands; turned, it
        // covers a box of another shape, which is stepped clear once more.
        for (int pass = 0; pass < 4; ++pass) {
            if (!StepAsideAtEdge(x0, y0, static_cast<float>(halfW), static_cast<float>(halfH), atEdge)) break;
            g = ATan2Deg(y0 - py, x0 - px);
            l = CosDeg(g);
            m = SinDeg(g);
            TurnedHalfSize(w, h, l, m, halfW, halfH);
        }
        const float cx = static_cast<float>(x0), cy = static_cast<float>(y0);
        const float hw = static_cast<float>(halfW), hh = static_cast<float>(halfH);
        if (OverMenuCaption(cx, cy, hw, hh)) continue;
        if (!OverHero(cx, cy, hw, hh) && !OverMenuPerson(cx, cy, hw, hh)) return {true, x0, y0, g};
        if (!crowded.shown) crowded = {true, x0, y0, g};
    }
    return crowded;
}

bool GUIArrow::OverHero(float cx, float cy, float halfW, float halfH) const {
    if (const GUIItem* hero = GUIList::Get("player", "")) return MeetsItem(cx, cy, halfW, halfH, *hero);
    if (!heroSeen) return false;
    const float left = heroX + static_cast<float>(xadd), top = heroY + static_cast<float>(yadd);
    return Meets(cx, cy, halfW, halfH, left, top, left + heroW, top + heroH);
}

bool GUIArrow::Reach(float& left, float& top, float& right, float& bottom) const {
    const Aim aim = Aiming();
    if (!aim.shown) return false;
    double halfW = 0, halfH = 0;
    TurnedHalfSize(w, h, CosDeg(aim.angle), SinDeg(aim.angle), halfW, halfH);
    left = static_cast<float>(aim.x - halfW);
    top = static_cast<float>(aim.y - halfH);
    right = static_cast<float>(aim.x + halfW);
    bottom = static_cast<float>(aim.y + halfH);
    return true;
}

void GUIArrow::Render() {
    const Aim aim = Aiming();
    if (!aim.shown) return;
    if (alpha.value < 1) platform::SetAlpha(alpha.value);
    const double bob = SinDeg(counter * 0.5) * h * 0.2;
    const int X = TruncToInt(aim.x - bob * CosDeg(aim.angle));
    const int Y = TruncToInt(aim.y - bob * SinDeg(aim.angle));
    image->Draw2(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(-aim.angle - 90), 1, 1, 0);
    platform::SetAlpha(1);
}
