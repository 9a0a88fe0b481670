// Scene 4, the drone lab, as the playthrough plays it: the remote's lamps, each crate's stage in its own
// dump (a stage that was skipped leaves its dump showing the stage before), the plank that carries the
// player over the live pit, the window that the second drone breaks, the splinters at rest, the win; and
// a second run that takes the key card's way to part 779, solves the chain and stays, and is ended by
// the sensors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "playthrough_run.h"

namespace {

using playthrough::Dump;
using playthrough::EndsWith;
using playthrough::Json;

// Reads the JSON dumps that scripted runs of the game wrote at named stages, and does not drive
// the game itself. Small helpers turn a dump's raw fields into questions about a stage: is a part
// waiting, done, green or red, and is a door open. A test usually compares the dump of its stage
// with an earlier one, so that a change is tied to the step between them. Level4 reads the dumps
// of the playthrough, Level4Caught those of a separate run of this scene.
constexpr int kArmed = 9;
// This text and the next must equal the logged errors character for character, because they are
// removed from the set of errors by equality.
const char* kDroneLookup = "MissingReferenceException: No active game object named \"Drone100 (1)\" was found. (in Remot.Update on \"Remote\")";
const char* kEmptyLookup = "MissingReferenceException: No active game object named \"\" was found. (in Remot.routine on \"Remote\")";

// Once taken, the remote is a child of the hold point. Paths built with this prefix fit only dumps
// made after that.
const std::string kHold = "Player/Main Camera/HoldPoint/";

std::vector<float> Floats(const Json& j) {
    std::vector<float> v;
    for (const Json& x : j) v.push_back(x.get<float>());
    // Plain floats can be compared as a whole. Equality is exact for the colours checked this way,
    // since 0 and 1 have exact float values.
    return v;
}

// The first material of the object's renderer: a path ("Materials/Red") or, for a renderer's own copy,
// its colours.
const Json& Material(const Dump& d, const std::string& object) {
    return d.Component(object, "MeshRenderer")["fields"]["materials"][0];
}
bool Green(const Dump& d, const std::string& object) {
    const Json& m = Material(d, object);
    // The is_object test has to come first: a material given as a path is a string, and asking a
    // string for "color" would be an error.
    return m.is_object() && Floats(m["color"]) == std::vector<float>{0, 1, 0, 1} &&
           Floats(m["emission"]) == std::vector<float>{0, 1, 0, 1};
}
// Compares against the path, so a renderer with its own copy of a material is not red here,
// whatever its colour.
bool Red(const Dump& d, const std::string& object) { return Material(d, object) == "Materials/Red"; }
bool Waiting(const Dump& d, const std::string& object, const std::string& tag) {
    // Tag and layer must both match: the tag says which stage of the chain the part stands for,
    // the layer that it is armed.
    return d.At(object)["tag"] == tag && d.At(object)["layer"] == kArmed;
}
bool Done(const Dump& d, const std::string& object) {
    // Also true of a part that has not been armed yet, such as part 779 before crate B. To show
    // that a stage was completed, tests pair it with Green or with an earlier dump.
    return d.At(object)["tag"] == "Untagged" && d.At(object)["layer"] == 0;
}
// A lamp of the remote is lit when its animator shows its bright colour (red channel above the dark one).
float LampColour(const Dump& d, const std::string& lamp, int channel) {
    return Material(d, kHold + "Remote/" + lamp)["color"][channel].get<float>();
}
// The sight lamp is judged by its red channel, the range lamp by its green one; above 0.9 counts
// as the bright colour.
bool SightLit(const Dump& d) { return LampColour(d, "SightLamp", 0) > 0.9f; }
bool RangeLit(const Dump& d) { return LampColour(d, "RangeLamp", 1) > 0.9f; }
const Json& Remot(const Dump& d) { return d.Component(kHold + "Remote", "Remot")["fields"]; }
// About 0 while the door is shut; the tests take more than 2.5 as open.
float PanelX(const Dump& d, const std::string& door) { return d.X(door + "/Panel"); }
float Z(const Dump& d, const std::string& object) { return d.At(object)["position"][2].get<float>(); }

// The errors of the chain's own lookups are the only ones: the first drone is gone after crate A, so each
// later match of a crate that hides it again stops there; the routines of the last crates end at their
// empty door name.
void OnlyTheChainsLookupErrors(const Dump& d) {
    std::set<std::string> kinds;
    // A set folds repeats together, so an error logged in many frames counts as one kind. Erasing
    // a text that never occurred does no harm.
    for (const std::string& e : d.Errors()) kinds.insert(e);
    kinds.erase(kDroneLookup);
    kinds.erase(kEmptyLookup);
    // The message is evaluated only when the check fails, and then the set is not empty, so
    // begin() is valid.
    EXPECT_TRUE(kinds.empty()) << *kinds.begin();
}

class Level4 : public playthrough::Playthrough {
protected:
    static Dump L(const std::string& stage) { return At("level4-" + stage); }
    // Every object of the dump with this name.
    static std::vector<Json> All(const std::string& dump, const std::string& name) {
        std::ifstream in(dir_ + "/pt-level4-" + dump + ".json");
        // Parsing is told not to throw. A missing or broken file gives a value that is no object,
        // so the result is an empty list and the caller's size check fails.
        Json j = Json::parse(in, nullptr, false);
        std::vector<Json> out;
        if (!j.is_object()) return out;
        for (const Json& o : j["objects"])
            if (o["name"] == name) out.push_back(o);
        return out;
    }
};

TEST_F(Level4, TakingTheRemoteWakesTheFirstDroneAndItsSpheres) {
    Dump start = At("level4-start"), d = L("remote");
    EXPECT_EQ(start.scene(), 4);
    EXPECT_FALSE(start.Enabled("Drone100 (1)", "Animator"));
    EXPECT_TRUE(EndsWith(d.Path("Remote"), "HoldPoint/Remote")) << "in the hands";
    EXPECT_TRUE(d.Enabled("Drone100 (1)", "Animator"));
    EXPECT_TRUE(d.Enabled("Drone100 (1)", "AudioSource"));
    EXPECT_TRUE(d.Enabled("Sphere_1", "AutoRotate"));
    EXPECT_TRUE(d.Enabled("Sphere_2", "AutoRotate"));
    // Both lamps have to be dark here, or the later sight and range checks would prove nothing.
    EXPECT_FALSE(SightLit(d));
    EXPECT_FALSE(RangeLit(d));
}

TEST_F(Level4, TheRemotesLampsShowACrateInSightAndThenInRange) {
    Dump sight = L("sight"), range = L("box");
    // The two flags separate seeing a crate from being close enough to open it; this dump lies
    // between the two.
    EXPECT_TRUE(Remot(sight)["BoxInSightRange"].get<bool>());
    EXPECT_FALSE(Remot(sight)["BoxOpenRange"].get<bool>());
    EXPECT_TRUE(SightLit(sight));
    EXPECT_FALSE(RangeLit(sight));
    EXPECT_TRUE(Waiting(sight, "Crate A", "Box")) << "seen, not yet reached";

    EXPECT_TRUE(Remot(range)["BoxOpenRange"].get<bool>());
    EXPECT_TRUE(RangeLit(range));
    EXPECT_FALSE(SightLit(range)) << "in range shows only the green lamp";
    // At least one, because the line may be logged more than once while the crate stays in range.
    EXPECT_GE(range.LogCount("Opened"), 1);
}

TEST_F(Level4, CrateAHidesTheDroneShowsItsBeaconAndOpensTheLabsBigDoor) {
    // The first dump falls between the crate's match and the end of its routine: drone and beacon
    // have changed already, while tag and door have not. The second comes after the routine.
    Dump match = L("box"), fired = L("bigdoor");
    EXPECT_GE(match.LogCount("Crate A"), 1);
    EXPECT_FALSE(match.ActiveSelf("Drone100 (1)"));
    EXPECT_TRUE(match.ActiveSelf("Crate A/Beacon"));
    EXPECT_TRUE(Waiting(match, "Crate A", "Box")) << "its routine has not fired yet";
    EXPECT_NEAR(PanelX(match, "BigDoor (1)"), 0, 0.01f);

    EXPECT_TRUE(Green(fired, "Crate A"));
    EXPECT_TRUE(Done(fired, "Crate A"));
    EXPECT_GT(PanelX(fired, "BigDoor (1)"), 2.5f) << "slid open";
    EXPECT_TRUE(Waiting(fired, "Crate B", "Box1")) << "the store's crate waits";
}

TEST_F(Level4, CrateBArmsPart779RedAsTheNextBox) {
    Dump before = L("bigdoor"), d = L("box1");
    // Checked in the earlier dump so that the arming can be put down to crate B.
    EXPECT_TRUE(Done(before, "Part779"));
    EXPECT_FALSE(Red(before, "Part779"));
    EXPECT_TRUE(Green(d, "Crate B"));
    EXPECT_TRUE(Done(d, "Crate B"));
    EXPECT_TRUE(Waiting(d, "Part779", "Box2"));
    EXPECT_TRUE(Red(d, "Part779"));
    EXPECT_TRUE(d.ActiveSelf("Card")) << "the key card was not needed on this way";
}

TEST_F(Level4, Part779sLongUnlockOpensTheDoorToTheHall) {
    Dump match = L("part779"), open = L("door");
    EXPECT_TRUE(match.ActiveSelf("Part779/Beacon"));
    EXPECT_TRUE(Waiting(match, "Part779", "Box2")) << "nine seconds to go";
    EXPECT_NEAR(PanelX(match, "Door"), 0, 0.01f);
    // Crate A has already hidden the first drone and lookups by name see only active objects, so
    // this match logs the error. The unlock still goes through, as the later dump shows.
    EXPECT_GE(match.LogCount(kDroneLookup, "error"), 1) << "its match looks for the drone that crate A hid";

    EXPECT_TRUE(Green(open, "Part779"));
    EXPECT_TRUE(Done(open, "Part779"));
    EXPECT_GT(PanelX(open, "Door"), 2.5f);
}

TEST_F(Level4, CrateCSetsThePlankSlidingOverThePitAndItCarriesThePlayerAcross) {
    Dump before = L("door"), plank = L("plank"), across = L("across");
    EXPECT_FALSE(before.Enabled("MovingWood", "MovableObs"));
    EXPECT_NEAR(before.X("MovingWood"), -6.7f, 0.01f) << "in its recess, out of reach";

    EXPECT_TRUE(Green(plank, "Crate C"));
    EXPECT_TRUE(Done(plank, "Crate C"));
    EXPECT_TRUE(plank.Enabled("MovingWood", "MovableObs"));
    // The plank rested at -6.7, so a tenth of a unit is enough to show that it has started.
    EXPECT_GT(plank.X("MovingWood"), -6.6f) << "on its way out";

    EXPECT_GT(Z(across, "Player"), 31.0f) << "on the far side of the pit";
    // Height as well as distance is checked: a player beyond the pit but sunk below this level
    // would not have been carried.
    EXPECT_GT(across.Y("Player"), 0.8f);
    EXPECT_FALSE(across.ActiveSelf("Gameoverpanel")) << "never touched the live floor";
    EXPECT_FLOAT_EQ(across.timeScale(), 1.0f);
}

TEST_F(Level4, CrateDAndPart428ArmTheNextPartsInTurn) {
    Dump d4 = L("box4"), d5 = L("part428");
    EXPECT_TRUE(Done(d4, "Crate D"));
    EXPECT_TRUE(Green(d4, "Crate D"));
    EXPECT_TRUE(Waiting(d4, "Part428", "Box5"));
    EXPECT_TRUE(Red(d4, "Part428"));
    // Part 550 is still unarmed at this point, which shows that the chain arms one part at a time.
    EXPECT_TRUE(Done(d4, "Part550"));

    EXPECT_TRUE(d5.ActiveSelf("Part428/Beacon"));
    EXPECT_TRUE(Done(d5, "Part428"));
    EXPECT_TRUE(Green(d5, "Part428"));
    EXPECT_TRUE(Waiting(d5, "Part550", "Box6"));
    EXPECT_TRUE(Red(d5, "Part550"));
}

TEST_F(Level4, Part550StartsTheSensorsAndTheSecondDroneBreaksTheWindow) {
    Dump before = L("part428"), d = L("sensors"), broken = L("broken");
    EXPECT_FALSE(before.ActiveSelf("sansors/Beam"));
    // Taken from the earlier dump, so the drone's flight is measured from where it really stood.
    const float dockX = before.X("Drone100 (2)");

    EXPECT_GE(d.LogCount("Part550"), 1);
    // The parts before it keep their tag until their routine fires; this one loses it at the
    // match.
    EXPECT_TRUE(Done(d, "Part550")) << "done at its match";
    EXPECT_TRUE(d.ActiveSelf("sansors/Beam")) << "the sweep plays";
    EXPECT_TRUE(d.Find("Window/Splinters"));
    // The default is true, so a dump without the "active" entry fails this check and does not pass
    // by accident.
    EXPECT_FALSE(d.At("Window/Splinters").value("active", true)) << "the pane is whole";
    // A component that is present has a "type" entry. After the break the same question, answered
    // with no, shows that collider and renderer are gone.
    EXPECT_TRUE(d.Component("Window", "BoxCollider").contains("type"));

    EXPECT_GT(std::fabs(broken.X("Drone100 (2)") - dockX), 1.0f) << "the drone flew";
    EXPECT_GT(Z(broken, "Drone100 (2)"), 48.3f) << "through the window";
    EXPECT_TRUE(broken.Component("Window", "BreakableWindow")["fields"]["isBroken"].get<bool>());
    EXPECT_FALSE(broken.Component("Window", "BoxCollider").contains("type")) << "no pane in the way";
    EXPECT_FALSE(broken.Component("Window", "MeshRenderer").contains("type"));
    // The literal is split because a hex escape takes in all hex digits that follow, and the d
    // after it is one. Exactly one line means the pane broke once.
    EXPECT_EQ(broken.LogCount("\xC3\xA9" "dsqdq"), 1) << "broken by the drone's contact";
    EXPECT_TRUE(Red(broken, "Part550")) << "turned green by its routine, then red again by the later marking";
}

TEST_F(Level4, TheSplintersComeToRestOnTheFloorAroundTheWindow) {
    std::vector<Json> splinters = All("win", "Glass Splinter");
    ASSERT_EQ(splinters.size(), 50u);
    for (const Json& s : splinters) {
        EXPECT_TRUE(s["active"].get<bool>());
        EXPECT_EQ(s["layer"], 11);
        std::vector<float> p = Floats(s["position"]);
        // The small negative bound allows for slight contact overlap with the floor, while a
        // splinter that fell through would be far below it.
        EXPECT_GT(p[1], -0.05f) << "not through the floor";
        EXPECT_LT(p[1], 0.6f) << "fallen";
        EXPECT_LT(std::fabs(p[0]), 5.0f);
        // The range lies around the window, which the drone has passed once its z is above 48.3.
        EXPECT_GT(p[2], 44.0f);
        EXPECT_LT(p[2], 53.0f);
    }
}

TEST_F(Level4, OutThroughTheWindowTheExitShowsTheWinPanelAndStopsTheSweep) {
    Dump win = L("win"), next = At("level5-start");
    EXPECT_GT(Z(win, "Player"), 49.0f);
    EXPECT_TRUE(win.ActiveSelf("Winpanel"));
    EXPECT_FALSE(win.ActiveSelf("Gameoverpanel")) << "the sensors had not ended the game";
    EXPECT_FLOAT_EQ(win.timeScale(), 0.0f);
    // Equal totals in the two dumps mean that no such error was added between the door's opening
    // and the win.
    EXPECT_EQ(win.LogCount(kDroneLookup, "error"), L("door").LogCount(kDroneLookup, "error"))
        << "no lookups of the hidden drone after part 779";
    OnlyTheChainsLookupErrors(win);
    EXPECT_EQ(next.scene(), 5);
}

// A second run, of scene 4 alone: the chain solved to its last crate (part 779 armed with the key card),
// then the player stays.
struct Level4CaughtRun {
    // Describes the run to ScriptedRun at compile time: its scene, its script and the prefix of
    // its dumps. There is nothing to prepare, so Prepare is empty.
    static constexpr const char* kName = "level4-caught";
    static constexpr const char* kScene = "Level4";
    static constexpr const char* kScript = "level4-caught.script";
    static constexpr const char* kPrefix = "level4-caught-";
    static void Prepare(const std::string&) {}
};
class Level4Caught : public playthrough::ScriptedRun<Level4CaughtRun> {
protected:
    static std::vector<Json> Splinters(const std::string& name) {
        // Builds the file name by hand, so it has to change together with kPrefix.
        std::ifstream in(dir_ + "/level4-caught-" + name + ".json");
        Json j = Json::parse(in, nullptr, false);
        std::vector<Json> out;
        if (j.is_object())
            for (const Json& o : j["objects"])
                if (o["name"] == "Glass Splinter") out.push_back(o);
        return out;
    }
};

TEST_F(Level4Caught, TheKeyCardInItsSlotArmsPart779InsteadOfCrateB) {
    Dump taken = At("card"), slotted = At("slot"), open = At("door");
    EXPECT_TRUE(EndsWith(taken.Path("Card"), "Pocket/Card"));
    EXPECT_TRUE(Done(taken, "Part779"));
    // Checked before the card is used, so that the green slot in the next dump is the card's
    // doing.
    EXPECT_FALSE(Green(taken, "CardSlot")) << "the slot, still amber";

    EXPECT_FALSE(slotted.ActiveSelf("Card")) << "taken by the slot";
    EXPECT_TRUE(Green(slotted, "CardSlot"));
    EXPECT_TRUE(Waiting(slotted, "Part779", "Box2"));
    EXPECT_TRUE(Red(slotted, "Part779"));
    // Crate B still has its tag and layer, so it cannot be what armed the part.
    EXPECT_TRUE(Waiting(slotted, "Crate B", "Box1")) << "crate B was not needed";

    EXPECT_TRUE(Done(open, "Part779"));
    EXPECT_GT(PanelX(open, "Door"), 2.5f) << "part 779 opened the door all the same";
}

// Seven seconds after the break and again once the game has ended, every splinter lies where it lay: at
// rest on the floor.
TEST_F(Level4Caught, TheSplintersLieStillOnTheFloor) {
    std::vector<Json> settled = Splinters("settled"), later = Splinters("over");
    ASSERT_EQ(settled.size(), 50u);
    // Asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(later.size(), settled.size());
    for (std::size_t i = 0; i < settled.size(); ++i) {
        std::vector<float> a = Floats(settled[i]["position"]), b = Floats(later[i]["position"]);
        // Splinters share one name and are paired by their place in the dump, so both dumps must
        // list them in the same order. Each axis may differ by 0.01.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 0.01f) << i;
        EXPECT_GT(a[1], -0.05f) << i;
        EXPECT_LT(a[1], 0.5f) << i;
    }
}

TEST_F(Level4Caught, APlayerWhoStaysIsEndedByTheSensorsSweep) {
    Dump broken = At("broken"), over = At("over");
    EXPECT_TRUE(broken.Component("Window", "BreakableWindow")["fields"]["isBroken"].get<bool>()) << "the way was open";
    EXPECT_FALSE(broken.ActiveSelf("Gameoverpanel"));
    EXPECT_FLOAT_EQ(broken.timeScale(), 1.0f);

    EXPECT_TRUE(over.ActiveSelf("Gameoverpanel"));
    EXPECT_FALSE(over.ActiveSelf("Winpanel"));
    EXPECT_FLOAT_EQ(over.timeScale(), 0.0f);
    EXPECT_LT(Z(over, "Player"), 48.0f) << "still in the hall";
    EXPECT_GT(Z(over, "Player"), 31.0f) << "past the live pit: the sweep, not the pit, ended it";
    // Together with the player's position this ties the end of the game to the sweep: the beam got
    // past 47 while the player stood between 31 and 48.
    EXPECT_GT(Z(over, "sansors/Beam"), 47.0f) << "the sweep ran to its end";
    OnlyTheChainsLookupErrors(over);
}

}  // namespace
