// The dialogue files: their grammar, the table they fill and the lookup by id.
#include "gui/dialogues.hpp"

#include <set>

#include "core/exception.hpp"
#include "core/strings.hpp"
#include "core/xml.hpp"
#include "core/xmlfile.hpp"
#include "gui/audio2.hpp"
#include "model/actionrefs.hpp"
#include "platform/app.hpp"

// Every parsed dialogue, in load order. firstIndex maps an id to the position of the first
// dialogue loaded with it: a later dialogue with the same id is still stored, but Get never
// returns it.
std::vector<std::unique_ptr<DialogueItem>> DialogueList::dialogues;
std::unordered_map<std::string, size_t> DialogueList::firstIndex;

namespace {

// Each message starts with "Dialogues: " and the file name, and the file is also handed to the
// platform on its own.
void Report(const std::string& file, const std::string& message) {
    platform::PrintLineAbout(file, "Dialogues: " + file + ": " + message);
}

// The nine step types a dialogue may hold. ParseDialogue reports and drops any other child. The
// set is built on the first call.
bool KnownTag(const std::string& tag) {
    static const std::set<std::string> tags = {"music", "enter", "move", "text", "goto",
                                               "label", "flag",  "wait", "exit"};
    return tags.count(tag) != 0;
}

// A jump to a label the dialogue does not have runs on after the jump; worth telling the author.
void ReportLostJumps(const DialogueItem& dialogue) {
    // All labels are gathered before any jump is checked, so jumps backward and forward both
    // count.
    std::set<std::string> labels;
    for (const DialogueElement& step : dialogue.elements) {
        if (step.type == "label") labels.insert(step.id);
    }
    for (const DialogueElement& step : dialogue.elements) {
        // The jump is only reported; the step stays in the dialogue.
        if (step.type == "goto" && labels.count(step.id) == 0) {
            Report(dialogue.file,
                   "dialogue \"" + dialogue.id + "\" jumps to unknown label \"" + step.id + "\"");
        }
    }
}

// A speaker, a move or an exit of someone who never enters shows a bubble pointing nowhere or
// does nothing; a music number the audio table lacks plays nothing. Both are worth telling.
void ReportStrangersAndSilence(const DialogueItem& dialogue) {
    // The cast is gathered over the whole dialogue first, so someone who speaks before their
    // <enter> step is not reported.
    std::set<std::string> cast;
    for (const DialogueElement& step : dialogue.elements) {
        if (step.type == "enter") cast.insert(step.id);
    }
    // insert().second is true only the first time, so each stranger is named once per dialogue,
    // whatever their step types.
    std::set<std::string> told;
    for (const DialogueElement& step : dialogue.elements) {
        // A text step without an id names no speaker, so it is not checked against the cast.
        const bool actorStep =
            (step.type == "text" && !step.id.empty()) || step.type == "move" || step.type == "exit";
        if (actorStep && cast.count(step.id) == 0 && told.insert(step.id).second) {
            Report(dialogue.file, "dialogue \"" + dialogue.id + "\" has \"" + step.id + "\" <" + step.type +
                                      "> without entering");
        }
        // The music id is read as a number and looked up; an empty track name means the table has
        // nothing for it.
        if (step.type == "music" && Audio::MusicName(StringToInt(step.id))[0] == '\0') {
            Report(dialogue.file,
                   "dialogue \"" + dialogue.id + "\" plays music \"" + step.id + "\", which is no track");
        }
    }
}

}  // namespace

// No condition list at all counts as holding, and so does an empty one. A null entry or the first
// failing compare gives 0 at once, and the compares after it are not checked.
int DialogueElement::ConditionsHold() const {
    if (!conditions) return 1;
    for (const FlagCompare* compare : *conditions) {
        if (compare == nullptr || !compare->Check()) return 0;
    }
    return 1;
}

// Files load in this order. Because firstIndex keeps the first id, a dialogue in an earlier file
// shadows one with the same id in a later file.
const std::vector<std::string>& DialogueList::Files() {
    static const std::vector<std::string> files = {
        "dialogues/main.xml", "dialogues/act1.xml", "dialogues/act2.xml", "dialogues/act3.xml",
        "dialogues/act4.xml", "dialogues/act5.xml", "dialogues/act6.xml"};
    return files;
}

void DialogueList::Init() {
    for (const std::string& file : Files()) Load(file);
    // The lookup asks Get when it is called, so it sees the table as it stands at that moment.
    ActionReferences::SetLookup(ReferenceKind::Dialogue,
                                [](const std::string& id) { return DialogueList::Get(id) != nullptr; });
}

// The story's scenes live in these files: without one it cannot be finished, so start-up ends,
// and a line says which file it was.
void DialogueList::Load(const std::string& path) {
    const std::unique_ptr<XMLDocument> doc = ParseXMLFile(path);
    // Each child of the root element is one dialogue.
    for (const XMLElement* child : doc->Root()->Children()) ParseDialogue(child, path);
}

