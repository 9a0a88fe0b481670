// Shared main of the test programs: keeps the console quiet (the log capture still records every
// line) and runs the suites.
#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::Log::SetConsole(false);
    return RUN_ALL_TESTS();
}
