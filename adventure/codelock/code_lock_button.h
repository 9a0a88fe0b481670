// The code lock's three digit buttons: buttonLock1, buttonLock2 and buttonLock3.
//
// Each frame in which the primary pointer goes down, a button casts its own ray from the main camera
// through the pointer (50 units for the first and third button, 100 for the second, default ray
// layers). When the object hit carries the button's tag ("ButtonLock1" .. "ButtonLock3") the digit
// steps up: below 9 it goes up by one, shows, is stored as an integer under the button's preference key
// ("buttonlock1" .. "buttonlock3") and the click plays; from 9 it goes back to 1 and shows "1" but
// stores nothing and plays nothing, so the key keeps the digit of the last step up. Every frame, tap or
// not, once the preference "unlockbtnlock" holds "true" the button's renderer gets `grisMaterial` and
// its box collider goes off.
//
// At start the digit is the label's text read as a decimal integer; a text that is not one keeps the
// digit at 1 with a warning. With no main camera at a tap the frame's step stops with an error (the
// grey-out check included); the next frame runs normally.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/render/text_mesh.h"

// The steps the three buttons share; each button fixes its tag, key and ray length.
class CodeLockButton : public platform::MonoBehaviour {
public:
    platform::Ref<platform::TextMesh> M_text;          // shows the digit; its scene text is the start digit
    std::shared_ptr<platform::Material> grisMaterial;  // the button's look once the lock is open

    void Start() override;
    void Update() override;

    std::int32_t digit() const { return counter; }

    // A decimal integer as the label shows it (surrounding white space and a sign allowed), or nothing
    // when the text is not one or does not fit 32 bits.
    static std::optional<std::int32_t> ParseDigit(std::string_view text);

    static void Describe(platform::ClassBuilder& c);

protected:
    CodeLockButton(const char* tag, const char* key, float rayLength)
        : tag_(tag), key_(key), rayLength_(rayLength) {}

private:
    void StepUp();

    const char* tag_;
    const char* key_;
    float rayLength_;
    platform::Ref<platform::AudioSource> clickSource;
    std::int32_t counter = 1;
};

class buttonLock1 : public CodeLockButton {
public:
    buttonLock1() : CodeLockButton("ButtonLock1", "buttonlock1", 50) {}
};

class buttonLock2 : public CodeLockButton {
public:
    buttonLock2() : CodeLockButton("ButtonLock2", "buttonlock2", 100) {}
};

class buttonLock3 : public CodeLockButton {
public:
    buttonLock3() : CodeLockButton("ButtonLock3", "buttonlock3", 50) {}
};
