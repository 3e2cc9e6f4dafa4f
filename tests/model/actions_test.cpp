// The action files and the action engine, on the tests' own small story.
#include "model/actions.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/xml.hpp"
#include "model/actionrefs.hpp"
#include "model/board.hpp"
#include "model/quests.hpp"
#include "platform/storage.hpp"
#include "profile_fixture.hpp"

namespace {

using profiletest::ProfileTest;

// Each test starts from empty action globals and a fresh profile, and the starters write what
// would open on screen into two string lists, so a test compares text instead of driving the
// interface; TearDown undoes everything SetUp or a test installed.
class ActionsTest : public ProfileTest {
  protected:
    // The parent's SetUp runs first; clearing flagsDirty last means a plain Check("") runs nothing
    // until a test changes a flag, which the engine test relies on.
    void SetUp() override {
        ProfileTest::SetUp();
        Actions::InitGlobals();
        Actions::starters = ActionStarters{};
        Profile::Init();
        Profile::flagsDirty = 0;
        Actions::starters.dialogue = [this](ActionItemDialogue&, const std::string& id) {
            started.push_back("dialogue " + id);
        };
        // Each shown number is kept as text and palette entry, e.g. "Strength +5/2".
        Actions::starters.showNumber = [this](const ActionNumber& n) {
            numbers.push_back(n.text + "/" + std::to_string(n.paletteEntry));
        };
        // Records the popup's id and how many choices are offered, e.g. "popup ask 1" when only
        // one of two choices holds.
        Actions::starters.popup = [this](ActionItemPopup& popup, const std::vector<ActionItem*>& offered) {
            started.push_back("popup " + popup.id + " " + std::to_string(offered.size()));
        };
        // The button joins actionButtons here, which is where FindButton later looks for it.
        Actions::starters.button = [this](ActionItemButton& button) {
            Actions::actionButtons.Add(&button);
            started.push_back("button " + button.ButtonName());
        };
    }
    // Every reference lookup, by each kind up to kCount, is cleared so one test's known ids cannot
    // decide another test's checks; the teardown runs in the reverse order of SetUp.
    void TearDown() override {
        Actions::starters = ActionStarters{};
        for (int k = 0; k < static_cast<int>(ReferenceKind::kCount); ++k) {
            ActionReferences::SetLookup(static_cast<ReferenceKind>(k), nullptr);
        }
        ActionReferences::makeBattlePower = nullptr;
        Actions::InitGlobals();
        ProfileTest::TearDown();
    }

    // Wraps the fragment in a file with one location "L" and returns that location's last action;
    // the pointer is owned by actionLocations and is valid only until the globals are reset.
    static ActionItem* Only(const std::string& xml) {
        Actions::LoadText("test.xml", "<actions><location id=\"L\">" + xml + "</location></actions>");
        return Actions::actionLocations.back()->actions.GetLast().get();
    }
    // One engine step after a flag change.
    static int Step() {
        // Check runs nothing while flagsDirty is 0, so every step marks the flags changed first.
        Profile::flagsDirty = 1;
        return Actions::Check("");
    }

