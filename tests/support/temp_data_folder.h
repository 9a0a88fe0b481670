// A fresh data folder for each test: a temporary directory set as the data-path override, with the
// preference store, the service stand-ins and the log capture reset around the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/prefs.h"

namespace testsupport {

class TempDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string base = (std::filesystem::temp_directory_path() / "storage-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(base.data()), nullptr);
        dir = base;
        platform::DataPaths::SetOverride(dir);
        platform::PlayerPrefs::Reload();
        platform::Services::Reset();
        platform::Log::ClearCapture();
    }

    void TearDown() override {
        platform::PlayerPrefs::Reload();
        platform::Services::Reset();
        platform::DataPaths::SetOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string PathOf(const std::string& name) const { return dir + "/" + name; }

    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Every entry of the folder, hidden ones included (temporary files start with a dot).
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    static std::size_t ErrorLinesContaining(const std::string& text) {
        return platform::Log::Count(platform::LogLevel::Error, text);
    }

    std::string dir;
};

}  // namespace testsupport
