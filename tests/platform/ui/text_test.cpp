/*
 * Checks how word ids become texts: the lookup in the project's table, the choice of language, and
 * the label component that writes the result into its Text. Labels are filled when they start, so
 * a test creates them, steps a frame and then reads the text; a later language change shows only
 * after Refresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/resources.h"
#include "platform/storage/prefs.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// The chosen language and the loaded table are static and outlive a test's runner, so both are
// reset before and after each test.
class UiLocalization : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Localization::SetLanguage("");
        Localization::Reload();
    }
    void TearDown() override {
        Localization::SetLanguage("");
        Localization::Reload();
        UiTest::TearDown();
    }
    Text* Label(const std::string& key) {
        GameObject* go = MakeRect(key, MakeCanvas("Canvas"), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Text* t = Add<Text>(go);
        // The key is set after the component has been added, so its Awake cannot see it yet; the
        // text has to be looked up at Start, in the next frame.
        Add<LocalizedText>(go)->key = key;
        return t;
    }
};

TEST_F(UiLocalization, TheProjectTableHasEveryCaptionInTwoLanguages) {
    // A failed lookup returns the id itself, so differing from the id proves that an entry exists.
    // German differing from English rules out a silent fallback to the English text.
    for (const char* id : {"PlayID", "ScoreID", "HighscoreID", "TapID", "CloseID"}) {
        Localization::SetLanguage("English");
        std::string english = Localization::Get(id);
        Localization::SetLanguage("German");
        std::string german = Localization::Get(id);
        EXPECT_NE(english, id) << id;
        EXPECT_NE(german, id) << id;
        EXPECT_NE(german, english) << id;
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0u);
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(UiLocalization, TheLabelShowsItsWordIdsTextFromItsStartInTheChosenLanguage) {
    Text* play = Label("PlayID");
    EXPECT_EQ(play->text(), "") << "set at start, not at creation";
    Frame();
    EXPECT_EQ(play->text(), "Play") << "English by default";

    PlayerPrefs::SetString("Language", "German");
    Text* close = Label("CloseID");
    Frame();
    EXPECT_EQ(close->text(), "Schließen") << "the language setting";
    // The label already on screen keeps "Play" when the setting changes, and only Refresh looks
    // its id up again.
    play->GetComponent<LocalizedText>()->Refresh();
    EXPECT_EQ(play->text(), "Spielen");

    Localization::SetLanguage("English");
    play->GetComponent<LocalizedText>()->Refresh();
    EXPECT_EQ(play->text(), "Play") << "a language chosen in code overrides the setting";
    PlayerPrefs::DeleteKey("Language");
}

TEST_F(UiLocalization, AnUnknownIdOrLanguageFallsBackWithOneWarning) {
    Localization::SetLanguage("Klingon");
    Text* play = Label("PlayID");
    Text* odd = Label("NoSuchID");
    // A second label with the same unknown id, to show that the warning comes once per id and not
    // once per label.
    Text* odd2 = Label("NoSuchID");
    Frame();
    EXPECT_EQ(play->text(), "Play") << "English when the language has no text";
    EXPECT_EQ(odd->text(), "NoSuchID");
    EXPECT_EQ(odd2->text(), "NoSuchID");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "no text for the word id \"NoSuchID\""), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "strings.json"), 1u) << "the warning names the table";
}

TEST_F(UiLocalization, ADamagedTableIsOneErrorAndTextsShowTheirIds) {
    std::string root = dataDir_ + "/resources";
    std::filesystem::create_directories(root + "/Localization");
    // The number 5 stands where a text belongs. The temporary stream closes at the end of this
    // statement, so the file is complete before the table is read.
    std::ofstream(root + "/Localization/strings.json") << R"({"PlayID": {"English": 5}})";
    Resources::SetRoot(root);
    Text* play = Label("PlayID");
    Frame();
    EXPECT_EQ(play->text(), "PlayID");
    EXPECT_EQ(Errors("strings.json"), 1u);
    EXPECT_EQ(Errors("expected a text"), 1u);
}

TEST_F(UiLocalization, WithoutItsTextTheComponentStopsWithAnErrorAndNothingElseBreaks) {
    GameObject* go = Make("Bare");
    Add<LocalizedText>(go)->key = "PlayID";
    // Shares the object with the failing component, so its start shows that the error stops that
    // component alone. With two frames stepped, the single error also shows that it is not
    // repeated.
    auto* probe = Add<testsupport::Probe>(go, "p");
    Frame(2);
    EXPECT_EQ(Errors("There is no 'Text'"), 1u);
    EXPECT_TRUE(probe->started());
}

}  // namespace
}  // namespace uitest
