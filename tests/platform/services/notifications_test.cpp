/*
 * Checks the JSON file that Notifications keeps in a temporary data folder: what one entry holds,
 * how entries accumulate, which are dropped and what happens to a file that cannot be parsed.
 * Tests send through the static interface and then parse the file from disk, so they judge what
 * was written, not what is held in memory. Two of them plant a file first, to decide what the next
 * send finds there.
 */
#include "platform/services/notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "support/temp_data_folder.h"

namespace {

using namespace std::chrono_literals;
using platform::Notifications;

class NotificationsTest : public testsupport::TempDataFolder {
  protected:
    std::string File() const { return PathOf(Notifications::kFileName); }
    // Both parse and at throw, on malformed JSON and on a missing key, so a bad file fails the
    // test instead of looking like an empty list.
    nlohmann::json List() const { return nlohmann::json::parse(ReadText(File())).at("notifications"); }
    static void SendReminder() {
        Notifications::SendNotification("Hoplet", "It is time to beat your high score", 24h, "", "",
                                        "Opened from notification");
    }
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

TEST_F(NotificationsTest, ScheduledReminderIsWrittenWithEveryArgument) {
    Notifications::Initialize();
    // The send reads the clock somewhere between the two samples. With before 1000 and after 1001,
    // dueAtUnix may be 87400 or 87401.
    std::int64_t before = Now();
    SendReminder();
    std::int64_t after = Now();

    nlohmann::json list = List();
    ASSERT_EQ(list.size(), 1u);
    const nlohmann::json& n = list[0];
    EXPECT_EQ(n["title"], "Hoplet");
    EXPECT_EQ(n["text"], "It is time to beat your high score");
    EXPECT_EQ(n["delaySeconds"], 86400);
    EXPECT_EQ(n["smallIcon"], "");
    EXPECT_EQ(n["largeIcon"], "");
    EXPECT_EQ(n["data"], "Opened from notification");
    EXPECT_GE(n["dueAtUnix"].get<std::int64_t>(), before + 86400);
    EXPECT_LE(n["dueAtUnix"].get<std::int64_t>(), after + 86400);
    // Only the length is compared, 20 characters, because the moment itself varies from run to
    // run.
    EXPECT_EQ(n["dueAt"].get<std::string>().size(), std::string("2025-01-01T00:00:00Z").size());

    EXPECT_EQ(platform::Services::Calls(),
              (std::vector<std::string>{"Notifications.Initialize", "Notifications.SendNotification"}));
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Info, "Notifications: schedule \"Hoplet\" in 86400 s"),
              1u);
    EXPECT_EQ(Entries(), std::set<std::string>{Notifications::kFileName});
}

TEST_F(NotificationsTest, EachFocusLossAppendsOneNeverCancelled) {
    // Two identical reminders must stay two entries; nothing is merged by title.
    SendReminder();
    SendReminder();
    Notifications::SendNotification("Other", "text", 10s, "small", "large", "d");
    nlohmann::json list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["title"], "Hoplet");
    EXPECT_EQ(list[1]["title"], "Hoplet");
    EXPECT_EQ(list[2]["smallIcon"], "small");
    EXPECT_EQ(list[2]["largeIcon"], "large");
}

TEST_F(NotificationsTest, EntriesAlreadyDueAreDroppedAndTheListIsBounded) {
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"title", "shown yesterday"}, {"dueAtUnix", Now() - 3600}});
    list.push_back({{"title", "hand-written, no date"}});
    // Adds kMaxKept - 2 entries, so with the two above the list is exactly full. Writing i + 2
    // avoids an unsigned subtraction.
    for (std::size_t i = 0; i + 2 < Notifications::kMaxKept; ++i)
        list.push_back({{"title", "pending " + std::to_string(i)}, {"dueAtUnix", Now() + 3600}});
    WriteText(File(), nlohmann::json({{"notifications", list}}).dump());

    // One entry is past due and leaves, one is added, so the size stays at the limit and the
    // undated entry moves to the front.
    SendReminder();
    nlohmann::json kept = List();
    ASSERT_EQ(kept.size(), Notifications::kMaxKept);
    EXPECT_EQ(kept[0]["title"], "hand-written, no date");
    // Nothing is due this time, so the front entry has to go.
    SendReminder();
    kept = List();
    ASSERT_EQ(kept.size(), Notifications::kMaxKept);
    EXPECT_EQ(kept[0]["title"], "pending 0");  // the oldest went to make room
    EXPECT_EQ(kept.back()["title"], "Hoplet");
}

TEST_F(NotificationsTest, DamagedFileIsKeptAsideAndANewListStarted) {
    WriteText(File(), "{\"notifications\": [");
    SendReminder();
    EXPECT_EQ(ReadText(File() + ".corrupt"), "{\"notifications\": [");
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error, File()), 1u);
}

}  // namespace
