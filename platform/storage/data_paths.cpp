/*
 * Answers each request for the data folder afresh from one shared state: the override if there is
 * one, else a base folder from the environment followed by the two cleaned names. The setters only
 * change that state and create nothing; the folder is made when its path is asked for, and file
 * paths are built through that same call. Paths handed out earlier do not follow a later change,
 * so names and override belong before the first request.
 */
#include "platform/storage/data_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

struct DataPathState {
    std::string company = DataPaths::kDefaultCompany;
    std::string product = DataPaths::kDefaultProduct;
    std::string overrideDir;
    // Folders whose creation failed and was already reported: one log line per folder, not per call.
    std::set<std::string> reported;
};

DataPathState& State() {
    static DataPathState state;
    return state;
}

// Each refused byte becomes one '_', so "a/b" gives "a_b" and the length stays the same.
std::string SafeFolderName(std::string_view name, const char* fallback) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20; as unsigned it is 195 and is kept.
        unsigned char u = static_cast<unsigned char>(c);
        out.push_back((c == '/' || c == '\\' || u < 0x20 || u == 0x7f) ? '_' : c);
    }
    if (out.empty() || out == "." || out == "..") return fallback;
    return out;
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // No usable $HOME (some service environments): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving `found` null. pw_dir points
    // into `buffer`, so the return must copy it into a string here.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string("/tmp") : cwd.string();
}

std::string BaseFolder() {
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return StripTrailingSlashes(xdg);
    return StripTrailingSlashes(HomeFolder()) + "/.local/share";
}

}  // namespace

void DataPaths::SetNames(std::string_view company, std::string_view product) {
    State().company = SafeFolderName(company, kDefaultCompany);
    State().product = SafeFolderName(product, kDefaultProduct);
}

void DataPaths::SetOverride(std::string_view dir) {
    if (dir.empty()) {
        State().overrideDir.clear();
        return;
    }
    std::filesystem::path path{std::string(dir)};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Kept absolute so that a later change of the current folder does not move the data. From
    // /srv/app, "saves/../data/" becomes "/srv/app/data".
    State().overrideDir = StripTrailingSlashes((ec ? path : absolute).lexically_normal().string());
}

std::string DataPaths::PersistentDataPath() {
    DataPathState& s = State();
    std::string path =
        s.overrideDir.empty() ? BaseFolder() + "/" + s.company + "/" + s.product : s.overrideDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        // create_directories has reset `ec`, so it no longer speaks of the is_directory test.
        // insert().second is true only the first time a path is added.
        if (ec && s.reported.insert(path).second)
            Debug::LogError("DataPaths: could not create the data folder " + path + ": " + ec.message());
    }
    return path;
}

std::string DataPaths::FilePath(std::string_view fileName) {
    std::string path = PersistentDataPath();
    path += '/';
    path += fileName;
    return path;
}

}  // namespace platform
