// Offscreen runs keep a flat memory: nothing on SDL's offscreen surface waits for a display, so
// unless each frame waits for the one before it, a software GL driver queues frame after frame and
// the process grows by megabytes a frame. The bound is on growth, not on time: the peak resident
// memory of a 1,200-frame run of Level2 stays within 1.2 times the peak of a 60-frame run.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the game with `args` (output thrown away) and answers its peak resident memory in KB, or -1
// when it could not be run or did not end well.
long PeakKilobytes(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = GAMES_EXECUTABLE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

TEST(OffscreenMemory, StaysFlatOverAThousandFrames) {
    const std::string data = ::testing::TempDir() + "offscreen-memory-" + std::to_string(::getpid());
    std::filesystem::create_directories(data);
    auto run = [&](int frames) {
        return PeakKilobytes({"--offscreen", "--size", "540x960", "--scene", "Level2", "--frames",
                              std::to_string(frames), "--data-dir", data});
    };
    const long early = run(60);
    ASSERT_GT(early, 0) << "the 60-frame offscreen run failed";
    const long late = run(1200);
    ASSERT_GT(late, 0) << "the 1,200-frame offscreen run failed";
    EXPECT_LE(static_cast<double>(late), 1.2 * static_cast<double>(early))
        << "peak after 60 frames " << early / 1024 << " MB, after 1,200 frames " << late / 1024 << " MB";
    std::filesystem::remove_all(data);
}

}  // namespace
