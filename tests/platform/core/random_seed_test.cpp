// RandomSeed: the shared random stream starts over from its seed when its object is created, whatever
// was drawn before.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/random_seed.h"
#include "support/probe.h"

using namespace platform;

namespace {

class RandomSeedTest : public testsupport::EngineTest {
protected:
    // An object with a RandomSeed of `seed`, created as a scene creates it: fields first, then awake.
    void Seeded(std::uint32_t seed) {
        GameObject* go = Make("Seed");
        go->SetActive(false);
        Add<RandomSeed>(go)->seed = seed;
        go->SetActive(true);
    }
};

TEST_F(RandomSeedTest, CreatingItRestartsTheSharedStreamFromItsSeed) {
    Random::InitState(42);
    const float first = Random::Range(-4.0f, 4.0f), second = Random::Range(-4.0f, 4.0f);

    Random::InitState(7);
    for (int i = 0; i < 13; ++i) Random::value();  // whatever came before
    Seeded(42);
    EXPECT_EQ(Random::Range(-4.0f, 4.0f), first);
    EXPECT_EQ(Random::Range(-4.0f, 4.0f), second);

    // A second visit (a new object) starts it over again; another seed draws otherwise.
    Seeded(42);
    EXPECT_EQ(Random::Range(-4.0f, 4.0f), first);
    Seeded(43);
    EXPECT_NE(Random::Range(-4.0f, 4.0f), first);
}

}  // namespace
