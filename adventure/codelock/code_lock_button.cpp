/*
 * Turns taps into digit steps for one lock button and greys the button out once the lock is open.
 * Start takes the first digit from the label, Update casts the ray and calls StepUp, and StepUp
 * writes the digit that ButtonLockManager polls. The answer comes back through the key that
 * ButtonLockManager::Unlock sets, so neither class holds a reference to the other.
 */
#include "adventure/codelock/code_lock_button.h"

#include <charconv>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/prefs.h"

using namespace platform;

namespace {
constexpr std::int32_t kLastDigit = 9;
constexpr const char* kUnlockedKey = "unlockbtnlock";

// A fixed list keeps the test independent of the locale and valid for negative char values, which
// std::isspace does not accept.
bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}
}  // namespace

std::optional<std::int32_t> CodeLockButton::ParseDigit(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // One sign at most; from_chars takes a minus but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and then be read as -5.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters: "4x" yields 4 but stops one character short. A
    // number such as 2147483648 fails through the error code instead.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void CodeLockButton::Start() {
    const std::string text = M_text->text();
    if (std::optional<std::int32_t> parsed = ParseDigit(text)) {
        // The value is not limited to 1..9: a label of "12" goes to 1 at the first tap. It is not
        // stored either, so the key stays untouched until a step up.
        counter = *parsed;
    } else {
        // Bad content: the button still works, counting from 1.
        Debug::LogWarning("The label of \"" + name() + "\" reads \"" + text +
                          "\", which is not a whole number; the digit starts at 1.");
        counter = 1;
    }
    clickSource = GetComponent<AudioSource>();
}

void CodeLockButton::Update() {
    if (Input::GetMouseButtonDown(0)) {
        Ray ray = Camera::main()->ScreenPointToRay(Input::mousePosition());
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, rayLength_) && hit.transform()->CompareTag(tag_)) StepUp();
    }
    // Outside the tap test, because the lock can open in a frame where this button was not
    // touched.
    if (PlayerPrefs::GetString(kUnlockedKey) == "true") {
        if (!grisMaterial) {
            Debug::LogError("The field 'grisMaterial' of " +
                            (classInfo() ? classInfo()->name : std::string("a code-lock button")) + " on \"" +
                            name() + "\" has not been assigned.");
            return;
        }
        GetComponent<Renderer>()->SetMaterial(grisMaterial);
        GetComponent<BoxCollider>()->SetEnabled(false);
    }
}

void CodeLockButton::StepUp() {
    // An 8 becomes 9 and is stored; a 9 takes the other branch, showing 1 while the key still
    // holds 9, and the next tap stores 2.
    if (counter <= kLastDigit - 1) {
        counter = counter + 1;
        M_text->SetText(std::to_string(counter));
        PlayerPrefs::SetInt(key_, counter);
        clickSource->Play();
    } else {
        // Back to 1: nothing is stored, so the key keeps the digit of the last step up.
        counter = 1;
        M_text->SetText("1");
    }
}

void CodeLockButton::Describe(ClassBuilder& c) {
    c.Field("M_text", &CodeLockButton::M_text);
    c.Field("grisMaterial", &CodeLockButton::grisMaterial);
}

