// The engine log: information, warning and error lines.
//
// Every line goes to the console, to the log file in the data folder once one is set, and to an
// in-memory capture that tests and the headless dump read. Messages are kept exactly as written
// (UTF-8 included); the log adds nothing to the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string message;
};

// "info", "warning", "error": the names the dump uses.
const char* LogLevelName(LogLevel level);

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    // Every line since start (or since the last ClearCapture), oldest first. The capture keeps at most
    // kCaptureLimit lines; older ones are dropped and counted in DroppedLines.
    static const std::vector<LogLine>& Lines();
    static std::size_t DroppedLines();
    static void ClearCapture();

    // Lines whose message contains `text` (at the given level, or any level).
    static std::size_t Count(std::string_view text);
    static std::size_t Count(LogLevel level, std::string_view text);

    // Also write every line to this file (created with its folder). Empty path: stop writing a file.
    // The file is rotated: setting it moves an earlier non-empty one to "NAME.1.EXT" (and that one to
    // "NAME.2.EXT", ...), as does writing past kFileBytes; kKeptFiles earlier files are kept, older
    // ones are deleted. So the log of the last few runs is kept and the folder holds at most
    // (kKeptFiles + 1) * kFileBytes of it.
    static void SetFile(const std::string& path);
    static constexpr std::size_t kFileBytes = std::size_t{4} * 1024 * 1024;
    static constexpr std::size_t kKeptFiles = 3;
    // Console output on or off (tests turn it off to keep their output short).
    static void SetConsole(bool on);

    static constexpr std::size_t kCaptureLimit = 200000;
};

// The calls game code uses.
namespace Debug {
inline void Log(std::string_view message) { platform::Log::Write(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { platform::Log::Write(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { platform::Log::Write(LogLevel::Error, message); }
}  // namespace Debug

}  // namespace platform
