#include <gtest/gtest.h>

#include "hoplet/core/my_button.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "platform/core/reflect.h"
#include "support/probe.h"

using namespace platform;

namespace {

using Registration = testsupport::EngineTest;

// Scene files place the core components by their full names; each must be made from its description.
TEST_F(Registration, TheCoreComponentsArePlacedByTheirFullNames) {
    const char* names[] = {"Hoplet.TweenManager", "Hoplet.SoundLoaderManager", "Hoplet.UserInputManager",
                           "Hoplet.MyButton"};
    GameObject* go = Make("Holder");
    for (const char* name : names) {
        const ClassInfo* info = ClassRegistry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->name, name);
        Component* c = go->AddComponent(*info);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(ClassRegistry::Of(*c), info) << name;
    }
    EXPECT_EQ(FullTypeName<Hoplet::SoundLoaderManager>(), "Hoplet.SoundLoaderManager");
    // The sound loader's state is described, so a copy carries it.
    const ClassInfo* sound = ClassRegistry::Find("Hoplet.SoundLoaderManager");
    for (const char* field : {"soundHost", "musicVolume", "fxVolume", "fxAllowed", "volumesChanged"})
        EXPECT_NE(sound->FindField(field), nullptr) << field;
}

}  // namespace
