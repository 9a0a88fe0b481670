#include "hoplet/level/corn.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace Hoplet {

using platform::Vector3;

void Corn::Awake() { startPosition = transform()->position(); }

void Corn::Update() { transform()->Translate(Vector3(0, -5 * platform::Time::deltaTime(), 0)); }

void Corn::PlaceCorn(float height) {
    gameObject()->SetActive(true);
    Vector3 p = transform()->position();
    transform()->SetPosition(Vector3(p.x, height, p.z));
}

void Corn::Hide() { gameObject()->SetActive(false); }

void Corn::ResetToStart() {
    // A corn saved hidden in its template wakes only when first shown, so before that its start position
    // is not known yet; nothing has moved it from there either, so it is already where it starts.
    if (!awoken()) return;
    transform()->SetPosition(startPosition);
}

void Corn::Describe(platform::ClassBuilder& c) {
    // Taken from the object when it is made; listed for the dump.
    c.Field("startPosition", &Corn::startPosition);
}

}  // namespace Hoplet

