// SaveResult: what the save package (save_package.h) answers for a load or a save.
#pragma once

namespace platform {

enum class SaveResult { Success = 0, Error = 1, EmptyData = 2 };

// "Success", "Error", "EmptyData".
const char* SaveResultName(SaveResult result);

}  // namespace platform
