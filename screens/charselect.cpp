// The selection popup with its slot cards, and the buttons of both character popups.
#include <string>

#include "core/glyphfont.hpp"
#include "core/strings.hpp"
#include "framework/framework.hpp"
#include "gui/audio2.hpp"
#include "gui/button.hpp"
#include "gui/container.hpp"
#include "gui/containerbutton.hpp"
#include "gui/gui2.hpp"
#include "gui/popup.hpp"
#include "gui/text.hpp"
#include "gui/textbutton.hpp"
#include "model/data2.hpp"
#include "model/profile.hpp"
#include "screens/character.hpp"
#include "screens/title.hpp"

namespace {

constexpr int kWhite = 0xffffff;
// Each slot card is 320 by 80 pixels.
constexpr int kCardWidth = 320;
constexpr int kCardHeight = 80;

// Bodies in the order the arrows cycle through them; the index is "CharacterIcon".
constexpr const char* kBodies[] = {"HeroMale1", "HeroMale2", "HeroFemale1", "HeroFemale2"};
// Must match the length of kBodies.
constexpr int kBodyCount = 4;

// Indices 2 and 3 are the two female bodies in kBodies.
bool Female(int body) {
    return body >= 2;
}

// A slot past the saved profiles, or one with no name, counts as empty.
bool Filled(int slot) {
    const SaveData& save = *Profile::saveData;
    return slot >= 0 && slot < save.Profiles.Size() && !save.GetFlagString(slot, "Name").empty();
}

// Acts 0 and 1 both show as "Act I"; anything above 5 is the epilogue.
const char* ActName(int act) {
    if (act < 2) return "Act I";
    if (act == 2) return "Act II";
    if (act == 3) return "Act III";
    if (act == 4) return "Act IV";
    if (act == 5) return "Act V";
    return "Epilogue";
}

// The hand-off after the selection or the delete question closed: the title reopens the selection.
void BackToSelection() {
    characterStep = 1;
    startChosen = openCreation = confirmPending = 0;
}

// Fades everything with id "select", the choice popup included, and resumes the list
// SelectCharacter suspended.
void CloseSelection() {
    GUIList::FadeOut("select", "");
    GUIList::Resume();
}

GUIText* AddText(GUIContainer* card, float x, float y, const std::string& text, const char* font,
                 int colour) {
    GUIText* t = GUIText::Create(x, y, text, Fonts::Get(font), colour);
    card->AddLast20(t);
    return t;
}

// A portrait not in the list counts as body 0. Adding kBodyCount keeps the modulo from going
// negative: body 0 stepping left gives (0 - 1 + 4) % 4 = 3. The name changes only while it is the
// other sex's default.
void StepBody(int step) {
    int body = 0;
    const std::string portrait = Profile::GetFlagString("CharacterPortrait");
    for (int i = 0; i < kBodyCount; ++i) {
        if (portrait == kBodies[i]) body = i;
    }
    body = (body + step + kBodyCount) % kBodyCount;
    Profile::SetFlagString("CharacterPortrait", kBodies[body]);
    Profile::SetFlagInt("CharacterIcon", body);
    std::string& name = CharacterCreation::heroName;
    if (Female(body) && name == "Justice Guy") name = "Justice Gal";
    if (!Female(body) && name == "Justice Gal") name = "Justice Guy";
}

// An empty name does nothing and the popup stays open. The name is widened byte by byte, repaired
// until HasProblem finds nothing, then narrowed back, each character cut to a char.
void CreateHero(GUIItem* sender) {
    std::string& name = CharacterCreation::heroName;
    if (name.empty()) return;
    startChosen = 1;
    std::u32string wide(name.begin(), name.end());
    while (Data::HasProblem(wide)) wide = Data::FixString(wide);
    name.assign(wide.begin(), wide.end());
    Profile::SetFlagString("Name", name);
    const std::string portrait = Profile::GetFlagString("CharacterPortrait");
    Profile::SetFlagString(
        "RealName", portrait == "HeroMale1" || portrait == "HeroMale2" ? "Bobby Bland" : "Bobbi Bland");
    // The popup's widget pointers are cleared before it fades, as ForgetWidgets does.
    CharacterCreation::col1Button = CharacterCreation::col2Button = CharacterCreation::col3Button = nullptr;
    CharacterCreation::nameBox = nullptr;
    GUIList::FadeOut(sender->id, "");
    GUIList::Resume();
}

// A filled slot loads its flags and starts the game; an empty one is cleared first and the
// creation popup is asked for.
void ChooseSlot(int slot) {
    Profile::currentSlot = slot;
    if (Filled(slot)) {
        Profile::slotFlags = Profile::saveData->Profiles.Get2(slot);
        startChosen = 1;
    } else {
        Profile::saveData->Clear(slot);
        Profile::slotFlags = Profile::saveData->Profiles.Get2(slot);
        openCreation = 1;
    }
    CloseSelection();
}

}  // namespace

