/*
 * Checks which addresses UrlOpener accepts and how it hands them to an external opener program.
 * Open records the request, validates the address and, only when launching is enabled, starts the
 * program. Most tests leave launching off and look at the return value, the call record and the
 * log. The others point the opener at a small script or at a path that does not exist.
 */
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/services.h"
#include "support/temp_data_folder.h"

namespace {

using platform::UrlOpener;

class UrlOpenerTest : public testsupport::TempDataFolder {
  protected:
    // Waits (bounded) until every started opener has been collected.
    static bool AllOpenersFinished() {
        // At most 500 passes of 10 ms, so the wait gives up after roughly five seconds. The count
        // is read again afterwards, which makes a timeout return false.
        for (int i = 0; i < 500 && UrlOpener::RunningOpeners() > 0; ++i) {
            platform::Services::DeliverPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return UrlOpener::RunningOpeners() == 0;
    }
};

TEST_F(UrlOpenerTest, OnlyWholeHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/store?id=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
        {" https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        platform::Log::ClearCapture();
        EXPECT_EQ(UrlOpener::Open(c.url), c.opened);
        // Refused addresses are recorded as well, with their text unchanged.
        EXPECT_EQ(platform::Services::Calls().back(), std::string("Url.Open ") + c.url);
        if (c.opened)
            EXPECT_EQ(platform::Log::Count(platform::LogLevel::Info, "UrlOpener: open "), 1u);
        else
            EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "UrlOpener: refused"), 1u);
    }
    // The prefix alone is 20 characters, so this address is 20 over the limit.
    EXPECT_FALSE(UrlOpener::Open("https://example.com/" + std::string(UrlOpener::kMaxUrlLength, 'a')));
}

TEST_F(UrlOpenerTest, StorePageComesFromTheSetting) {
    EXPECT_FALSE(UrlOpener::OpenStorePage());
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "no store address"), 1u);

    UrlOpener::SetStoreUrl("https://example.com/maker");
    EXPECT_TRUE(UrlOpener::OpenStorePage());
    // Application::OpenURL leaves the same kind of record as UrlOpener::Open, so both routes can
    // be counted alike.
    EXPECT_TRUE(platform::Application::OpenURL("https://example.com/other"));
    EXPECT_EQ(platform::Services::CallCount("Url.Open https://example.com/maker"), 1u);
    EXPECT_EQ(platform::Services::CallCount("Url.Open https://example.com/other"), 1u);
    EXPECT_EQ(UrlOpener::RunningOpeners(), 0u);  // launching is off unless turned on
}

TEST_F(UrlOpenerTest, OpenerGetsTheAddressAsOneArgumentWithNoShell) {
    // A stand-in opener that writes down its arguments.
    std::string opener = PathOf("opener");
    std::string out = PathOf("args");
    // The script writes its argument count, a bar and its first argument. The output path sits
    // inside single quotes, so it must not contain one.
    WriteText(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + "'\n");
    ::chmod(opener.c_str(), 0755);
    // The execute check fails where the folder is mounted without execute permission; the test is
    // then skipped, as the script could not run.
    if (::access(opener.c_str(), X_OK) != 0)
        GTEST_SKIP() << "the temporary folder does not allow running programs";
    UrlOpener::SetOpenerProgram(opener);
    UrlOpener::SetLaunchEnabled(true);

    // A shell would run the command after ';' and expand $HOME.
    const std::string url = "https://example.com/a;touch${IFS}" + dir + "/pwned?x=$HOME&y=`id`";
    ASSERT_TRUE(UrlOpener::Open(url));
    // The opener is a separate process, so its output can be read only after it has finished.
    ASSERT_TRUE(AllOpenersFinished());
    // A count of 1 and an unchanged address show that nothing was split or expanded on the way.
    EXPECT_EQ(ReadText(out), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
}

TEST_F(UrlOpenerTest, OpenerThatCannotStartIsAnError) {
    UrlOpener::SetOpenerProgram(PathOf("no-such-opener"));
    UrlOpener::SetLaunchEnabled(true);
    // A failed start is known before Open returns, and it leaves no running opener behind.
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error, "could not start"), 1u);
    EXPECT_EQ(UrlOpener::RunningOpeners(), 0u);
}

TEST_F(UrlOpenerTest, RefusedAddressStartsNothing) {
    // This program does not exist, so any attempt to launch it would log an error. The absence of
    // that error shows the address was refused first.
    UrlOpener::SetOpenerProgram(PathOf("no-such-opener"));
    UrlOpener::SetLaunchEnabled(true);
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error, "could not start"), 0u);
}

}  // namespace
