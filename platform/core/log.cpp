/*
 * Sends each message to an in-memory list, to a coloured stderr logger made on first use, and to a
 * rotating file logger that exists only after SetFile has opened one. All of them share one
 * function-local state, built at the first call, so order of static initialisation does not
 * matter. Nothing here locks and the loggers are spdlog's single-threaded kind, so calls must not
 * overlap between threads.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>

namespace platform {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    std::size_t dropped = 0;
    bool console = true;
    std::shared_ptr<spdlog::logger> consoleLogger;
    std::shared_ptr<spdlog::logger> fileLogger;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // With the limit at 200000, a write that finds the list full removes the 100000 oldest lines
    // and appends its own, leaving 100001.
    if (s.lines.size() >= kCaptureLimit) {
        // Drop the oldest half at once so that a chatty game does not pay for a shift per line.
        std::size_t drop = kCaptureLimit / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
        s.dropped += drop;
    }
    s.lines.push_back({level, std::string(message)});
    if (s.console) {
        if (!s.consoleLogger) {
            s.consoleLogger = spdlog::stderr_color_st("game");
            s.consoleLogger->set_pattern("[%^%l%$] %v");
        }
        // The message is an argument to "{}", not the format itself, so braces in game text print
        // unchanged.
        s.consoleLogger->log(ToSpd(level), "{}", message);
    }
    if (s.fileLogger) {
        s.fileLogger->log(ToSpd(level), "{}", message);
        s.fileLogger->flush();
    }
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
std::size_t Log::DroppedLines() { return State().dropped; }

void Log::ClearCapture() {
    State().lines.clear();
    State().dropped = 0;
}

std::size_t Log::Count(std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& line : State().lines)
        if (line.message.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t Log::Count(LogLevel level, std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& line : State().lines)
        if (line.level == level && line.message.find(text) != std::string::npos) ++n;
    return n;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.fileLogger) {
        // spdlog registers loggers by name and refuses a second "game-file", so the old one must
        // be dropped before another is created.
        spdlog::drop(s.fileLogger->name());
        s.fileLogger.reset();
    }
    if (path.empty()) return;
    std::error_code ec;
    // An error here is ignored on purpose of flow: if the folder is unusable, opening the file
    // below fails and is reported there.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    try {
        // Each run starts a new file; the earlier ones move to "log.1.txt", "log.2.txt", ... and a run
        // that writes past the size cap moves on to a new file the same way.
        s.fileLogger = spdlog::rotating_logger_st("game-file", path, Log::kFileBytes, Log::kKeptFiles, true);
        s.fileLogger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    } catch (const spdlog::spdlog_ex& e) {
        // fileLogger is still null at this point, so the warning reaches only the capture and the
        // console.
        Write(LogLevel::Warning, std::string("Could not open the log file ") + path + ": " + e.what());
    }
}

void Log::SetConsole(bool on) { State().console = on; }

}  // namespace platform
