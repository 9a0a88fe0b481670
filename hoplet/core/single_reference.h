// SingleReference<T>: the base of the jumper's behaviours that exist once in a scene (the game
// manager, the game loop, the asset loader). Each subclass names itself: `class GameManager : public
// SingleReference<GameManager>`.
//
// Instance() finds the one instance on first use by looking the loaded objects up by type and caches
// it; the cache counts as empty again once its object is destroyed, so the next read looks up afresh
// (a new scene's instance). Instance() never creates an object: with none loaded it logs an error at
// every read and answers an empty Ref. A second instance removes its whole object at once, inside its
// own creation handler, so none of its start, per-frame or focus steps ever run.
//
// Main thread only; the cache is one static per T, living for the whole process.
#pragma once

#include <string>

#include "platform/core/failure.h"
#include "platform/core/log.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace Hoplet {

template <class T>
class SingleReference : public platform::MonoBehaviour {
public:
    static platform::Ref<T> Instance() {
        if (!instance) {
            if (platform::World* world = platform::World::CurrentOrNull())
                instance = platform::Ref<T>(world->FindObjectOfType<T>());
        }
        if (!instance) {
            platform::Debug::LogError("An instance of " + platform::FullTypeName<T>() +
                                      " is needed in the scene, but there is none.");
        }
        return instance;
    }

    // The creation handler: a duplicate destroys its own object immediately. Reading Instance() may
    // run the lookup (and so cache the first instance created); the handler never writes the cache.
    void Awake() override {
        platform::Ref<T> found = Instance();
        if (found && static_cast<platform::MonoBehaviour*>(found.TryGet()) != this) {
            platform::Debug::LogWarning(name() + " Has been destroyed. Another instance of " +
                                        platform::FullTypeName<T>() + " already exists");
            DestroyImmediate(gameObject());
        }
    }

private:
    static inline platform::Ref<T> instance;
};

}  // namespace Hoplet
