/*
 * Reads a text alignment from JSON, given as a number or a name, and throws for anything else
 * without changing the target.
 */
#include "platform/core/text_anchor.h"

#include <string>

namespace platform {

void FieldCodec<TextAnchor>::Read(TextAnchor& v, const Json& j, ReadContext&) {
    // The order must match the enum, because the index is cast to TextAnchor: "MiddleRight" is at
    // index 5, the enum's sixth value.
    static const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    if (j.is_number_integer()) {
        int n = j.get<int>();
        if (n < 0 || n > 8) throw DataError("an alignment is 0..8, not " + std::to_string(n));
        v = static_cast<TextAnchor>(n);
        return;
    }
    if (j.is_string()) {
        for (int i = 0; i < 9; ++i)
            if (j.get<std::string>() == names[i]) {
                v = static_cast<TextAnchor>(i);
                return;
            }
        throw DataError("unknown alignment \"" + j.get<std::string>() + "\" (UpperLeft ... LowerRight)");
    }
    // A number written as 4.0 also ends here, since it is not stored as an integer.
    ThrowFieldType("an alignment (0..8 or a name such as \"MiddleCenter\")", j);
}

}  // namespace platform
