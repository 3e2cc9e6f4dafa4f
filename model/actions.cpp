// The action files: loading every act's file, the element grammar of each kind, and the value
// and condition lists that actions, dialogues, quests and trophies share.
#include "model/actions.hpp"

#include <exception>

#include "core/exception.hpp"
#include "core/strings.hpp"
#include "core/xml.hpp"
#include "core/xmlfile.hpp"
#include "framework/framework.hpp"
#include "model/actionrefs.hpp"
#include "platform/app.hpp"

// Owns every parsed location. The actions inside are shared, and currentAction, actionButtons,
// actionCandidates and pendingPopup hold raw pointers into them, so clearing this vector must go
// together with resetting those pointers, as InitGlobals does.
std::vector<std::unique_ptr<ActionLocation>> Actions::actionLocations;
ActionItem* Actions::currentAction = nullptr;
ArrayList<ActionItem*> Actions::actionButtons;
ArrayList<ActionItem*> Actions::actionCandidates;
std::string Actions::actionKey;
ActionItemPopup* Actions::pendingPopup = nullptr;
ActionStarters Actions::starters;

namespace {

// The kind attributes, in the order that decides an element's kind.
constexpr const char* kKindAttributes[] = {"dialogue", "job",    "training", "battle", "button",
                                           "popup",    "random", "game",     "arrow"};

// A missing attribute reads as "", so callers that must tell "absent" from "empty" test
// HasAttribute first, as the battle kind does to keep its defaults.
std::string Attr(const XMLElement* e, const char* name) {
    return e->GetAttribute(name, "");
}

// A missing attribute is passed to StringToInt as an empty string; it is not treated separately.
int IntAttr(const XMLElement* e, const char* name) {
    return StringToInt(e->GetAttribute(name, ""));
}

// Actions inside actions (chains, choices, alternatives) are read, run and freed by recursion;
// the story nests a handful deep, and a file nested beyond this is refused rather than left to
// exhaust the stack.
constexpr int kMaxNesting = 64;

// Declared ahead because ParseCommonChildren and ParseKindChildren call back into it for chained,
// choice and alternative actions.
ActionPtr ParseNested(const XMLElement* element, const std::string& locationId, const std::string& file,
                      int depth);

// The flags and conditions of one action, in document order; a later child of a name replaces
// the earlier one.
void ParseCommonChildren(ActionItem& action, const XMLElement* element, bool chainChild, int depth) {
    for (const XMLElement* child : element->Children()) {
        const std::string& name = child->Name();
        if (name == "flags") {
            action.flags = Actions::ParseFlags(child, action.file);
        } else if (name == "conditions") {
            action.conditions = Actions::ParseConditions(child, action.file);
        } else if (name == "action" && chainChild) {
            // Each link of a chain counts one level deeper, so a flat sequence of 64 chained
            // actions under a top-level action is refused, just as a 65-deep tree would be.
            action.nextAction = ParseNested(child, action.locationId, action.file, depth + 1);
        }
    }
}

// Only the first attribute from kKindAttributes that the element carries decides its class. An
// element with both "button" and "popup" becomes a button, and one with none becomes a plain
// ActionItem.
ActionPtr MakeKind(const XMLElement* e, const std::string& locationId, const std::string& file) {
    std::string kind;
    for (const char* attribute : kKindAttributes) {
        if (e->HasAttribute(attribute)) {
            kind = attribute;
            break;
        }
    }
    if (kind == "dialogue") {
        auto a = std::make_shared<ActionItemDialogue>();
        a->value = Attr(e, "dialogue");
        return a;
    }
    if (kind == "job") {
        auto a = std::make_shared<ActionItemJob>();
        a->value = Attr(e, "job");
        a->bg = Attr(e, "bg");
        a->money = IntAttr(e, "money");
        a->time = IntAttr(e, "time");
        // The index order is mental, elemental, physical, matching the header's targets comment.
        a->targets[0] = IntAttr(e, "target_ment");
        a->targets[1] = IntAttr(e, "target_elem");
        a->targets[2] = IntAttr(e, "target_phys");
        for (const XMLElement* child : e->Children()) {
            // These are two independent ifs, not an else chain, so a repeated "positive" or
            // "negative" child replaces the earlier list.
            if (child->Name() == "positive") a->positive = Actions::ParseFlags(child, file);
            if (child->Name() == "negative") a->negative = Actions::ParseFlags(child, file);
        }
        return a;
    }
    if (kind == "training") {
        auto a = std::make_shared<ActionItemTraining>();
        a->bg = Attr(e, "bg");
        a->value = Attr(e, "training");
        a->moves = IntAttr(e, "moves");
        for (const XMLElement* child : e->Children()) {
            if (child->Name() == "positive") a->positive = Actions::ParseFlags(child, file);
            if (child->Name() == "negative") a->negative = Actions::ParseFlags(child, file);
        }
        return a;
    }
    if (kind == "battle") {
        auto a = std::make_shared<ActionItemBattle>();
        // Each field is overwritten only when its attribute exists, so the class defaults stay in
        // place (music -1, multipliers 1.0, constitution 1).
        if (e->HasAttribute("name")) a->name = Attr(e, "name");
        if (e->HasAttribute("music")) a->music = IntAttr(e, "music");
        if (e->HasAttribute("win")) a->win = Attr(e, "win");
        if (e->HasAttribute("image")) a->image = Attr(e, "image");
        if (e->HasAttribute("index")) a->index = IntAttr(e, "index");
        if (e->HasAttribute("physical")) a->physical = StringToFloat(Attr(e, "physical"));
        if (e->HasAttribute("elemental")) a->elemental = StringToFloat(Attr(e, "elemental"));
        if (e->HasAttribute("mental")) a->mental = StringToFloat(Attr(e, "mental"));
        if (e->HasAttribute("constitution")) {
            // Read as a float, then truncated: "2.7" gives 2.
            a->constitution = TruncToInt(StringToFloat(Attr(e, "constitution")));
        }
        // Unlike the fields above, bg is always assigned, so a missing attribute gives "".
        a->bg = Attr(e, "bg");
        return a;
    }
    if (kind == "button") {
        auto a = std::make_shared<ActionItemButton>();
        a->value = Attr(e, "button");
        a->image = Attr(e, "image");
        if (e->HasAttribute("index")) a->index = IntAttr(e, "index");
        if (e->HasAttribute("category")) a->category = Attr(e, "category");
        return a;
    }
    if (kind == "popup") {
        auto a = std::make_shared<ActionItemPopup>();
        a->title = Attr(e, "title");
        a->text = Attr(e, "text");
        return a;
    }
    if (kind == "random") return std::make_shared<ActionItemRandom>();
    if (kind == "game") {
        auto a = std::make_shared<ActionItemGameDistress>();
        a->minigame = Attr(e, "game");
        a->difficulty = IntAttr(e, "difficulty");
        a->attribute = Attr(e, "attribute");
        a->title = Attr(e, "title");
        a->text = Attr(e, "text");
        return a;
    }
    if (kind == "arrow") {
        auto a = std::make_shared<ActionItemArrow>();
        // Only the exact text "true" sets add; "True" or "1" give 0.
        a->add = Attr(e, "arrow") == "true" ? 1 : 0;
        // rfind from position 0 is a prefix test: "CityGate" gives map 1, "OldCity" gives 0.
        a->map = locationId.rfind("City", 0) == 0 ? 1 : 0;
        a->guiID = Attr(e, "guiid");
        a->guiName = Attr(e, "guiname");
        return a;
    }
    return std::make_shared<ActionItem>();
}

// What a kind needs from its element's children besides the common ones.
void ParseKindChildren(ActionItem& action, const XMLElement* e, int depth) {
    // The casts below rely on Kind() matching the class that MakeKind created for the same
    // element.
    switch (action.Kind()) {
        case ActionKind::Battle: {
            auto& battle = static_cast<ActionItemBattle&>(action);
            for (const XMLElement* child : e->Children()) {
                if (child->Name() != "power") continue;
                // The id is resolved by ActionReferences; the battle keeps only the powers it
                // could find.
                ActionReferences::AddBattlePower(battle, Attr(child, "id"), IntAttr(child, "level"));
            }
            break;
        }
        case ActionKind::Popup: {
            auto& popup = static_cast<ActionItemPopup&>(action);
            for (const XMLElement* child : e->Children()) {
                if (child->Name() != "choice") continue;
                ActionPtr choice = ParseNested(child, action.locationId, action.file, depth + 1);
                // Set after parsing, so it overrides whatever the nested parse produced; the
                // choice then sets no done-marker.
                choice->type = "choice";
                popup.choices.Add(choice);
            }
            break;
        }
        case ActionKind::Random: {
            auto& random = static_cast<ActionItemRandom&>(action);
            for (const XMLElement* child : e->Children()) {
                if (child->Name() == "action") {
                    // Each alternative is a full nested action with its own conditions and chain.
                    random.actions.Add(ParseNested(child, action.locationId, action.file, depth + 1));
                }
            }
            break;
        }
        default:
            break;
    }
}

// What an author most likely got wrong when an action cannot do what it says.
void ReportMissing(const ActionItem& action, const XMLElement* e) {
    // Reports are only warnings; the action is still returned and stored.
    switch (action.Kind()) {
        case ActionKind::Dialogue:
            if (action.value.empty()) {
                Actions::Report(action.file, "action " + action.Describe() + " names no dialogue");
            }
            break;
        case ActionKind::Arrow: {
            const auto& arrow = static_cast<const ActionItemArrow&>(action);
            if (arrow.guiID.empty()) {
                Actions::Report(action.file, "arrow action " + action.Describe() + " has no guiid");
            }
            break;
        }
        case ActionKind::Game: {
            const auto& game = static_cast<const ActionItemGameDistress&>(action);
            // These four names are the keys that starters.distress is expected to hold.
            if (game.minigame != "falling" && game.minigame != "car" && game.minigame != "search" &&
                game.minigame != "tree") {
                Actions::Report(action.file, "action " + action.Describe() + " names no known mini-game (\"" +
                                                 game.minigame + "\")");
            }
            break;
        }
        case ActionKind::Popup: {
            const auto& popup = static_cast<const ActionItemPopup&>(action);
            if (popup.choices.IsEmpty()) {
                Actions::Report(action.file, "popup action " + action.Describe() + " has no choice");
            }
            break;
        }
        default:
            break;
    }
    (void)e;
}

ActionPtr ParseNested(const XMLElement* element, const std::string& locationId, const std::string& file,
                      int depth) {
    // ParseAction starts at depth 1, so nesting 64 levels deep is accepted and the 65th level
    // throws.
    if (depth > kMaxNesting) {
        throw XMLParseException("actions nested deeper than " + std::to_string(kMaxNesting) + " levels" +
                                (locationId.empty() ? "" : " in location \"" + locationId + "\""));
    }
    // MakeKind sees only the element, locationId and file. The common fields are filled in
    // afterwards, so the arrow kind reads the locationId parameter rather than action->locationId.
    ActionPtr action = MakeKind(element, locationId, file);
    action->file = file;
    action->locationId = locationId;
    if (element->HasAttribute("id")) action->id = element->GetAttribute("id", "");
    // Only the exact text "false" makes an action stay selectable; any other value keeps remove at
    // 1.
    if (element->GetAttribute("remove", "") == "false") action->remove = 0;
    // Kind children are parsed before the common ones. ReportMissing runs after both, so a popup's
    // choices are already counted when it checks for none.
    ParseKindChildren(*action, element, depth);
    // A random action's "action" children are its alternatives, not its continuation.
    ParseCommonChildren(*action, element, action->Kind() != ActionKind::Random, depth);
    ReportMissing(*action, element);
    return action;
}

}  // namespace

