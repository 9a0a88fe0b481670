/*
 * Places objects in a tree of parents, storing position, rotation and scale relative to the
 * parent. World values are worked out on each call by walking up the parents, so their cost grows
 * with depth. Setters that take world values convert them to local ones against the parent's
 * present pose, then store them and call Touch. Moves and turns such as Translate and LookAt are
 * built on those setters, while a change of parent is handed to the World.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = TRS(localPosition_, localRotation_, localScale_);
    // Each parent multiplies from the left, so a point passes through the nearest transform first.
    // A child at (1,0,0) under an unrotated parent at (10,0,0) with scale 2 ends at (12,0,0).
    for (const Transform* p = parent_; p; p = p->parent_) m = TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent rotation * local = q for local, so the inverse has to stand on the left.
    // Normalising stops rounding errors from building up over repeated turns.
    localRotation_ = parent_ ? Quat::Normalize(Quat::Inverse(parent_->rotation()) * q) : Quat::Normalize(q);
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = Quat::Normalize(q);
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// Multiplies the scales per axis and ignores rotations, so under a rotated parent with uneven
// scale the result is only approximate.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::Translate(const Vector3& v, Space space) {
    // In Self space v is rotated but not scaled, so its length is in world units even under a
    // scaled parent.
    SetPosition(position() + (space == Space::Self ? rotation() * v : v));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's
    // axes.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion r = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the point, then the object itself by the same rotation. From (2,0,0),
    // half a turn about the Y axis through (1,0,0) leads to the origin.
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (Vec3::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    World::Current().SetParent(*gameObject(), newParent, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRange("Transform child out of bounds: index " + std::to_string(index) + " of \"" + name() +
                              "\", which has " + std::to_string(childCount()) + " children.");
    return Ref<Transform>(children_[static_cast<std::size_t>(index)]);
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* at = this;
    std::string_view rest = path;
    // Each pass takes one name: "Arm/Hand" looks for "Arm" here, then "Hand" under it. An empty
    // path returns this transform. The first child with a matching name is taken for good, so a
    // later sibling of the same name is not searched.
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return Ref<Transform>::Missing("\"" + name() + "\" has no child \"" + std::string(path) + "\".");
        at = next;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return Ref<Transform>(const_cast<Transform*>(at));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

namespace {
// Returns the real list, not a copy, so SetSiblingIndex can reorder it in place. Without a parent
// the siblings are the scene's root objects.
std::vector<Transform*>& SiblingList(Transform& t, Transform* parent) {
    if (parent) return const_cast<std::vector<Transform*>&>(parent->children());
    return t.gameObject()->scene()->roots;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(const_cast<Transform&>(*this), parent_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(*this, parent_);
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the removal: in a list of four, three remain, so 3 or more
    // puts it last.
    std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    Touch();
}

// The size is one past the last valid index, and the clamp in SetSiblingIndex brings it down.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(*this, parent_).size())); }

// Transform fields in files: "position", "rotation" (Euler degrees), "scale", all local.
namespace {
struct TransformDescription {
    static void Describe(ClassBuilder& c) {
        // Values go in through the setters, so a rotation read from a file is normalised and Touch
        // is called.
        c.Property("position", &Transform::localPosition, &Transform::SetLocalPosition);
        c.Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
        c.Property("scale", &Transform::localScale, &Transform::SetLocalScale);
    }
};
}  // namespace

void RegisterTransformClass() {
    // Makes a repeated call harmless, as the class is registered once.
    if (ClassRegistry::Find(std::type_index(typeid(Transform)))) return;
    auto info = std::make_unique<ClassInfo>();
    info->name = info->shortName = "Transform";
    info->type = typeid(Transform);
    ClassBuilder b(*info);
    // The builder refers to *info, so the description has to be complete before ownership moves to
    // the registry.
    TransformDescription::Describe(b);
    ClassRegistry::Register(std::move(info));
}

}  // namespace platform
