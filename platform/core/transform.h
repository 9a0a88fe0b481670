// Transform: position, rotation and scale of a game object, and the object hierarchy.
//
// Every game object has exactly one, its first component. Local values are stored; world values are
// worked out through the parents on each read. Scale may be negative (a mirrored object). Children are
// ordered: the sibling index is the draw order of interface elements and the order GetChild sees.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);

    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);

    // Euler degrees, each read in [0, 360).
    Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
    Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vec3::Right; }
    Vector3 up() const { return rotation() * Vec3::Up; }
    Vector3 forward() const { return rotation() * Vec3::Forward; }
    void SetUp(const Vector3& v) { SetRotation(Quat::FromToRotation(Vec3::Up, v)); }
    void SetForward(const Vector3& v) { SetRotation(Quat::LookRotation(v, Vec3::Up)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return MultiplyPoint(localToWorldMatrix(), p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return MultiplyPoint(worldToLocalMatrix(), p); }

    // Moves along the object's own axes (Space::Self: rotation applied, scale ignored) or the world's.
    void Translate(const Vector3& v, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Turns forward (+z) toward the target, keeping up as close to worldUp as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::Up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::Up) { LookAt(target.position(), worldUp); }

    // The hierarchy.
    Ref<Transform> parent() const { return Ref<Transform>(parent_); }
    Transform* parentPtr() const { return parent_; }
    // worldPositionStays: keep the world placement (true) or the local values (false).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void SetParent(const Ref<Transform>& newParent, bool worldPositionStays = true) {
        SetParent(newParent.TryGet(), worldPositionStays);
    }
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // A child by index; an index outside 0..childCount-1 throws IndexOutOfRange.
    Ref<Transform> GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name or "a/b/c" path, or a Missing Ref.
    Ref<Transform> Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Bumped by every change of any transform; subsystems compare it to know when to resync.
    static std::uint64_t ChangeCount() { return changeCount_; }

private:
    friend class World;
    friend class GameObject;
    static void Touch() { ++changeCount_; }

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline std::uint64_t changeCount_ = 0;
};

// Describes Transform to the class registry ("position", "rotation", "scale" in files).
void RegisterTransformClass();

}  // namespace platform
