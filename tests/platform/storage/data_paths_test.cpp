/*
 * Checks how DataPaths chooses and creates the data folder. An override wins; otherwise the base
 * is an absolute XDG_DATA_HOME or .local/share under HOME, followed by the company and product
 * names. The environment, the names and the override are all process-wide, so the tests change
 * them through helpers and fixture steps that put values back.
 */
#include "platform/storage/data_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_data_folder.h"

namespace {

using platform::DataPaths;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // A null value means unset. The name is kept as a pointer, so it must outlive the object, as a
    // literal does; value is needed only during construction.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty when the variable did not exist, so that the destructor can tell "unset" from "set to
    // an empty string".
    std::optional<std::string> old_;
};

class DataPathsTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // With the override cleared, the path is worked out from the environment and the names.
        // This comes after the base set-up so that it has the last word.
        DataPaths::SetOverride("");
        DataPaths::SetNames("Acme", "Hopper");
    }
    void TearDown() override {
        // The names are static and would otherwise leak into later tests.
        DataPaths::SetNames(DataPaths::kDefaultCompany, DataPaths::kDefaultProduct);
        TempDataFolder::TearDown();
    }
};

TEST_F(DataPathsTest, XdgDataHomeThenCompanyAndProductCreatedOnFirstUse) {
    // The trailing slash is deliberate: the result must not contain a double one.
    ScopedEnv xdg("XDG_DATA_HOME", (dir + "/xdg/").c_str());
    EXPECT_FALSE(std::filesystem::exists(dir + "/xdg"));
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/xdg/Acme/Hopper");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/xdg/Acme/Hopper"));
    EXPECT_EQ(DataPaths::FilePath("GameValues"), dir + "/xdg/Acme/Hopper/GameValues");
}

TEST_F(DataPathsTest, WithoutXdgDataHomeUsesLocalShareUnderHome) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", dir.c_str());
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/.local/share/Acme/Hopper");
}

TEST_F(DataPathsTest, RelativeXdgDataHomeIsIgnored) {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/place");
    ScopedEnv home("HOME", dir.c_str());
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/.local/share/Acme/Hopper");
}

TEST_F(DataPathsTest, NamesCannotLeaveTheBaseFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", dir.c_str());
    struct Case {
        const char* company;
        const char* product;
        std::string expected;
    };
    // An empty name, "." or ".." falls back to the default. Slashes and control characters such as
    // a tab become underscores, so "../etc" turns into the single folder ".._etc", while an
    // ordinary space stays.
    const Case cases[] = {
        {"..", "..", std::string(DataPaths::kDefaultCompany) + "/" + DataPaths::kDefaultProduct},
        {"../etc", "a/b", ".._etc/a_b"},
        {"", ".", std::string(DataPaths::kDefaultCompany) + "/" + DataPaths::kDefaultProduct},
        {"Tab\tCo", "Game 2", "Tab_Co/Game 2"},
    };
    for (const Case& c : cases) {
        DataPaths::SetNames(c.company, c.product);
        EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/" + c.expected) << c.company << " / " << c.product;
    }
}

TEST_F(DataPathsTest, OverrideIsAbsoluteWithoutTrailingSlashAndClears) {
    ScopedEnv xdg("XDG_DATA_HOME", (dir + "/xdg").c_str());
    DataPaths::SetOverride(dir + "/over/ride//");
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/over/ride");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/over/ride"));

    std::filesystem::path cwd = std::filesystem::current_path();
    // The working directory is changed only while the override is set, then restored before the
    // path is read.
    std::filesystem::current_path(dir);
    DataPaths::SetOverride("rel");
    std::filesystem::current_path(cwd);
    // Taken from the folder current when it was set, not when it is used.
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/rel");

    DataPaths::SetOverride("");
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/xdg/Acme/Hopper");
}

TEST_F(DataPathsTest, FolderThatCannotBeCreatedIsReportedOnce) {
    // A regular file stands where a parent folder is needed, so creation must fail.
    WriteText(dir + "/file", "x");
    DataPaths::SetOverride(dir + "/file/data");
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/file/data");
    // The path is returned despite the failure, and asking again adds no second error line.
    EXPECT_EQ(DataPaths::PersistentDataPath(), dir + "/file/data");
    EXPECT_EQ(ErrorLinesContaining("could not create the data folder " + dir + "/file/data"), 1u);
}

}  // namespace
