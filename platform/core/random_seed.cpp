/*
 * Reseeds the shared generator on Awake with the seed held in its field.
 */
#include "platform/core/random_seed.h"

#include "platform/core/random.h"
#include "platform/core/reflect.h"

namespace platform {

void RandomSeed::Awake() { Random::InitState(seed); }

void RandomSeed::Describe(ClassBuilder& c) { c.Field("seed", &RandomSeed::seed); }

}  // namespace platform
