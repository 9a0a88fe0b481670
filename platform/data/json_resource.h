// Loading a resource kind that is read from one JSON file by `T::FromJson(json, file)`.
#pragma once

#include <memory>
#include <string>

#include "platform/core/json_file.h"
#include "platform/core/resources.h"

namespace platform {

// A Resources loader for such a kind: the reader's error or T's own refusal becomes the load error.
template <class T>
std::shared_ptr<Resource> LoadJsonResource(const std::string& file, const std::string& path) {
    JsonRead read = ReadJsonFile(file);
    if (!read.ok()) throw ResourceLoadError(read.error->Text());
    std::shared_ptr<T> loaded = T::FromJson(read.value, file);
    loaded->path = path;
    return loaded;
}

}  // namespace platform
