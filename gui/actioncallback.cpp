// The action engine's buttons, choice popups and dialogues on screen, and the handler of their
// clicks.
#include "gui/actioncallback.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/glyphfont.hpp"
#include "gui/button.hpp"
#include "gui/container.hpp"
#include "gui/dialogue.hpp"
#include "gui/gui2.hpp"
#include "gui/text.hpp"
#include "gui/textbutton.hpp"
#include "model/actions.hpp"
#include "model/data2.hpp"
#include "model/profile.hpp"
#include "platform/app.hpp"

// One shared handler for every action button and choice; all of them tell it apart by their id and
// name.
ActionCallback ActionCallback::actionCallback;

namespace {

// Fades out the player, text, time and quest panels, then adds the dialogue at the end of the
// list. The action itself is not used.
void PlayDialogue(ActionItemDialogue& /*action*/, const std::string& dialogueId) {
    for (const char* panel : {"player", "text", "time", "quest"}) GUIList::FadeOut(panel, "");
    GUIList::AddLast(std::make_shared<GUIDialogue>(dialogueId, 1));
}

// A button picture the bank lacks would end the game; the plain button picture stands in.
std::string ButtonImage(const ActionItemButton& action) {
    // An empty image falls back silently; only a picture that is named but missing is reported.
    if (action.image.empty()) return "Buttons01";
    if (FindImage(action.image) != nullptr) return action.image;
    Actions::Report(action.file, "button " + action.Describe() + " names picture \"" + action.image +
                                     "\", which the game does not have");
    return "Buttons01";
}

void ShowButton(ActionItemButton& action) {
    const std::string name = action.ButtonName();
    // A button whose name is already on screen is not made again. The layout below still runs on
    // every call.
    if (GUIList::Get("button", name) == nullptr) {
        const std::string image = ButtonImage(action);
        GUIItem* item = nullptr;
        if (!action.value.empty()) {
            GUITextButton* button = GUITextButton::Create(0, 0, image, action.value, Fonts::Get("on"),
                                                          0xD0E0FF, &ActionCallback::actionCallback, 0);
            if (!action.image.empty()) {
                // A named picture shows the frame given by the action's index, and anim is set to
                // 0.
                button->frame = action.index;
                button->anim = 0;
            }
            // A person's name stands over their head, not across their face.
            if (action.category == "character" && button->image)
                button->ty = -Data::ExTextHeight(action.value, button->font);
            item = button;
        } else {
            item = GUIButton::Create(0, 0, image, &ActionCallback::actionCallback);
        }
        item->id = "button";
        item->name = name;
        // Layer 1000. Adding the action to actionButtons is what lets UpdatePositions and
        // IsMenuPerson find the button later.
        GUIList::Add(item, 1000);
        Actions::actionButtons.Add(&action);
    }
    // Three layouts run every time: the plain row centred at 40% of the height, the people in the
    // corners, and the "back" row at 85%.
    UpdatePositions(Data::virtualWidth / 2.0f,
                    static_cast<float>(static_cast<int>(Data::virtualHeight * 0.4)), "");
    UpdatePositions(0, 0, "character");
    UpdatePositions(Data::virtualWidth / 2.0f,
                    static_cast<float>(static_cast<int>(Data::virtualHeight * 0.85)), "back");
}

void ShowPopup(ActionItemPopup& action, const std::vector<ActionItem*>& offered) {
    GUIList::FadeOut("quest", "");
    // Suspend is paired with the Resume in Call, which runs when a choice is clicked.
    GUIList::Suspend();
    GUIContainer* c = GUIContainer::Create(0, 0);
    c->id = "popup";
    c->w = 400;
    GUIText* body = GUIText::Create(0, 0, action.text, Fonts::Get("n"), 0);
    body->SetWidth(static_cast<int>(Data::virtualWidth * 0.75));
    body->center = 1;
    c->AddLast20(body, 0, 0);

    float y = static_cast<float>(c->h + 24);
    int n = static_cast<int>(offered.size());
    int inRow = 0;
    for (ActionItem* choice : offered) {
        GUITextButton* button = GUITextButton::Create(0, 0, "Buttons01", choice->id, Fonts::Get("on"),
                                                      0xFFFFFF, &ActionCallback::actionCallback, 0);
        button->id = "choice";
        button->name = choice->id;
        const int bw = button->w;
        // Choices go two to a row. For example, with the container 400 wide and buttons 100 wide,
        // one choice sits at x 150, centred. Two sit at 200 and 100, the pair centred on 200. Each
        // full row lowers n by 2, so an odd last choice is centred alone.
        const int shift = n < 3 ? inRow - n / 2 : inRow - 1;
        float bx = c->w / 2 - bw / 2 - static_cast<float>(bw * shift);
        if (n > 2 || n % 2 == 0) bx -= bw / 2;
        button->x = bx;
        button->y = y;
        c->AddLast20(button, 0, 0);
        if (++inRow == 2) {
            inRow = 0;
            // Rows advance by 85% of a button's height, truncated, so rows overlap slightly.
            y += static_cast<int>(button->h * 0.85);
            n -= 2;
        }
    }

    // The body is centred against the container width as it stands once the choices have been
    // added.
    body->x = static_cast<float>(static_cast<int>((c->w - body->w) * 0.5));
    AddFrameQuarters(c, "FramePopup", 40);
    if (!action.title.empty()) {
        GUIText* title = GUIText::Create(0, 0, action.title, Fonts::Get("ob"), 0xFFFFFF);
        title->x = static_cast<float>((c->w - title->w) / 2);
        // The title is raised so that 40% of its height stands above the container's top.
        title->y = -title->h * 0.4f;
        c->AddLast20(title, 0, 0);
    }
    // Layer 1700, centred both ways, above the 1000 of the action buttons.
    GUIList::Add(c, 1700, kAlignCentre, kAlignCentre);
}

// The map's corner panel (the heads-up display's menu buttons) stands over the bottom-left corner,
// above the buttons: a character standing there rises onto the panel instead of half behind it.
// The picture then ends on the map, where the straight cut through the figure at its bottom would
// show; it fades out there instead, as a portrait's bust does.
void StandClearOfCorner(GUIItem* item) {
    constexpr int kFadeRows = 40;
    const GUIItem* corner = GUIList::Get("profile", "corner");
    if (corner == nullptr) return;
    const float left = corner->x + corner->xadd;
    const float top = corner->y + corner->yadd;
    const bool under = item->x < left + static_cast<float>(corner->w) && left < item->x + static_cast<float>(item->w) &&
                       item->y < top + static_cast<float>(corner->h) && top < item->y + static_cast<float>(item->h);
    if (under) item->y = top - static_cast<float>(item->h);
    if (auto* person = dynamic_cast<GUITextButton*>(item); person && under) person->fadeRows = kFadeRows;
}

void ClearButtons() {
    GUIList::Delete("button", "");
}

}  // namespace

