// Shared set-up of the fuzz targets: one engine runner for the whole process (the project's settings,
// tags, layers and resources folder, a data folder of its own, no log output), and a file to hand an
// input to loaders that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/runner.h"

namespace fuzzing {

// The process's runner, made on first use.
platform::Runner& Engine();
// The data folder of the runner: a fresh folder under the temporary folder, emptied by ClearData.
const std::string& DataFolder();
void ClearData();
// Writes `bytes` to a file of that name in a scratch folder and returns its path.
std::string WriteScratch(const std::string& name, std::string_view bytes);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a message when an invariant of the target does not hold (a finding).
[[noreturn]] void Broken(const std::string& what);

}  // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