const std::vector<std::string>& Actions::Files() {
    // Locations are appended in this order, so an earlier file's locations always come first in
    // actionLocations. The static list is built once.
    static const std::vector<std::string> files = {"data/preactions.xml", "data/act1.xml",   "data/act2.xml",
                                                   "data/act3.xml",       "data/act4.xml",   "data/act5.xml",
                                                   "data/act6.xml",       "data/actions.xml"};
    return files;
}

void Actions::Report(const std::string& file, const std::string& message) {
    // Messages about unnamed text use "(data)" in place of a file name.
    const std::string about = file.empty() ? std::string("(data)") : file;
    platform::PrintLineAbout(about, "Actions: " + about + ": " + message);
}

void Actions::Init() {
    // The first file that throws stops the loop. Locations from files that loaded earlier stay
    // appended.
    for (const std::string& file : Files()) Load(file);
}

namespace {

// Without one of its files the story cannot be finished: start-up ends, and a line says which file
// it was, which the reader's own message cannot know.
void AddLocations(const std::string& path, const XMLDocument& doc) {
    try {
        // Locations are appended one at a time, so when parsing fails partway through a file, that
        // file's earlier locations remain in actionLocations.
        for (const XMLElement* child : doc.Root()->Children()) Actions::ParseLocation(child, path);
    } catch (const BriskException& e) {
        platform::PrintLine("Error loading " + path + ": " + e.Message());
        // A bare throw rethrows the original exception object, keeping its dynamic type for
        // callers.
        throw;
    }
}

}  // namespace