    std::vector<std::string> started;
    std::vector<std::string> numbers;
};

TEST_F(ActionsTest, EachKindReadsItsOwnFieldsAndTheFirstKindAttributeDecides) {
    // Though job is written before dialogue, the action is read as a dialogue whose value is "d1".
    auto* both = Only(R"(<action job="j" dialogue="d1" id="x" remove="no"/>)");
    EXPECT_EQ(both->Kind(), ActionKind::Dialogue);
    EXPECT_EQ(both->value, "d1");
    EXPECT_EQ(both->remove, 1);  // only "false" clears it
    EXPECT_EQ(Only(R"(<action remove="false"/>)")->remove, 0);

    auto* job = static_cast<ActionItemJob*>(Only(
        R"(<action job="dig" bg="B" money="40" time="$10" target_ment="1" target_elem="2" target_phys="3">)"
        R"(<positive><flag name="Skill.Science" add="5"/></positive><negative/></action>)"));
    EXPECT_EQ(job->money, 40);
    // "$10" is read as hexadecimal: 0x10 is 16.
    EXPECT_EQ(job->time, 16);
    // Each target sits in its own slot: ment 1, elem 2, phys 3 give 1 + 2*10 + 3*100 = 321.
    EXPECT_EQ(job->targets[0] + job->targets[1] * 10 + job->targets[2] * 100, 321);
    ASSERT_TRUE(job->positive);
    // add holds 1 for a flag written with add="5"; the same happens for add="-3" in the next test.
    EXPECT_EQ(job->positive->Get2(0)->add, 1);
    // An empty negative element leaves no list.
    EXPECT_FALSE(job->negative);

    auto* battle =
        static_cast<ActionItemBattle*>(Only(R"(<action battle="" image="Foe" constitution="4.9"/>)"));
    // "4.9" is truncated to 4; music and mental were not written and read -1 and 1.0.
    EXPECT_EQ(battle->constitution, 4);
    EXPECT_EQ(battle->music, -1);
    EXPECT_FLOAT_EQ(battle->mental, 1.0f);
    EXPECT_EQ(battle->image, "Foe");

    // A choice keeps its own kind; a random's "action" children are alternatives, not its chain.
    auto* popup = static_cast<ActionItemPopup*>(
        Only(R"(<action popup="" title="T"><choice id="Fight" battle="" /><choice id="Run"/></action>)"));
    ASSERT_EQ(popup->choices.Size(), 2);
    // The battle attribute gives this choice the Battle kind while its type stays "choice".
    EXPECT_EQ(popup->choices.Get2(0)->Kind(), ActionKind::Battle);
    EXPECT_EQ(popup->choices.Get2(0)->type, "choice");
    auto* random = static_cast<ActionItemRandom*>(Only(R"(<action random=""><action/><action/></action>)"));
    EXPECT_EQ(random->actions.Size(), 2);
    EXPECT_FALSE(random->nextAction);

    // The element names of the root and the locations vary; only each location's id is looked at
    // here.
    Actions::LoadText("test.xml", R"(<a><City-Act3 id="City-Act3"><action arrow="true" guiid="location"/>)"
                                  R"(</City-Act3><x id="Dungeon"><action arrow="1"/></x></a>)");
    auto& locations = Actions::actionLocations;
    // City-Act3 is second to last because Dungeon was appended after it.
    auto* onMap = static_cast<ActionItemArrow*>(locations[locations.size() - 2]->actions.Get2(0).get());
    auto* elsewhere = static_cast<ActionItemArrow*>(locations.back()->actions.Get2(0).get());
    // On City-Act3 the arrow has map 1 and add 1 (1 + 1*10 = 11); in Dungeon both are 0.
    EXPECT_EQ(onMap->map + onMap->add * 10, 11);
    EXPECT_EQ(elsewhere->map + elsewhere->add * 10, 0);
}

TEST_F(ActionsTest, FlagAndConditionListsFollowTheGrammar) {
    auto* a =
        Only(R"(<action><flags/><conditions>)"
             R"(<flag name="Flag.Act" value="2" type="higher" or="1"/><flag name="Quest.Q" value="3"/>)"
             R"(<flag name="A" value="1" or=""/></conditions>)"
             R"(<flags><flag name="M" value="1" add="2"/><flag name="N" add="-3"/><flag name="O"/></flags>)"
             R"(<action id="n1"/><action id="n2"/></action>)");
    ASSERT_TRUE(a->conditions);
    ASSERT_EQ(a->conditions->Size(), 2);  // the chain left open at the end still counts
    // The or="1" entry Flag.Act is hung as eor on the entry after it, Quest.Q, and A, left open
    // with or="", is the second entry.
    EXPECT_EQ(a->conditions->Get2(0)->name, "Quest.Q");
    EXPECT_EQ(a->conditions->Get2(0)->eor->name, "Flag.Act");
    ASSERT_TRUE(a->flags);  // the later flags element replaced the empty one
    ASSERT_EQ(a->flags->Size(), 2);
    EXPECT_EQ(a->flags->Get2(0)->value, "1");  // value wins over add
    EXPECT_EQ(a->flags->Get2(1)->add, 1);
    // Of two trailing action children the later one became the chain's next step.
    EXPECT_EQ(a->nextAction->id, "n2");

    // Either side of the or-chain lets the action fire; the other entry must hold too.
    Profile::SetFlagInt("Quest.Q", 3);
    // Quest.Q holds but A does not, so the action still fails.
    EXPECT_EQ(a->Check(), 0);
    Profile::SetFlagInt("Flag.Act", 2);
    EXPECT_EQ(a->Check(), 0);
    Profile::SetFlagInt("A", 1);
    EXPECT_EQ(a->Check(), 1);
    Profile::SetFlagInt("Quest.Q", 4);
    Profile::SetFlagInt("Flag.Act", 1);
    // Quest.Q 4 and Flag.Act 1 leave neither side of the or-chain holding, so A alone is not
    // enough.
    EXPECT_EQ(a->Check(), 0);
}

TEST_F(ActionsTest, BadFilesAndUnknownIdsAreToldOnceWithTheirFile) {
    ActionReferences::SetLookup(ReferenceKind::Dialogue, [](const std::string& id) { return id == "hello"; });
    ActionReferences::SetLookup(ReferenceKind::Location, [](const std::string& id) { return id == "Gym"; });
    ActionReferences::SetLookup(ReferenceKind::Quest, [](const std::string& id) { return id == "Easy"; });
    // For an unknown power no battle power is made, which makes the loader leave "Nope" out with a
    // line.
    ActionReferences::makeBattlePower = [](const std::string& id, int level) {
        return id == "Jab" ? std::make_shared<PuzzleActorPower>(nullptr, level) : nullptr;
    };
    // Capture starts before the failing loads so their error lines are part of the compared
    // output.
    testing::internal::CaptureStdout();
    // A broken or missing file ends start-up, after a line naming it.
    EXPECT_THROW(Actions::LoadText("data/act2.xml", "<actions><location id=\"x\"></actions>"),
                 XMLParseException);
    EXPECT_THROW(Actions::Load("data/no-such-file.xml"), XMLParseException);
    Actions::LoadText("data/act1.xml",
                      R"(<actions><location><action/></location><location id="City-Act1">)"
                      R"(<action id="a1" dialogue="helo"><conditions>)"
                      R"(<flag name="ArriveAt" value="Gmy"/><flag name="ArriveAt" value="burglar"/>)"
                      R"(<flag name="Quest.Easy" value="1"/></conditions>)"
                      R"(<flags><flag name="Quest.Hard" add="1"/><flag name="Quest.Hard" add="1"/>)"
                      R"(</flags><action dialogue="hello"/></action>)"
                      R"(<action battle="" image="F"><power id="Jab" level="2"/>)"
                      R"(<power id="Nope" level="1"/></action></location></actions>)");
    // The events of a quest's dungeon are actions too.
    XMLParser parser;
    // A quest with one status, one dungeon and one tile carrying a parsed event, so CheckAll also
    // walks quest dungeons and names data/quests.xml for them.
    const auto event = parser.ParseString(R"(<action id="chest" dialogue="hullo"/>)");
    auto quest = std::make_shared<QuestItem>();
    quest->statuses.Add(std::make_shared<QuestStatus>());
    quest->statuses.Get2(0)->dungeon = std::make_shared<Dungeon>();
    quest->statuses.Get2(0)->dungeon->tiles.Add(std::make_shared<DungeonTile>());
    quest->statuses.Get2(0)->dungeon->tiles.Get2(0)->action =
        Actions::ParseAction(event->Root(), "", "data/quests.xml");
    Quests::allQuests.Add(quest);
    // Four reports: dialogue "helo", location "Gmy", quest "Hard" once although written twice, and
    // dialogue "hullo"; "burglar" is not among them and "Nope" was already named at load.
    EXPECT_EQ(ActionReferences::CheckAll(), 4);
    const std::string out = testing::internal::GetCapturedStdout();
    // Error lines name the absolute, normalised path that the data path maps to on disk.
    const auto disk = [](const char* file) {
        return std::filesystem::absolute(platform::MapPath(platform::DataPath(file)))
            .lexically_normal()
            .string();
    };
    EXPECT_EQ(
        out,
        "Error loading " + disk("data/act2.xml") +
            " at line 1 - XMLParser.ParseString: Closing tag \"actions\" does not "
            "match opening tag \"location\"\n"
            "Error loading " +
            disk("data/no-such-file.xml") +
            ": the file is missing - XMLParser.ParseString: Something "
            "seriously wrong... no tags!\n"
            "Actions: data/act1.xml: <location> without an id is skipped\n"
            "Actions: data/act1.xml: action (no id) in location \"City-Act1\" names unknown power \"Nope\" "
            "(left out)\n"
            "Actions: data/act1.xml: action \"a1\" names unknown dialogue \"helo\"\n"
            "Actions: data/act1.xml: action \"a1\" names unknown location \"Gmy\"\n"
            "Actions: data/act1.xml: action \"a1\" names unknown quest \"Hard\"\n"
            "Actions: data/quests.xml: action \"chest\" names unknown dialogue \"hullo\"\n");
    // Removes the quest added for this test.
    Quests::InitGlobals();
    // The readable file still loaded.
    ASSERT_EQ(Actions::actionLocations.size(), 1u);
    ASSERT_EQ(Actions::actionLocations[0]->actions.Size(), 2);
    auto* battle = static_cast<ActionItemBattle*>(Actions::actionLocations[0]->actions.Get2(1).get());
    ASSERT_EQ(battle->powers.Size(), 1);
    EXPECT_EQ(battle->powers.Get2(0)->level, 2);
}

TEST_F(ActionsTest, TheEngineFiresTheFirstHoldingActionAndRunsItsChain) {
    Actions::LoadText("data/act1.xml", R"(<actions>
      <location id="City-Act1">
        <action id="gym" dialogue="gym_talk"><conditions><flag name="ArriveAt" value="Gym"/></conditions>
          <flags><flag name="Attribute.Strength" add="5"/><flag name="Resource.Money" add="-30"/>
                 <flag name="Resource.Reputation" add="2"/><flag name="Flag.Seen" value="yes"/></flags>
          <action><conditions><flag name="Game.JobWin" value="1"/></conditions>
            <flags><flag name="Flag.Act" value="2"/></flags></action>
        </action>
        <action id="later" dialogue="never"/>
      </location>
      <location id="City-Act2"><action id="two" dialogue="act2_talk"/></location>
      <location id="City"><action id="any" dialogue="city_talk"/></location>
    </actions>)");
    Profile::SetFlagInt("Flag.Act", 1);
    Profile::flagsDirty = 0;
    // Flag.Act was set but the dirty mark was cleared after it, so the engine sees no change.
    EXPECT_EQ(Actions::Check(""), 0);  // nothing changed, nothing runs
    EXPECT_TRUE(started.empty());

    Profile::SetFlagString("ArriveAt", "Gym");
    // The gym action fires: its dialogue starts, its done-marker ID.gym becomes 1 and its flags
    // apply.
    EXPECT_EQ(Actions::Check(""), 1);
    EXPECT_EQ(started, std::vector<std::string>{"dialogue gym_talk"});
    EXPECT_EQ(Profile::GetFlagInt("ID.gym"), 1);
    EXPECT_EQ(Profile::GetFlagInt("Attribute.Strength"), 5);
    EXPECT_EQ(Profile::GetFlagString("Flag.Seen"), "yes");
    // Strength, money and reputation each show a number in their own palette entry; Flag.Seen, set
    // by value, shows none.
    EXPECT_EQ(numbers, (std::vector<std::string>{"Strength +5/2", "-$30/4", "+2/1"}));

    // The chain waits for its condition; a failed continuation ends it and saves.
    Profile::SetFlagInt("Game.JobWin", 1);
    // The chained step waited for Game.JobWin; now it sets Flag.Act to 2 but nothing is saved yet.
    EXPECT_EQ(Actions::Check(""), 1);
    EXPECT_EQ(Profile::GetFlagInt("Flag.Act"), 2);
    EXPECT_FALSE(Exists(StateFile()));
    EXPECT_EQ(Step(), 1);  // chain over (saved), then the new act's first action
    EXPECT_TRUE(Exists(StateFile()));
    EXPECT_EQ(started.back(), "dialogue act2_talk");

    // Back in act 1 the done action is no candidate; "later" comes before the shared "City" one.
    Profile::SetFlagInt("Flag.Act", 1);
    // The first step runs "later", the second the shared "City" action, then no candidate is left.
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(started.back(), "dialogue city_talk");
    EXPECT_EQ(started[started.size() - 2], "dialogue never");
    EXPECT_EQ(Step(), 0);
}

TEST_F(ActionsTest, StoppedOrDoneCandidatesNeverHoldTheMapUp) {
    Actions::LoadText("data/act1.xml", R"(<actions><location id="City-Act1">
        <action id="again" remove="false" dialogue="d"/>
        <action id="next" dialogue="e"/></location></actions>)");
    Profile::SetFlagInt("Flag.Act", 1);
    Profile::SetFlagString("Flag.StopActions", "1");
    // While StopActions is set a step starts nothing yet still returns 1; only the last step, with
    // no candidate left, returns 0.
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(started.empty());
    Profile::SetFlagString("Flag.StopActions", "");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Step(), 1);  // "again" is done: it leaves the candidates although it is kept
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(started, (std::vector<std::string>{"dialogue d", "dialogue e"}));
    EXPECT_EQ(Step(), 0);
}

