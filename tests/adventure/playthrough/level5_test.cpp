// Scene 5, the vault, as the playthrough plays it (dumps pt-level5-*.json): the guard on its rounds over
// the water, its chase when the player comes to the water's edge, the code lock through the puzzle
// camera, the unlock and the gate, the exit. Then a run of the scene on its own
// (tests/data/adventure/level5-caught.script): a player who walks at the guard is caught; restarts
// clear the lock's stored digits.
#include <cmath>

#include "adventure/playthrough/playthrough_run.h"

namespace {

using namespace playthrough;

const char* const kButtons[] = {"LockButton1", "LockButton2", "LockButton3"};

struct Flat {
    float x, z;
};
Flat At2(const Dump& d, const std::string& object) {
    const Json& p = d.At(object)["position"];
    return {p[0].get<float>(), p[2].get<float>()};
}
float Distance(Flat a, Flat b) { return std::hypot(a.x - b.x, a.z - b.z); }
const Json& Guard(const Dump& d) { return d.Component("Guard", "EnemyAiTutorial")["fields"]; }
std::string Digit(const Dump& d, const std::string& button) {
    return d.Component(button + "/Digit", "TextMesh")["fields"].value("text", std::string("?"));
}
std::string Material(const Dump& d, const std::string& object) {
    const Json& m = d.Component(object, "MeshRenderer")["fields"]["materials"];
    return m.empty() ? std::string() : m[0].get<std::string>();
}
// Keys entered but the code not yet right: the lamp red, the coins hidden, the view still through the
// puzzle camera, the gate shut.
void ExpectStillLocked(const Dump& d) {
    EXPECT_EQ(Material(d, "CodeLock/Lamp"), "Materials/LockLampRed");
    EXPECT_FALSE(d.ActiveSelf("Coins"));
    EXPECT_TRUE(d.ActiveSelf("PuzzleCamera"));
    EXPECT_NEAR(d.Y("VaultGate/Panel"), 1.65f, 1e-3f) << "the gate stays shut";
}
Json Prefs(const std::string& dataDir) {
    std::ifstream in(dataDir + "/prefs.json");
    return in ? Json::parse(in, nullptr, false) : Json::object();
}

TEST_F(Playthrough, SceneFiveOpensRunningWithItsGuardInTheWaterOnTheLayersItChecks) {
    Dump d = At("level5-start");
    EXPECT_EQ(d.scene(), 5);
    EXPECT_FLOAT_EQ(d.timeScale(), 1.0f);
    EXPECT_EQ(d.ErrorsSince(At("level4-win")), std::vector<std::string>{});
    const Json& guard = Guard(d);
    EXPECT_EQ(guard["whatIsPlayer"], 1 << 8) << "the player's layer";
    EXPECT_EQ(guard["whatIsGround"], 1 << 4) << "the water's layer, that of the floor it walks";
    EXPECT_EQ(d.At("Water/Pool")["layer"], 4);
    const Json& grab = d.At("Guard/Grab");
    EXPECT_EQ(grab["tag"], "Enemy");
    EXPECT_EQ(grab["layer"], 2) << "on \"Ignore Raycast\", out of the taps' way";
    EXPECT_TRUE(d.Component("Guard/Grab", "BoxCollider")["fields"].value("isTrigger", false));
    // Closed at the start: the puzzle camera off, the lamp red, the coins hidden, the gate shut.
    EXPECT_FALSE(d.ActiveSelf("PuzzleCamera"));
    EXPECT_TRUE(d.ActiveSelf("Player/Main Camera"));
    EXPECT_EQ(Material(d, "CodeLock/Lamp"), "Materials/LockLampRed");
    EXPECT_FALSE(d.ActiveSelf("Coins"));
    for (const char* b : kButtons) EXPECT_EQ(Digit(d, b), "1") << b;
}

TEST_F(Playthrough, TheGuardWalksItsRoundsOverTheWaterWhileThePlayerIsOutOfSight) {
    Dump start = At("level5-start"), patrol = At("level5-patrol");
    const Json& g = Guard(patrol);
    EXPECT_FALSE(g["playerInSightRange"].get<bool>());
    EXPECT_GT(Distance(At2(start, "Guard"), At2(patrol, "Guard")), 1.0f) << "it walks";
    // Its walk point lies over the water (z 3..10, x -7..7).
    const Json& w = g["walkPoint"];
    EXPECT_GT(w[2].get<float>(), 3.0f);
    EXPECT_LT(w[2].get<float>(), 10.0f);
    EXPECT_LT(std::abs(w[0].get<float>()), 7.0f);
    EXPECT_GT(Distance(At2(patrol, "Guard"), At2(patrol, "Player")), 4.5f);
    // The walk swings its legs apart (one of these moments shows it) and its head turns to the player.
    float apart = 0;
    for (const char* name : {"level5-patrol", "level5-chase-a", "level5-chase-b"}) {
        Dump d = At(name);
        apart = std::max(apart, std::abs(d.At("Guard/Rig/Leg L")["rotation"][0].get<float>() -
                                         d.At("Guard/Rig/Leg R")["rotation"][0].get<float>()));
    }
    EXPECT_GT(apart, 15.0f);
    Flat head = At2(patrol, "Guard/Rig/Head"), player = At2(patrol, "Player");
    float yaw = patrol.At("Guard/Rig/Head")["rotation"][1].get<float>() * 3.14159265f / 180;
    Flat toward{player.x - head.x, player.z - head.z};
    float len = std::hypot(toward.x, toward.z);
    EXPECT_GT((std::sin(yaw) * toward.x + std::cos(yaw) * toward.z) / len, 0.99f) << "the head faces the player";
}

TEST_F(Playthrough, AtTheWatersEdgeTheGuardSeesThePlayerAndComesForIt) {
    Dump patrol = At("level5-patrol"), a = At("level5-chase-a"), b = At("level5-chase-b");
    EXPECT_TRUE(Guard(a)["playerInSightRange"].get<bool>());
    EXPECT_TRUE(Guard(b)["playerInSightRange"].get<bool>());
    EXPECT_FALSE(Guard(b)["playerInAttackRange"].get<bool>());
    float before = Distance(At2(a, "Guard"), At2(a, "Player")), after = Distance(At2(b, "Guard"), At2(b, "Player"));
    EXPECT_LT(after, before - 0.2f) << "it closes in";
    EXPECT_LT(Distance(At2(b, "Guard"), At2(a, "Player")), Distance(At2(a, "Guard"), At2(a, "Player")));
    EXPECT_FALSE(b.ActiveSelf("Gameoverpanel"));
    EXPECT_FLOAT_EQ(b.timeScale(), 1.0f);
}

TEST_F(Playthrough, StandingInTheLockZoneShowsTheLockThroughThePuzzleCamera) {
    Dump d = At("level5-zone");
    EXPECT_TRUE(d.ActiveSelf("PuzzleCamera"));
    EXPECT_EQ(d.At("PuzzleCamera")["tag"], "MainCamera") << "so that taps ray-cast from it";
    EXPECT_FALSE(d.ActiveSelf("Player/Main Camera"));
    EXPECT_FALSE(d.At("Player/Main Camera/HoldPoint").value("active", true)) << "its children go with it";
    EXPECT_FALSE(d.ActiveSelf("Gameoverpanel")) << "the guard never reached the player";
}

TEST_F(Playthrough, EachTapStepsOneButtonUpAndTheLockHoldsUntilAllThreeAreRight) {
    Dump d = At("level5-digits");
    EXPECT_EQ(Digit(d, "LockButton1"), "6");
    EXPECT_EQ(Digit(d, "LockButton2"), "2");
    EXPECT_EQ(Digit(d, "LockButton3"), "4");
    {
        SCOPED_TRACE("three digits entered, the third wrong");
        ExpectStillLocked(d);
    }
    EXPECT_EQ(Material(d, "LockButton1"), "Materials/LockOrange");
    EXPECT_TRUE(d.Enabled("LockButton1", "BoxCollider"));
}

TEST_F(Playthrough, SixTwoEightOpensTheLockSinksTheGateAndGivesTheViewBack) {
    Dump d = At("level5-unlock"), later = At("level5-gate");
    for (const auto& [button, digit] : {std::pair{"LockButton1", "6"}, {"LockButton2", "2"}, {"LockButton3", "8"}})
        EXPECT_EQ(Digit(d, button), digit) << button;
    EXPECT_EQ(Material(d, "CodeLock/Lamp"), "Materials/LockLampGreen");
    EXPECT_TRUE(d.ActiveSelf("Coins"));
    EXPECT_TRUE(d.ActiveSelf("Player/Main Camera")) << "back on the player's own camera";
    EXPECT_FALSE(d.ActiveSelf("PuzzleCamera"));
    EXPECT_FALSE(d.Enabled("LockZone", "BoxCollider")) << "the zone is the lock's detector";
    for (const char* b : kButtons) {
        EXPECT_EQ(Material(d, b), "Materials/LockGrey") << b;
        EXPECT_FALSE(d.Enabled(b, "BoxCollider")) << b;
    }
    // The gate sinks into the floor over the next seconds, out of the way.
    EXPECT_LT(d.Y("VaultGate/Panel"), 1.66f + 0.1f);
    EXPECT_LT(later.Y("VaultGate/Panel"), -1.6f);
    EXPECT_TRUE(later.ActiveSelf("Player/Main Camera"));
}

TEST_F(Playthrough, ThroughTheOpenGateTheVaultsExitShowsTheWinPanelAndTheDigitsStayStored) {
    Dump d = At("level5-win");
    EXPECT_EQ(d.scene(), 5);
    EXPECT_TRUE(d.ActiveSelf("Winpanel"));
    EXPECT_FALSE(d.ActiveSelf("Gameoverpanel"));
    EXPECT_FLOAT_EQ(d.timeScale(), 0.0f);
    EXPECT_GT(d.At("Player")["position"][2].get<float>(), 18.0f) << "in the vault";
    EXPECT_EQ(d.ErrorsSince(At("level5-start")), std::vector<std::string>{});
    // Nothing later clears the lock's keys: they hold the last digits stored and the unlock.
    Json prefs = Prefs(dir_ + "/data");
    EXPECT_EQ(prefs.value("buttonlock1", 0), 6);
    EXPECT_EQ(prefs.value("buttonlock2", 0), 2);
    EXPECT_EQ(prefs.value("buttonlock3", 0), 8);
    EXPECT_EQ(prefs.value("unlockbtnlock", std::string()), "true");
}

// ---- scene 5 on its own ----------------------------------------------------------------------------

struct VaultOnItsOwnRun {
    static constexpr const char* kName = "level5";
    static constexpr const char* kScene = "Level5";
    static constexpr const char* kScript = "level5-caught.script";
    static constexpr const char* kPrefix = "l5c-";
    static void Prepare(const std::string&) {}
};
class VaultOnItsOwn : public playthrough::ScriptedRun<VaultOnItsOwnRun> {
protected:
};

TEST_F(VaultOnItsOwn, APlayerWhoWalksAtTheGuardIsCaughtByItsLunge) {
    Dump d = At("caught");
    EXPECT_EQ(d.scene(), 5);
    EXPECT_TRUE(d.ActiveSelf("Gameoverpanel"));
    EXPECT_FALSE(d.ActiveSelf("Winpanel"));
    EXPECT_FLOAT_EQ(d.timeScale(), 0.0f);
    EXPECT_TRUE(Guard(d)["playerInAttackRange"].get<bool>());
    // Caught mid-attack: its arms are up, its claws above its middle (they hang below it while walking).
    for (const char* arm : {"Guard/Rig/Arm L/Claw", "Guard/Rig/Arm R/Claw"})
        EXPECT_GT(d.Y(arm), d.Y("Guard") + 0.1f) << arm;
    EXPECT_LT(Distance(At2(d, "Guard"), At2(d, "Player")), 1.5f);
}

TEST_F(VaultOnItsOwn, ARestartFromGameOverRunsAgainWithTheLockClosed) {
    Dump d = At("restarted");
    EXPECT_FLOAT_EQ(d.timeScale(), 1.0f);
    EXPECT_FALSE(d.ActiveSelf("Gameoverpanel"));
    EXPECT_FALSE(Guard(d)["playerInSightRange"].get<bool>());
    for (const char* b : kButtons) EXPECT_EQ(Digit(d, b), "1") << b;
    EXPECT_EQ(Material(d, "CodeLock/Lamp"), "Materials/LockLampRed");
}

TEST_F(VaultOnItsOwn, EveryVisitStartsTheGuardsRoundsAlike) {
    // Frame 8 of the scene after the game-over restart and after the pause restart, with different draws and
    // frames before each: the same place and walk point (the scene restarts the shared random stream).
    Dump a = At("restarted"), b = At("paused-restart");
    EXPECT_EQ(a.At("Guard")["position"], b.At("Guard")["position"]);
    EXPECT_EQ(Guard(a)["walkPoint"], Guard(b)["walkPoint"]);
    EXPECT_EQ(a.Component("Guard", "RandomSeed")["fields"]["seed"], 5);
}

TEST_F(VaultOnItsOwn, SteppingOutOfTheLockZoneGivesThePlayerItsOwnViewBackAndSteppingInAgainShowsTheLock) {
    Dump entered = At("entered"), out = At("left-zone"), in = At("back-in-zone");
    EXPECT_TRUE(entered.ActiveSelf("PuzzleCamera"));
    EXPECT_FALSE(out.ActiveSelf("PuzzleCamera"));
    EXPECT_TRUE(out.ActiveSelf("Player/Main Camera"));
    EXPECT_TRUE(out.At("Player/Main Camera/HoldPoint").value("active", false)) << "back with its camera";
    EXPECT_LT(out.At("Player")["position"][2].get<float>(), entered.At("Player")["position"][2].get<float>() - 1)
        << "walked back with the player's own camera off";
    EXPECT_TRUE(in.ActiveSelf("PuzzleCamera"));
    EXPECT_FALSE(in.ActiveSelf("Player/Main Camera"));
    EXPECT_EQ(Digit(in, "LockButton1"), "6") << "the digit stays";
    EXPECT_FALSE(in.ActiveSelf("Gameoverpanel"));
}

TEST_F(VaultOnItsOwn, ARestartClearsTheStoredDigitsSoTheOtherTwoAloneDoNotOpenTheLock) {
    Dump entered = At("entered"), restarted = At("paused-restart"), after = At("after-restart");
    EXPECT_EQ(Digit(entered, "LockButton1"), "6");
    EXPECT_TRUE(entered.ActiveSelf("PuzzleCamera"));
    // Restarted from the pause panel: running, the labels back at their scene text.
    EXPECT_FLOAT_EQ(restarted.timeScale(), 1.0f);
    EXPECT_FALSE(restarted.ActiveSelf("PasuePanel"));
    for (const char* b : kButtons) EXPECT_EQ(Digit(restarted, b), "1") << b;
    // The second and third buttons at 2 and 8: had the first digit survived the restart, 6, 2, 8 would open it.
    EXPECT_EQ(Digit(after, "LockButton1"), "1");
    EXPECT_EQ(Digit(after, "LockButton2"), "2");
    EXPECT_EQ(Digit(after, "LockButton3"), "8");
    EXPECT_EQ(Material(after, "LockButton2"), "Materials/LockCyan");
    {
        SCOPED_TRACE("the keys entered before the restart are gone");
        ExpectStillLocked(after);
    }
    Json prefs = Prefs(dir_ + "/data");
    EXPECT_FALSE(prefs.contains("buttonlock1")) << prefs.dump();
    EXPECT_FALSE(prefs.contains("unlockbtnlock")) << prefs.dump();
    EXPECT_EQ(prefs.value("buttonlock2", 0), 2);
    EXPECT_EQ(prefs.value("buttonlock3", 0), 8);
    EXPECT_EQ(after.Errors(), std::vector<std::string>{});
}

}  // namespace