// A 400 by 420 container, centred; the three cards go at y 0, 140 and 280.
void CharacterCreation::SelectCharacter() {
    Audio::PlayMusic(1);
    GUIList::Suspend();
    GUIContainer* select = GUIContainer::Create(static_cast<float>((Data::virtualWidth - 400) / 2),
                                                static_cast<float>((Data::virtualHeight - 420) / 2));
    select->id = "select";
    for (int slot = 0; slot < 3; ++slot) AddCharacter(select, 0, 140 * slot, slot);
    GUIList::Add(select, 1700, 0, 0);
}

// The card is wrapped in a container button carrying the slot number, so a press anywhere on it
// reaches the callback as "character".
void CharacterCreation::AddCharacter(GUIContainer* parent, int x, int y, int slot) {
    GUIContainer* card = GUIContainer::Create(0, 0);
    card->w = kCardWidth;
    card->h = kCardHeight;
    if (Filled(slot)) {
        const SaveData& save = *Profile::saveData;
        AddText(card, 0, 0, save.GetFlagString(slot, "Name"), "on", kWhite);
        AddText(card, 0, 20, Profile::RankTitle(save.GetFlagInt(slot, "Level.Resource.Reputation")), "os",
                kWhite);
        GUIText* act = AddText(card, 0, 48, ActName(save.GetFlagInt(slot, "Flag.Act")), "n", 0);
        act->x = static_cast<float>(kCardWidth - act->w - 16);
        GUIText* time =
            AddText(card, 16, 48, "Play time: " + PlayTimeText(save.GetFlagInt(slot, "TimePlayed")), "n", 0);
        GUIText* score = nullptr;
        const int total = save.GetFlagInt(slot, "Game.Total");
        // With a final score, act and time rise 4 pixels and the score goes just under the time,
        // overlapping it by 4; after the frame is added the score moves down those 4 pixels.
        if (total > 0) {
            act->y -= 4;
            time->y -= 4;
            score = AddText(card, 0, time->y + static_cast<float>(time->h) - 4,
                            "Final score: " + std::to_string(total), "oxs", 0xffffa0);
            score->x = static_cast<float>((kCardWidth - score->w) / 2);
        }
        Popup::AddFrameRounded(card);
        if (score) score->y += 4;
        // Only filled slots get a delete button, 384 pixels right of the card, centred on its
        // middle at y + 40.
        GUIButton* remove = GUIButton::Create(static_cast<float>(x + 384), static_cast<float>(y + 40),
                                              "Buttons03", &characterCallback);
        remove->y -= static_cast<float>(remove->h) / 2;
        remove->name = "delete";
        remove->data = slot;
        parent->AddLast20(remove);
    } else {
        GUIText* empty = AddText(card, 0, 0, "No character data!", "n", 0);
        empty->x = static_cast<float>((kCardWidth - empty->w) / 2);
        empty->y = static_cast<float>((kCardHeight - empty->h) / 2 - 8);
        Popup::AddFrameRounded(card);
    }
    GUIContainerButton* button =
        GUIContainerButton::Create(static_cast<float>(x), static_cast<float>(y), card, &characterCallback);
    button->id = "character";
    button->name = "character";
    button->data = slot;
    parent->AddLast20(button);
}

// The choice popup's buttons carry id "select"; those tests come first because the creation
// popup's OK is also named "ok" and would otherwise create a hero. Always returns 0.
int CharacterCallback::Call(GUIItem* sender) {
    if (sender == nullptr) return 0;
    const std::string& name = sender->name;
    if (sender->id == "select" && name == "ok") {
        // The named slot is wiped and the save written at once.
        Profile::saveData->Clear(CharacterCreation::deleteIndex);
        Profile::Save(0);
        CloseSelection();
        BackToSelection();
    } else if (sender->id == "select" && name == "cancel") {
        CloseSelection();
        BackToSelection();
    } else if (name == "delete") {
        CharacterCreation::deleteIndex = sender->data;
        CloseSelection();
        // The selection closes and the title is told a confirmation is pending.
        characterStep = confirmPending = 1;
        startChosen = openCreation = 0;
        Popup::ShowChoice("", "Really delete character?", "Yes!", "Wait...", "select",
                          &CharacterCreation::characterCallback, 1);
    } else if (name == "character") {
        ChooseSlot(sender->data);
    } else if (name == "ok") {
        CreateHero(sender);
    } else if (name == "left" || name == "right") {
        StepBody(name == "left" ? -1 : 1);
    } else if (name == "col1" || name == "col2" || name == "col3") {
        // Null tabs, from a closed popup, are skipped; the pressed tab gets active 0 and selected
        // 1, the others the reverse.
        GUITextButton* tabs[] = {CharacterCreation::col1Button, CharacterCreation::col2Button,
                                 CharacterCreation::col3Button};
        for (GUITextButton* tab : tabs) {
            if (!tab) continue;
            tab->active = tab == sender ? 0 : 1;
            tab->selected = 1 - tab->active;
        }
    }
    return 0;
}
