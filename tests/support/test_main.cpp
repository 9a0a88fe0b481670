// Shared main of the test programs: registers the layers the program links (the engine layer always,
// a game's types in its own programs), keeps the console quiet (the log capture still records every
// line) and runs the suites.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/runtime/register_types.h"
#if GAMES_TESTS_WITH_ADVENTURE
#include "adventure/register_types.h"
#endif
#if GAMES_TESTS_WITH_HOPLET
#include "hoplet/register_types.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::RegisterSystems();
#if GAMES_TESTS_WITH_ADVENTURE
    RegisterAdventureTypes();
#endif
#if GAMES_TESTS_WITH_HOPLET
    Hoplet::RegisterTypes();
#endif
    platform::Log::SetConsole(false);
    return RUN_ALL_TESTS();
}