TEST_F(ActionsTest, PopupsButtonsAndRandomPicksAnswerSafely) {
    auto* popup = static_cast<ActionItemPopup*>(Only(R"(<action id="ask" popup="" text="?">
        <choice id="Yes"><conditions><flag name="Ok" value="1"/></conditions>
          <flags><flag name="Said" value="yes"/></flags></choice>
        <choice id="No"><flags><flag name="Said" value="no"/></flags></choice></action>)"));
    Profile::SetFlagString("Game.ForceChoice", "Yes");  // its conditions fail: asked as usual
    // Only "No" holds, so one choice is offered.
    popup->Activate();
    EXPECT_EQ(started.back(), "popup ask 1");
    EXPECT_EQ(Profile::GetFlagString("Game.ForceChoice"), "Yes");
    Profile::SetFlagInt("Ok", 1);
    // With Ok set the forced "Yes" is answered at once without a popup, and Game.ForceChoice is
    // cleared.
    popup->Activate();
    EXPECT_EQ(Profile::GetFlagString("Said"), "yes");
    EXPECT_EQ(Profile::GetFlagString("Game.ForceChoice"), "");

    // Answering: a choice runs once; a click on what is no longer offered finds nothing.
    popup->Activate();
    // FindChoice looks among the choices the open popup offers; once "No" is answered it is no
    // longer found.
    ActionItem* no = Actions::FindChoice("No");
    ASSERT_NE(no, nullptr);
    Actions::AnswerChoice(no);
    EXPECT_EQ(Profile::GetFlagString("Said"), "no");
    EXPECT_EQ(Profile::GetFlagInt("ID.No"), 0);  // choices set no done-marker
    EXPECT_EQ(Actions::FindChoice("No"), nullptr);

    // Leaving while the question is open takes its done-marker back.
    popup->Activate();
    // The done-marker is set when the popup opens, before any answer.
    EXPECT_EQ(Profile::GetFlagInt("ID.ask"), 1);
    Actions::ReleasePendingAnswers();
    // Released, the marker reads as an empty string, not 0.
    EXPECT_EQ(Profile::GetFlagString("ID.ask"), "");

    // Nothing to offer: no popup at all.
    Profile::SetFlagInt("Ok", 0);
    auto* closed = Only(R"(<action popup=""><choice id="Yes"><conditions><flag name="Ok" value="1"/>)"
                        R"(</conditions></choice></action>)");
    const size_t shown = started.size();
    testing::internal::CaptureStdout();
    // No choice holds: a line is printed, no starter is called and no popup is left pending.
    closed->Activate();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("offers no choice"), std::string::npos);
    EXPECT_EQ(started.size(), shown);
    EXPECT_EQ(Actions::pendingPopup, nullptr);

    auto* button = Only(R"(<action id="b" button="Gym"><action><flags><flag name="Went" value="1"/>)"
                        R"(</flags></action></action>)");
    button->Activate();
    // A button does not hold the engine; its chain runs only when the button is answered.
    EXPECT_EQ(Actions::currentAction, nullptr);
    ActionItem* clicked = Actions::FindButton("Gym");
    ASSERT_EQ(clicked, button);
    Actions::AnswerButton(clicked);
    EXPECT_EQ(Profile::GetFlagInt("Went"), 1);
    EXPECT_EQ(Actions::FindButton("Gym"), nullptr);  // a stale button answers nothing

    auto* random =
        Only(R"(<action id="r" random=""><flags><flag name="Rolled" value="1"/></flags>)"
             R"(<action><conditions><flag name="Never" value="1"/></conditions></action></action>)");
    random->Activate();
    // The only alternative fails its condition, yet the random action still sets its own flag and
    // its done-marker: 1 + 1 = 2.
    EXPECT_EQ(Profile::GetFlagInt("Rolled") + Profile::GetFlagInt("ID.r"), 2);

    auto* lone = static_cast<ActionItemDialogue*>(Only(R"(<action dialogue="$"/>)"));
    auto* indirect = static_cast<ActionItemDialogue*>(Only(R"(<action dialogue="$Game.Next$"/>)"));
    Profile::SetFlagString("Game.Next", "chosen");
    // A lone "$" stays as written; "$Game.Next$" reads the flag Game.Next.
    EXPECT_EQ(lone->DialogueId(), "$");
    EXPECT_EQ(indirect->DialogueId(), "chosen");
}

}  // namespace
