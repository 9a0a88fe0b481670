// Scene 6, the lab annex, in the playthrough's dumps: the entry sign lit by its zone, the pit that sends a
// fallen player back and the pad that carries them over, the press whose slams shake its frame, the gate
// that the player goes under only while it is up, and the zero-gravity room with its hatch; then the
// title's advertising-id screen in a run of its own over stored ids.
#include "adventure/playthrough/playthrough_run.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

using namespace playthrough;

// The annex's layout (tools/scenegen/level6.py).
constexpr float kPitFarEdge = 13.0f;   // z
constexpr float kReturnZ = 5.5f;       // where the pit sends a fallen player
constexpr float kFarZ = 15.5f;         // where the pad carries the player
constexpr float kGateZ = 25.0f;        // the gate's middle; it is 0.3 thick and 3 tall
constexpr float kGateBottomY = 1.5f;   // its middle, down
constexpr float kGateTravel = 3.0f;
constexpr float kHatchFloorY = 6.0f;   // the hatch corridor's floor
constexpr float kNorthWallZ = 37.0f;   // the zero-gravity room's far wall (inner face)
constexpr float kPlayerHalfHeight = 0.9f;
constexpr float kPlayerRadius = 0.35f;
constexpr float kStandY = 0.95f;
constexpr float kContactMargin = 0.05f;  // how far bodies in contact may overlap

float Z(const Dump& d, const std::string& o) {
    const Json& at = d.At(o);
    return at.contains("position") ? at["position"][2].get<float>() : 0;
}

float Distance(const Json& a, const Json& b) {
    float s = 0;
    for (int i = 0; i < 3; ++i) s += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
    return std::sqrt(s);
}

bool Floating(const Dump& d) {
    const Json& f = d.Component("Player", "CharacterActor")["fields"];
    EXPECT_TRUE(f.contains("alwaysNotGrounded")) << "frame " << d.frame();
    return f.value("alwaysNotGrounded", false) && !f.value("constraintRotation", true);
}

TEST_F(Playthrough, TheAnnexOpensRunningWithTheSignDarkAndThePlayerWalkingWithAFloatingStateAtHand) {
    Dump start = At("level6-start");
    EXPECT_EQ(start.scene(), 6);
    EXPECT_FLOAT_EQ(start.timeScale(), 1.0f);
    EXPECT_FALSE(start.ActiveSelf("Info Sign"));
    EXPECT_TRUE(start.ActiveSelf("Info Zone"));
    EXPECT_FALSE(Floating(start));
    EXPECT_TRUE(start.Enabled("Player", "ZeroGravity")) << "the player template carries the floating state";
}

TEST_F(Playthrough, WalkingIntoTheEntryZoneLightsTheSignAndTheZoneSwitchesItselfOff) {
    Dump info = At("level6-info");
    EXPECT_TRUE(info.ActiveSelf("Info Sign"));
    EXPECT_FALSE(info.ActiveSelf("Info Zone"));
    EXPECT_TRUE(info.ActiveSelf("Info Sign/Text"));
    EXPECT_LT(Z(info, "Player"), 3.0f) << "lit as the player walked in, not later";
}

TEST_F(Playthrough, ThePitSendsAFallenPlayerBackAndThePadCarriesThemOver) {
    Dump back = At("level6-returned"), over = At("level6-teleport");
    // Walked on into the pit: its bottom put the player back on the near side, standing.
    EXPECT_NEAR(Z(back, "Player"), kReturnZ, 0.4f);
    EXPECT_NEAR(back.Y("Player"), kStandY, 0.1f);
    EXPECT_TRUE(back.ActiveSelf("Info Sign")) << "the sign stays lit";
    // Stepped onto the pad: carried over the pit, where no walk or jump gets.
    EXPECT_GT(Z(over, "Player"), kPitFarEdge);
    EXPECT_NEAR(Z(over, "Player"), kFarZ, 0.3f);
    EXPECT_NEAR(over.Y("Player"), kStandY, 0.1f);
}

TEST_F(Playthrough, EachSlamOfThePressShakesItsFrameWhichThenRestsWhereItStood) {
    Dump start = At("level6-start"), shaking = At("level6-shake"), after = At("level6-shaken");
    const Json& rest = start.At("Press/Frame")["position"];
    ASSERT_TRUE(rest.is_array());
    float off = Distance(shaking.At("Press/Frame")["position"], rest);
    EXPECT_GT(off, 1e-3f) << "displaced while it shakes";
    EXPECT_LE(off, 0.12f + 1e-3f) << "never further than the curve's strength";
    EXPECT_LT(Distance(after.At("Press/Frame")["position"], rest), 1e-4f) << "back at its place";
}

