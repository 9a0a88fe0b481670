/*
 * Checks a web address, records it and, when launching is on, hands it to a separate opener
 * process. Open is the one route to Launch, also for the store page, so an address passes
 * IsOpenableUrl first. Launch stores the pid of a started process in the shared state, and
 * ReapFinished takes it out once that process has ended.
 */
#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/service_reset.h"
#include "platform/services/services.h"

extern char** environ;

namespace platform {
namespace {

struct UrlState {
    std::string storeUrl;
    bool launch = false;
    std::string program = "xdg-open";
    std::vector<pid_t> running;
};

UrlState& State() {
    static UrlState state;
    return state;
}

// The prefix must be given in lower case, since only the text's letters are folded; A to Z are
// mapped by hand, so the locale plays no part.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: bytes that could disturb a terminal shown as \xNN.
std::string Printable(std::string_view url) {
    std::string out;
    // The cut counts input bytes before escaping: a 250-byte address shows its first 200 and then
    // "...", and a byte 0x1b comes out as the four characters \x1b.
    std::size_t limit = std::min<std::size_t>(url.size(), 200);
    for (std::size_t i = 0; i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (url.size() > limit) out += "...";
    return out;
}

bool Launch(const std::string& url) {
    UrlState& s = State();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The opener reads nothing from us; its own group keeps a Ctrl-C in our terminal from killing the
    // browser it starts; signals we block or ignore are not passed on to it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 makes the child the leader of a new group numbered by its own pid; like the signal
    // settings, it takes effect only through the flags set next.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string program = s.program;
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno; zero means that the process was
    // started, not that a page opened.
    int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        Debug::LogError("UrlOpener: could not start " + program + ": " + std::strerror(err));
        return false;
    }
    s.running.push_back(pid);
    return true;
}

}  // namespace

void UrlOpener::SetStoreUrl(std::string_view url) {
    State().storeUrl = std::string(url);
}
const std::string& UrlOpener::StoreUrl() {
    return State().storeUrl;
}

bool UrlOpener::OpenStorePage() {
    // Only the empty case is recorded under this name; otherwise Open records the address itself.
    if (State().storeUrl.empty()) {
        Services::Record("Url.OpenStorePage");
        Debug::LogWarning("UrlOpener: no store address is set");
        return false;
    }
    return Open(State().storeUrl);
}

bool UrlOpener::IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow the scheme.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    // Bytes from 0x80 up pass, which the unsigned value ensures: as negative chars they would
    // count as below 0x20.
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    std::string address(url);
    // Recorded before the check, so refused addresses appear in the calls too.
    Services::Record("Url.Open " + address);
    ReapFinished();
    if (!IsOpenableUrl(address)) {
        Debug::LogWarning("UrlOpener: refused \"" + Printable(address) +
                          "\": only whole http and https addresses are opened");
        return false;
    }
    if (!State().launch) {
        Debug::Log("UrlOpener: open " + address + " (no opener started: launching is off in this run)");
        return true;
    }
    Debug::Log("UrlOpener: open " + address);
    return Launch(address);
}

void UrlOpener::SetLaunchEnabled(bool enabled) {
    State().launch = enabled;
}
void UrlOpener::SetOpenerProgram(std::string_view program) {
    State().program = program.empty() ? std::string("xdg-open") : std::string(program);
}

void UrlOpener::ReapFinished() {
    auto& running = State().running;
    for (std::size_t i = 0; i < running.size();) {
        int status = 0;
        pid_t r = ::waitpid(running[i], &status, WNOHANG);
        // r == 0: still running. ECHILD: someone else collected it (or SIGCHLD is ignored).
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // The last pid fills the gap and i stays, so that pid is tested next: with 10 finished,
        // [10, 20, 30] becomes [30, 20]. The order of the list carries no meaning.
        running[i] = running.back();
        running.pop_back();
    }
}

std::size_t UrlOpener::RunningOpeners() {
    return State().running.size();
}

void detail::ResetUrlOpener() {
    UrlState& s = State();
    s.storeUrl.clear();
    s.launch = false;
    s.program = "xdg-open";
    // Openers already started are left to finish and be reaped.
}

}  // namespace platform
