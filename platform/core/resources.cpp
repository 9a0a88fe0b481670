/*
 * Finds resource files by path and kind, loads them through registered loaders and shares the
 * results through a cache. LoadAs asks the cache first, then looks up the loader, checks the path
 * and only then goes to disk, so a kind needs its loader registered before its first load.
 */
#include "platform/core/resources.h"

#include <filesystem>
#include <map>

#include "platform/core/reflect.h"

namespace platform {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

struct ResourceState {
    std::map<std::type_index, LoaderEntry> loaders;
    // The type is part of the key, so the same path can be cached once for each kind of resource.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Resource>> cache;
    std::string assets = GAMES_ASSETS_DIR;
    std::string root = std::string(GAMES_ASSETS_DIR) + "/resources";
};

ResourceState& State() {
    static ResourceState s;
    return s;
}

}  // namespace

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    State().loaders[type] = {std::move(extensions), std::move(loader)};
}

std::shared_ptr<Resource> Resources::LoadAs(std::string_view pathView, std::type_index type) {
    ResourceState& s = State();
    std::string path(pathView);
    auto key = std::make_pair(path, type);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto entry = s.loaders.find(type);
    if (entry == s.loaders.end()) throw ResourceLoadError("no loader for this kind of resource (\"" + path + "\")");
    // Paths never leave the resources folder.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return nullptr;
    // Extensions are tried in the order they were registered, and the first existing file decides
    // the result, even when its loader returns null.
    for (const std::string& ext : entry->second.extensions) {
        std::string file = s.root + "/" + path + ext;
        // With an error code, a file system error counts as "no such file" instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::shared_ptr<Resource> r = entry->second.loader(file, path);
        // A null result is not cached, so the next call tries the disk again.
        if (r) {
            r->path = path;
            s.cache[key] = r;
        }
        return r;
    }
    return nullptr;
}

void Resources::SetRoot(std::string folder) {
    State().root = std::move(folder);
    // Cache keys do not include the root, so old entries would otherwise answer for the new
    // folder.
    ClearCache();
}
const std::string& Resources::Root() { return State().root; }
void Resources::SetAssetsFolder(std::string folder) {
    State().assets = folder;
    // This replaces any root set before, so a custom root has to be set after the assets folder.
    SetRoot(folder + "/resources");
}
const std::string& Resources::AssetsFolder() { return State().assets; }
void Resources::ClearCache() { State().cache.clear(); }

// Only the exception type changes here; a path without a file still gives null.
std::shared_ptr<Resource> LoadResourceForField(const std::string& path, const std::type_info& type) {
    try {
        return Resources::LoadAs(path, std::type_index(type));
    } catch (const ResourceLoadError& e) {
        throw DataError(e.what());
    }
}

std::string ResourcePath(const Resource* r) { return r ? r->path : std::string(); }

}  // namespace platform