TEST_F(Playthrough, TheGateRisesAndFallsAndThePlayerGoesUnderItOnlyWhileItIsUp) {
    float low = 1e9f, high = -1e9f;
    int under = 0;
    std::vector<Dump> dumps;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level6-wall-%02d", i);
        dumps.emplace_back(dir_ + "/pt-" + name + ".json");
        const Dump& d = dumps.back();
        ASSERT_TRUE(d.ok()) << name;
        float gate = d.Y("Gate"), pz = Z(d, "Player"), py = d.Y("Player");
        low = std::min(low, gate);
        high = std::max(high, gate);
        EXPECT_GE(gate, kGateBottomY - 1e-3f) << name;
        EXPECT_LE(gate, kGateBottomY + kGateTravel + 0.1f) << name << ": at most a frame's travel past its top";
        // Where the player's capsule reaches into the gate's thickness, its top there (the rounded top,
        // at that distance from its axis) stays below the gate's lower edge, give or take the contact margin.
        float reach = std::fabs(pz - kGateZ) - 0.15f;
        if (reach < kPlayerRadius) {
            ++under;
            float top = py + kPlayerHalfHeight - kPlayerRadius +
                        std::sqrt(kPlayerRadius * kPlayerRadius - std::max(reach, 0.0f) * std::max(reach, 0.0f));
            EXPECT_GT(gate - kGateTravel / 2, top - kContactMargin) << name << ": the player under a lowered gate";
        }
        // While the gate's lower edge is below the player's shoulders, a player before it is held there.
        if (gate - kGateTravel / 2 < py + kPlayerHalfHeight - kPlayerRadius && pz < kGateZ) {
            EXPECT_LT(pz, kGateZ - 0.15f - kPlayerRadius + kContactMargin) << name;
        }
    }
    // The gate moves (its holds at the top are random, so the annex's earlier dumps count too).
    for (const char* name : {"level6-start", "level6-info", "level6-returned", "level6-teleport", "level6-shake",
                             "level6-shaken", "level6-floor", "level6-float-a", "level6-float-b"}) {
        float gate = At(name).Y("Gate");
        low = std::min(low, gate);
        high = std::max(high, gate);
    }
    EXPECT_GT(high - low, 1.5f) << "the gate moved";
    EXPECT_GT(under, 0) << "a dump shows the player passing under the gate";
    EXPECT_LT(Z(dumps.front(), "Player"), kGateZ);
    EXPECT_GT(Z(dumps.back(), "Player"), kGateZ + 0.5f);
}

TEST_F(Playthrough, TheZeroGravityRoomFloatsThePlayerUpToTheHatchAndNormalMovementReturnsBeyondIt) {
    Dump floor = At("level6-floor"), a = At("level6-float-a"), b = At("level6-float-b");
    Dump normal = At("level6-normal"), win = At("level6-win");
    // Past the gate the zone switched the player to floating: carried to the far wall, below the hatch.
    EXPECT_TRUE(Floating(floor));
    EXPECT_GT(Z(floor, "Player"), kNorthWallZ - 1.0f);
    EXPECT_LT(floor.Y("Player"), kHatchFloorY) << "below the hatch";
    // Holding Space pushes the player up the wall, faster as the push builds.
    EXPECT_TRUE(Floating(a));
    EXPECT_TRUE(Floating(b));
    EXPECT_GT(a.Y("Player"), floor.Y("Player") + 0.3f);
    EXPECT_GT(b.Y("Player"), a.Y("Player") + 0.8f);
    // Through the hatch, out of the zone: walking again, with gravity, and landed on the hatch's floor.
    EXPECT_FALSE(Floating(normal));
    EXPECT_GT(Z(normal, "Player"), kNorthWallZ + 0.3f);
    EXPECT_GT(normal.Y("Player"), kHatchFloorY + kPlayerHalfHeight - 0.05f);
    EXPECT_FALSE(Floating(win));
    EXPECT_NEAR(win.Y("Player"), kHatchFloorY + kStandY, 0.1f) << "standing on the hatch's floor";
}