void Actions::Load(const std::string& path) {
    // The parsed document is only used for the duration of this statement.
    AddLocations(path, *ParseXMLFile(path));
}

void Actions::LoadText(const std::string& path, const std::string& text) {
    AddLocations(path, *ParseXMLFile(path, text));
}

void Actions::ParseLocation(const XMLElement* element, const std::string& file) {
    // A location without an id is reported and skipped; loading continues.
    if (!element->HasAttribute("id")) {
        Report(file, "<" + element->Name() + "> without an id is skipped");
        return;
    }
    auto location = std::make_unique<ActionLocation>();
    location->id = element->GetAttribute("id", "");
    location->file = file;
    for (const XMLElement* child : element->Children()) {
        // Only "action" children are read; any other child of a location is ignored without a
        // report.
        if (child->Name() == "action") location->actions.Add(ParseAction(child, location->id, file));
    }
    actionLocations.push_back(std::move(location));
}

ActionPtr Actions::ParseAction(const XMLElement* element, const std::string& locationId,
                               const std::string& file) {
    // Top-level actions start the nesting count at 1.
    return ParseNested(element, locationId, file, 1);
}

std::unique_ptr<FlagList> Actions::ParseFlags(const XMLElement* element, const std::string& file) {
    auto list = std::make_unique<FlagList>();
    for (const XMLElement* child : element->Children()) {
        if (child->Name() != "flag") continue;
        const std::string name = child->GetAttribute("name", "");
        if (name.empty()) {
            // A value without a key would be stored under no name at all.
            Report(file, "a <flag> in <" + element->Name() + "> has no name and is skipped");
            continue;
        }
        // When a flag has both attributes, "value" wins and "add" is ignored.
        if (child->HasAttribute("value")) {
            list->Add(FlagItem::Create(name, child->GetAttribute("value", "")));
        } else if (child->HasAttribute("add")) {
            FlagItem* item = FlagItem::Create(name, child->GetAttribute("add", ""));
            // Marks the item as an "add" flag rather than a plain "value" flag.
            item->add = 1;
            list->Add(item);
        } else {
            Report(file, "flag \"" + name + "\" has neither value nor add and is skipped");
        }
    }
    // An element whose children were all skipped yields null. Because ParseCommonChildren assigns
    // the result, a later empty "flags" child erases an earlier valid list.
    if (list->IsEmpty()) return nullptr;
    return list;
}

