/*
 * Checks that a screen copies stored preference strings into its text labels once, when it starts.
 * The fixture gives each label the text "stale" before the screen wakes, so an empty label after
 * one step proves that the screen wrote to it. Both tests clear PlayerPrefs and set their keys
 * before building the screen, because a later change does not reach the labels.
 */
#include <gtest/gtest.h>

#include "adventure/utilities/exemple_script.h"
#include "platform/storage/prefs.h"
#include "support/probe.h"

using namespace platform;

namespace {

class AdIdScreen : public testsupport::EngineTest {
protected:
    exempleScript* MakeScreen() {
        GameObject* go = Make("Screen");
        // Kept inactive until the label references are set, so the script cannot start with empty
        // ones.
        go->SetActive(false);
        auto* s = Add<exempleScript>(go);
        Ref<Text>* labels[] = {&s->admobinter, &s->admobanner, &s->admobreward, &s->FcbInter, &s->Fcbbanner,
                               &s->Fcbreward, &s->engineAdsAppIdtxt, &s->engineAdsIntertxt, &s->engineAdsBannertxt,
                               &s->engineAdsrewardtxt, &s->IronId, &s->ironBanner, &s->IronInter, &s->IronReward,
                               &s->version};
        for (Ref<Text>* l : labels) {
            GameObject* label = Make("Label");
            *l = label->AddComponent<Text>();
            (*l)->SetText("stale");
        }
        go->SetActive(true);
        return s;
    }
};

TEST_F(AdIdScreen, AbsentKeysGiveEmptyLabels) {
    PlayerPrefs::DeleteAll();
    exempleScript* s = MakeScreen();
    runner->Step(1);
    EXPECT_EQ(s->admobinter->text(), "");
    EXPECT_EQ(s->version->text(), "");
    EXPECT_EQ(s->IronId->text(), "");
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(AdIdScreen, ValuesShownExactlyAndKeysAreCaseSensitive) {
    PlayerPrefs::DeleteAll();
    // Differs from "ironId" only in its first letter, so a lookup that ignored case would show
    // "capital".
    PlayerPrefs::SetString("IronId", "capital");
    PlayerPrefs::SetString("admobinter", "  ca-app-pub/123  ");
    PlayerPrefs::SetString("engineAdsReward", "<b>reward</b>");
    PlayerPrefs::SetString("version", "1.0.7");
    exempleScript* s = MakeScreen();
    runner->Step(1);
    EXPECT_EQ(s->IronId->text(), "") << "only \"ironId\" fills label 11";
    EXPECT_EQ(s->admobinter->text(), "  ca-app-pub/123  ");
    EXPECT_EQ(s->engineAdsrewardtxt->text(), "<b>reward</b>");
    EXPECT_EQ(s->version->text(), "1.0.7");
    PlayerPrefs::SetString("version", "2.0");
    runner->Step(1);
    EXPECT_EQ(s->version->text(), "1.0.7") << "filled once, at start";
}

}  // namespace