TEST_F(Playthrough, TheAnnexEndsAtItsWinPanelWithNoErrorOnTheWay) {
    Dump start = At("level6-start"), win = At("level6-win");
    EXPECT_EQ(win.scene(), 6);
    EXPECT_TRUE(win.ActiveSelf("Winpanel"));
    EXPECT_FLOAT_EQ(win.timeScale(), 0.0f);
    EXPECT_EQ(win.Errors(), start.Errors()) << "no warning or error logged in the annex";
}

// ---- the title's advertising-id screen ---------------------------------------------------------------

// The title alone (`--scene Title`) with the adids script, over a data folder whose preferences hold some
// of the fifteen ids (and one under a key of the wrong case).
// The title on its own, with five of the fifteen ids stored (and one under "IronId", which must not show).
struct AdIdsScreenRun {
    static constexpr const char* kName = "adids";
    static constexpr const char* kScene = "Title";
    static constexpr const char* kScript = "adids.script";
    static constexpr const char* kPrefix = "pt-adids-";
    static void Prepare(const std::string& data) {
        std::ofstream(data + "/prefs.json") << R"({"admobinter": "ca-app-pub-3940256099942544/1033173712",
            "Fcbbanner": "IMG_16_9_APP_INSTALL#1234", "engineAdsAppId": "4411223", "ironId": "1a2b3c4d5",
            "IronId": "not-this-one", "version": "v1.4.2"})";
    }
};
class AdIdsScreen : public playthrough::ScriptedRun<AdIdsScreenRun> {
protected:
    // The value label of the row (1 to 15).
    static std::string Value(const Dump& d, int row) {
        const std::string path = "TitleCanvas/AdIdsPanel/Box/Row " + std::to_string(row) + "/Value";
        if (!d.Find(path)) ADD_FAILURE() << "no " << path;
        return d.Component(path, "Text")["fields"].value("text", std::string("?"));
    }
};

TEST_F(AdIdsScreen, TheTitleShowsItsButtonsAndTheCornerButtonWithTheScreenClosed) {
    Dump title = At("title");
    EXPECT_EQ(title.scene(), 1);
    for (const char* b : {"PlayButton", "RateButton", "MoreButton", "AdIdsButton"}) EXPECT_TRUE(title.ActiveSelf(b)) << b;
    EXPECT_FALSE(title.ActiveSelf("AdIdsPanel"));
}

TEST_F(AdIdsScreen, TheCornerButtonOpensTheScreenWithTheStoredValuesAndEmptyRowsForTheRest) {
    Dump open = At("open");
    EXPECT_TRUE(open.ActiveSelf("AdIdsPanel"));
    const std::map<int, std::string> stored = {{1, "ca-app-pub-3940256099942544/1033173712"},
                                               {5, "IMG_16_9_APP_INSTALL#1234"},
                                               {7, "4411223"},
                                               {11, "1a2b3c4d5"},
                                               {15, "v1.4.2"}};
    for (int row = 1; row <= 15; ++row) {
        auto it = stored.find(row);
        EXPECT_EQ(Value(open, row), it == stored.end() ? "" : it->second) << "row " << row;
    }
    // A caption beside each value.
    EXPECT_EQ(open.Component("TitleCanvas/AdIdsPanel/Box/Row 11/Caption", "Text")["fields"].value("text", ""),
              "ironSource app");
    EXPECT_TRUE(open.Errors().empty());
}

TEST_F(AdIdsScreen, BackClosesTheScreenAndTheCornerButtonOpensItAgainOverTheTitle) {
    Dump closed = At("closed"), again = At("again");
    EXPECT_FALSE(closed.ActiveSelf("AdIdsPanel"));
    for (const char* b : {"PlayButton", "RateButton", "MoreButton"}) EXPECT_TRUE(closed.ActiveSelf(b)) << b;
    EXPECT_EQ(closed.scene(), 1) << "still the title: no button of the title was pressed through the screen";
    EXPECT_TRUE(again.ActiveSelf("AdIdsPanel"));
    EXPECT_EQ(Value(again, 15), "v1.4.2");
    EXPECT_EQ(again.LogCount("Advertising: show interstitial"), 0);
}

TEST_F(AdIdsScreen, TheBackKeyClosesTheScreenAndStaysOnTheTitle) {
    Dump escaped = At("escaped");
    EXPECT_FALSE(escaped.ActiveSelf("AdIdsPanel"));
    EXPECT_EQ(escaped.scene(), 1);
    EXPECT_TRUE(escaped.ActiveSelf("AdIdsButton"));
    EXPECT_TRUE(escaped.Errors().empty());
}

}  // namespace
