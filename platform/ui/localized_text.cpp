/*
 * Turns word ids into texts from a JSON table and puts them on labels. A lookup goes through
 * Loaded, which reads the table on first use and keeps it until its path changes or Reload empties
 * it. The table and the chosen language are function-local statics shared by all callers.
 * SetLanguage only stores the choice, so a label keeps its old text until its Refresh runs.
 */
#include "platform/ui/localized_text.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/data/scene_file.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

struct Table {
    std::string file;  // the file it was read from; a different one means read again
    bool loaded = false;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> texts;  // id → language → text
    std::set<std::string, std::less<>> warned;                                     // ids already reported
};

Table& TheTable() {
    static Table t;
    return t;
}

std::string& ChosenLanguage() {
    static std::string language;
    return language;
}

Table& Loaded() {
    Table& t = TheTable();
    std::string file = Resources::Root() + "/" + Localization::kTablePath;
    // The cache goes by path: when Resources::Root changes, the next lookup reads the new file and
    // starts with an empty set of reported ids.
    if (t.loaded && t.file == file) return t;
    t = Table{};
    t.file = file;
    // Set before reading, so a missing or bad file is logged once and then serves as an empty
    // table instead of being opened again at each lookup.
    t.loaded = true;
    if (!std::filesystem::exists(file)) {
        Debug::LogError(file + ": the string table is missing; texts show their word ids.");
        return t;
    }
    try {
        JsonRead read = ReadJsonFile(file);
        if (!read.ok()) throw SceneFileError(read.error->Text());
        const Json& j = read.value;
        if (!j.is_object()) throw SceneFileError(file + ": expected an object of word ids");
        for (auto& [id, byLanguage] : j.items()) {
            if (!byLanguage.is_object())
                throw SceneFileError(file + ": \"" + id + "\": expected an object of language → text");
            for (auto& [lang, text] : byLanguage.items()) {
                if (!text.is_string())
                    throw SceneFileError(file + ": \"" + id + "\"." + lang + ": expected a text");
                t.texts[id][lang] = text.get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        // One bad entry discards those already read, so a table is used whole or not at all.
        t.texts.clear();
        Debug::LogError(e.what());
    }
    return t;
}

}  // namespace

std::string Localization::language() {
    if (!ChosenLanguage().empty()) return ChosenLanguage();
    std::string fromSettings = PlayerPrefs::GetString("Language");
    return fromSettings.empty() ? "English" : fromSettings;
}

void Localization::SetLanguage(std::string language) {
    ChosenLanguage() = std::move(language);
}

void Localization::Reload() {
    TheTable() = Table{};
}

std::string Localization::Get(std::string_view wordId) {
    Table& t = Loaded();
    auto it = t.texts.find(wordId);
    if (it != t.texts.end()) {
        std::string lang = language();
        // With German chosen, {"PlayID": {"English": "Play"}} misses here and yields "Play" from
        // the next line.
        if (auto l = it->second.find(lang); l != it->second.end()) return l->second;
        if (auto e = it->second.find("English"); e != it->second.end()) return e->second;
    }
    // Also reached by a known id that has neither the chosen language nor English. The insert
    // succeeds just for a new id, hence one warning per id.
    if (t.warned.insert(std::string(wordId)).second)
        Debug::LogWarning(t.file + ": no text for the word id \"" + std::string(wordId) + "\".");
    return std::string(wordId);
}

void LocalizedText::Refresh() {
    GetComponent<Text>()->SetText(Localization::Get(key));
}

void LocalizedText::Describe(ClassBuilder& c) {
    c.Field("key", &LocalizedText::key);
    c.Method("Refresh", &LocalizedText::Refresh);
}

}  // namespace platform
