// TextAnchor: where a block of text sits in its box (interface labels) or around its point (3D text
// labels). In files: a number 0..8 or a name ("MiddleCenter").
#pragma once

#include "platform/core/reflect.h"

namespace platform {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

template <>
struct FieldCodec<TextAnchor> {
    static void Read(TextAnchor& v, const Json& j, ReadContext&);
    static Json Write(const TextAnchor& v) { return static_cast<int>(v); }
    static void Copy(const TextAnchor& s, TextAnchor& d, const RemapFn&) { d = s; }
};

}  // namespace platform