std::unique_ptr<CompareList> Actions::ParseConditions(const XMLElement* element, const std::string& file) {
    auto list = std::make_unique<CompareList>();
    FlagCompare* held = nullptr;
    for (const XMLElement* child : element->Children()) {
        if (child->Name() != "flag") continue;
        const std::string name = child->GetAttribute("name", "");
        // Unlike ParseFlags, an unnamed condition is reported but still added.
        if (name.empty()) Report(file, "a condition <flag> has no name");
        const std::string typeWord = child->GetAttribute("type", "");
        // An absent or unknown type word falls back to an equality test.
        int type = FlagCompare::kEqual;
        if (typeWord == "higher") {
            type = FlagCompare::kHigher;
        } else if (typeWord == "lower") {
            type = FlagCompare::kLower;
        } else if (typeWord == "not") {
            type = FlagCompare::kNot;
        }
        FlagCompare* compare = FlagCompare::Create(name, child->GetAttribute("value", ""), type);
        // An "or" flag waits for the next one and becomes its alternative.
        compare->eor = held;
        if (child->HasAttribute("or")) {
            held = compare;
        } else {
            held = nullptr;
            list->Add(compare);
        }
    }
    // A trailing "or" flag with no successor is added on its own, carrying any earlier
    // alternatives it holds.
    if (held != nullptr) list->Add(held);
    // Null is what ActionItem::Check treats as always holding.
    if (list->IsEmpty()) return nullptr;
    return list;
}

// The starters are deliberately left untouched, so the registrations made by higher layers survive
// a reset.
void Actions::InitGlobals() {
    // The flag pools are reset with the profile; the lists here only point into them.
    actionLocations.clear();
    currentAction = nullptr;
    actionButtons.Clear2();
    actionCandidates.Clear2();
    actionKey.clear();
    pendingPopup = nullptr;
}
