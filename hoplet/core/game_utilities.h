// GameUtilities: stateless helpers of the jumper — whether input comes from touches, the values of an
// enumeration, and the camera's world/screen conversions.
//
// GetEnumValues<E> needs the enumeration to list its values once, by specialising EnumList in
// namespace Hoplet:
//
//   template <> struct EnumList<PopupType> {
//       static constexpr PopupType values[] = {PopupType::TitleScreenPopup, PopupType::PausePopup, ...};
//   };
//
// C++ cannot enumerate an enum's values by itself, so that list is the single place that says which
// values exist; GetEnumValues hands them out in ascending numeric order whatever the listing order.
#pragma once

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace Hoplet {

template <class E>
struct EnumList;  // specialise: static constexpr E values[] = {...};

class GameUtilities {
public:
    GameUtilities() = delete;

    // True on a phone platform (iOS, Android), or whenever at least one touch is active.
    static bool IsTouchInput();

    // Every value of E, in ascending order of its numeric value, as a fresh list.
    template <class E>
    static std::vector<E> GetEnumValues() {
        static_assert(std::is_enum_v<E>, "GetEnumValues takes an enumeration type");
        std::vector<E> values(std::begin(EnumList<E>::values), std::end(EnumList<E>::values));
        std::stable_sort(values.begin(), values.end(), [](E a, E b) {
            using U = std::underlying_type_t<E>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
        return values;
    }

    // The camera's projection of a world point onto the screen (pixels), its depth dropped.
    static platform::Vector2 WorldToScreen(const platform::Vector3& worldPoint, const platform::Camera& camera);
    // The world point at the screen point, at a distance in front of the camera equal to minus the z of
    // the camera's own position: for a camera at z = -10 looking along +z, a point on the plane z = 0.
    static platform::Vector3 ScreenToWorld(const platform::Vector2& screenPoint, const platform::Camera& camera);
};

}  // namespace Hoplet
