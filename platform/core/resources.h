// Resources: assets loaded at run time by path, relative to assets/resources and without extension
// ("Level/Player", "Sounds/Jump").
//
// Load<T> answers nullptr for a path that has no file (no error), and throws ResourceLoadError for a
// file that exists but cannot be read as a T (the caller decides whether to log it). Each resource
// kind registers a loader with its file extensions; loaded resources are cached by path, shared, and
// never changed by the games (a renderer's own material is a copy).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/failure.h"

namespace platform {

class Resource {
public:
    virtual ~Resource() = default;
    std::string path;  // the resource path it was loaded from ("" for one made at run time)
};

class ResourceLoadError : public EngineFailure {
public:
    using EngineFailure::EngineFailure;
};

class Resources {
public:
    // `file` is the full file name found for the path.
    using Loader = std::function<std::shared_ptr<Resource>(const std::string& file, const std::string& path)>;

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAs(path, typeid(T)));
    }
    static std::shared_ptr<Resource> LoadAs(std::string_view path, std::type_index type);

    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    // The folder resource paths are relative to (assets/resources by default).
    static void SetRoot(std::string folder);
    static const std::string& Root();
    // The project's assets folder (holding resources/, scenes/, project.json).
    static void SetAssetsFolder(std::string folder);
    static const std::string& AssetsFolder();
    static void ClearCache();
};

}  // namespace platform
