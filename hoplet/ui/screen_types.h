// The jumper's screen identifiers. Each value's name is at the same time the resource name of the
// screen's template (after the folder "UI/") and the name given to the built screen object, so
// ToString is the one place that spells them.
//
// Interfaces are full-screen and live under the scene's "MainCanvas"; popups live under
// "PopupCanvas". GetEnumValues (game_utilities.h) hands the values out in ascending numeric order,
// which is the order the loader builds them in.
#pragma once

#include <cstdint>
#include <string>

#include "hoplet/core/game_utilities.h"

namespace Hoplet {

enum class InterfaceType : std::int32_t {
    InGameInterface = 0,
};

enum class PopupType : std::int32_t {
    TitleScreenPopup = 0,
    PausePopup = 1,
    LevelCompletePopup = 2,
};

template <>
struct EnumList<InterfaceType> {
    static constexpr InterfaceType values[] = {InterfaceType::InGameInterface};
};

template <>
struct EnumList<PopupType> {
    static constexpr PopupType values[] = {PopupType::TitleScreenPopup, PopupType::PausePopup,
                                           PopupType::LevelCompletePopup};
};

// The value's name ("PausePopup"); a number outside the enumeration answers its decimal digits, as
// an enumeration-to-name conversion does for a value without a name.
std::string ToString(InterfaceType value);
std::string ToString(PopupType value);

}  // namespace Hoplet
