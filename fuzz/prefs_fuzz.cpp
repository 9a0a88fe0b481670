// The preference store: any bytes in "prefs.json" load (or are kept aside as they were and the store
// starts empty), every entry read survives a change and a reload, and a value set reads back.
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Engine();
    fuzzing::ClearData();
    platform::Log::ClearCapture();
    std::string_view bytes = fuzzing::Text(data, size);
    const std::string path = platform::DataPaths::FilePath(platform::PlayerPrefs::kFileName);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    platform::PlayerPrefs::Reload();
    // Reading the keys a document names, with every type.
    platform::JsonRead doc = platform::ParseJson(bytes, {}, platform::kMaxSavedJsonDepth);
    std::vector<std::string> keys;
    if (doc.ok() && doc.value.is_object())
        for (const auto& [key, value] : doc.value.items()) keys.push_back(key);
    for (const std::string& key : keys) {
        if (!platform::PlayerPrefs::HasKey(key)) fuzzing::Broken("an entry of the file was not loaded: " + key);
        platform::PlayerPrefs::GetInt(key);
        platform::PlayerPrefs::GetFloat(key);
        platform::PlayerPrefs::GetString(key);
    }
    if (!platform::Log::Lines().empty()) {
        platform::FileRead aside = platform::AtomicFile::Read(path + ".corrupt", std::size_t{8} << 20);
        if (aside.status != platform::FileReadStatus::Ok || aside.content != bytes)
            fuzzing::Broken("an unreadable preference file was not kept aside as it was");
    }

    platform::PlayerPrefs::SetInt("fuzz.written", 7);
    platform::PlayerPrefs::Reload();
    if (platform::PlayerPrefs::GetInt("fuzz.written") != 7) fuzzing::Broken("a value set did not read back");
    for (const std::string& key : keys)
        if (key != "fuzz.written" && !platform::PlayerPrefs::HasKey(key))
            fuzzing::Broken("an entry was lost by a write: " + key);
    platform::PlayerPrefs::Reload();
    return 0;
}
