// Localization: texts by word id in the chosen language, and the component that shows one.
//
// The string table is the resource file Localization/strings.json: {"PlayID": {"English": "Play",
// "German": "Spielen"}, ...}. The language is the one set with SetLanguage, else the preference
// "Language", else "English"; a word id without a text in that language falls back to English. An id
// the table does not have shows as the id itself, with one warning naming the table and the id; a
// table that cannot be read gets one error line and counts as empty.
//
// LocalizedText sets the Text on its own object to its word id's text when it starts (and again on
// Refresh, after a language change).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/mono_behaviour.h"

namespace platform {

class ClassBuilder;

class Localization {
  public:
    static std::string language();
    // "" goes back to the preference (or English).
    static void SetLanguage(std::string language);
    static std::string Get(std::string_view wordId);
    // Reads the table again at the next Get (tests, a changed resources folder).
    static void Reload();
    static constexpr const char* kTablePath = "Localization/strings.json";
};

class LocalizedText final : public MonoBehaviour {
  public:
    std::string key;  // the word id ("PlayID")

    void Start() override { Refresh(); }
    void Refresh();

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