// Parses the given text instead of reading a file. `path` names the text in reports and becomes
// each dialogue's file.
void DialogueList::LoadText(const std::string& path, const std::string& text) {
    const std::unique_ptr<XMLDocument> doc = ParseXMLFile(path, text);
    for (const XMLElement* child : doc->Root()->Children()) ParseDialogue(child, path);
}

void DialogueList::ParseConditions(const XMLElement* element, DialogueElement& step,
                                   const std::string& file) {
    for (const XMLElement* child : element->Children()) {
        // Each <conditions> child replaces what the step already holds, so with several of them
        // the last one counts.
        if (child->Name() == "conditions") step.conditions = Actions::ParseConditions(child, file);
    }
}

void DialogueList::ParseDialogue(const XMLElement* element, const std::string& file) {
    // A dialogue without an id could never be looked up, so it is dropped with a report.
    if (!element->HasAttribute("id")) {
        Report(file, "<" + element->Name() + "> without an id is skipped");
        return;
    }
    auto dialogue = std::make_unique<DialogueItem>(element->GetAttribute("id", ""));
    dialogue->file = file;
    for (const XMLElement* child : element->Children()) {
        const std::string& tag = child->Name();
        if (!KnownTag(tag)) {
            Report(file, "dialogue \"" + dialogue->id + "\" has an unknown step <" + tag + ">, skipped");
            continue;
        }
        DialogueElement step;
        step.type = tag;
        // Without an id attribute, the step's id stays empty.
        if (child->HasAttribute("id")) step.id = child->GetAttribute("id", "");
        // Steps block unless told otherwise. Any value other than "true" unblocks: block="yes"
        // gives 0.
        step.block = child->HasAttribute("block") ? (child->GetAttribute("block", "") == "true" ? 1 : 0) : 1;
        // An absent attribute is read as empty text.
        auto intAttr = [child](const char* name) { return StringToInt(child->GetAttribute(name, "")); };
        if (tag == "enter" || tag == "move") {
            step.image = child->GetAttribute("image", "");
            step.index = intAttr("index");
            step.x = intAttr("x");
            // An enter step faces left unless it has a "right" attribute, whatever that
            // attribute's value. Move steps leave `left` untouched.
            if (tag == "enter") step.left = child->HasAttribute("right") ? 0 : 1;
        } else if (tag == "text") {
            step.text = child->GetAttribute("text", "");
        } else if (tag == "flag") {
            // A flag step keeps its flag name in `text` and uses `left` as its mode: 1 sets the
            // flag, 0 adds. With value="3" add="2", left ends up 0 and value 2.
            step.text = child->GetAttribute("name", "");
            if (child->HasAttribute("value")) {
                step.left = 1;
                step.value = intAttr("value");
            }
            // Adding wins when a step gives both.
            if (child->HasAttribute("add")) {
                step.left = 0;
                step.value = intAttr("add");
            }
            if (step.text.empty())
                Report(file, "dialogue \"" + dialogue->id + "\" has a flag step without a name");
        } else if (tag == "wait") {
            step.value = intAttr("value");
        }
        // Only text, goto and flag steps read conditions. A <conditions> element under any other
        // step is ignored.
        if (tag == "text" || tag == "goto" || tag == "flag") ParseConditions(child, step, file);
        dialogue->elements.push_back(std::move(step));
    }
    // Both checks run once all steps are parsed. They only report, and the dialogue is stored
    // anyway.
    ReportLostJumps(*dialogue);
    ReportStrangersAndSilence(*dialogue);
    // The index is taken before push_back, so it is the new dialogue's position. emplace leaves an
    // existing id's index unchanged.
    firstIndex.emplace(dialogue->id, dialogues.size());
    dialogues.push_back(std::move(dialogue));
}

DialogueItem* DialogueList::Get(const std::string& id) {
    auto found = firstIndex.find(id);
    return found == firstIndex.end() ? nullptr : dialogues[found->second].get();
}

// Needed before loading again: otherwise firstIndex would keep pointing at the old dialogues with
// the same ids.
void DialogueList::InitGlobals() {
    dialogues.clear();
    firstIndex.clear();
}

void DialogueList::CheckReferences() {
    for (const auto& dialogue : dialogues) {
        // Steps are numbered from 1 among the steps that were kept. Skipped unknown tags are not
        // counted, so a number can be lower than the step's position in the file.
        int number = 0;
        for (const DialogueElement& step : dialogue->elements) {
            ++number;
            const std::string where =
                "dialogue \"" + dialogue->id + "\" step " + std::to_string(number) + " <" + step.type + ">";
            ActionReferences::CheckConditions(dialogue->file, where, step.conditions.get());
            if (step.type == "flag") ActionReferences::CheckFlagName(dialogue->file, where, step.text);
        }
    }
}