// Buttons are taken in the order of actionButtons, skipping any without an item on screen. The
// first button's width and height are used for all of them.
void UpdatePositions(float x, float y, const std::string& category) {
    std::vector<GUIItem*> row;
    for (ActionItem* action : Actions::actionButtons) {
        if (action == nullptr || action->Kind() != ActionKind::Button) continue;
        auto* button = static_cast<ActionItemButton*>(action);
        if (button->category != category) continue;
        if (GUIItem* item = GUIList::Get("button", button->ButtonName())) row.push_back(item);
    }
    if (row.empty()) return;
    const int n = static_cast<int>(row.size());
    const int w = row.front()->w;
    const int h = row.front()->h;
    float x0 = 0;
    float step = 0;
    if (category == "character") {
        // For example, with virtualWidth 1000 and w 200, the first person stands at x -32 and the
        // second at 832, each overhanging its edge by 32, with the bottom on the screen's bottom.
        x0 = -32;
        y = static_cast<float>(Data::virtualHeight - h);
        step = static_cast<float>(Data::virtualWidth - w + 64);
    } else {
        // The row is centred on x. For example, x 500, n 2 and w 100 give x0 400, so the buttons
        // sit at 400 and 500.
        x0 = static_cast<float>(static_cast<int>(x - 0.5f * std::min(n, 3) * w));
        step = static_cast<float>(w);
    }
    int j = 0;
    for (GUIItem* item : row) {
        item->x = x0 + step * j;
        item->y = y;
        if (category == "character") StandClearOfCorner(item);
        if (++j == 3) {
            j = 0;
            // After three buttons a new row starts. With more than three, the rest are centred on
            // x; for example, n 5, step 100 and x 500 give 400.
            x0 = n < 4 ? x : static_cast<float>(static_cast<int>(x - 0.5f * (n - 3) * step));
            y += item->h;
        }
    }
}

bool IsMenuPerson(const GUIItem& item) {
    if (item.id != "button") return false;
    for (const ActionItem* action : Actions::actionButtons) {
        if (action == nullptr || action->Kind() != ActionKind::Button) continue;
        const auto* button = static_cast<const ActionItemButton*>(action);
        if (button->category != "character") continue;
        // The name is the button's `value` and `image` run together; compared in place, as the
        // arrows ask every frame.
        const std::string& name = item.name;
        const size_t n = button->value.size();
        // Checking the length first means only the exact value+image pair matches. For example,
        // value "Ann" and image "Face2" match only the name "AnnFace2".
        if (name.size() == n + button->image.size() && name.compare(0, n, button->value) == 0 &&
            name.compare(n, std::string::npos, button->image) == 0)
            return true;
    }
    return false;
}

int ActionCallback::Call(GUIItem* sender) {
    if (sender == nullptr) return 0;
    // The clicked item's centre is stored in the flags before any answer runs.
    Profile::SetFlagInt("Game.ActionX", static_cast<int>(sender->x + sender->w * 0.5f));
    Profile::SetFlagInt("Game.ActionY", static_cast<int>(sender->y + sender->h * 0.5f));
    if (sender->id != "choice") {
        ActionItem* action = Actions::FindButton(sender->name);
        if (action == nullptr) {
            // An unknown button fades out on its own, and the other buttons stay.
            sender->FadeOut(200, 1);
            return 0;
        }
        // Every button and arrow fades out before the answer runs.
        GUIList::FadeOut("button", "");
        GUIList::FadeOut("arrow", "");
        Actions::AnswerButton(action);
        return 0;
    }
    ActionItem* choice = Actions::FindChoice(sender->name);
    // A stale choice still closes its popup: a modal popup without an answer would be a dead end.
    GUIList::FadeOut("popup", "");
    GUIList::Resume();
    if (choice != nullptr) Actions::AnswerChoice(choice);
    return 0;
}

void RegisterActionScreens() {
    // These starters are how the action engine opens dialogues, buttons and popups; they stay
    // unset until this runs.
    Actions::starters.dialogue = PlayDialogue;
    Actions::starters.button = ShowButton;
    Actions::starters.popup = ShowPopup;
    Actions::starters.clearButtons = ClearButtons;
}
