#include "platform/ui/rect_transform.h"

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_pass.h"

namespace platform {

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = transform()->localPosition();
    if (written_ && Vector2(local.x, local.y) != *written_) return Vector2(local.x, local.y) - lastReference_;
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    // Move the Transform now, against the last layout's reference point, so that position() reads
    // right at once; the next layout corrects it if the parent changed since.
    Transform* t = transform();
    Vector3 local = t->localPosition();
    Vector2 want = lastReference_ + v;
    if (Vector2(local.x, local.y) != want) t->SetLocalPosition({want.x, want.y, local.z});
    written_ = want;
}

void RectTransform::Set(const Vector2& anchorMinimum, const Vector2& anchorMaximum, const Vector2& size,
                        const Vector2& position, const Vector2& pivotPoint) {
    anchorMin_ = anchorMinimum;
    anchorMax_ = anchorMaximum;
    sizeDelta_ = size;
    pivot_ = pivotPoint;
    SetAnchoredPosition(position);
}

void RectTransform::Layout(const ScreenRect& parent) {
    Vector2 lo{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vector2 hi{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    Vector2 size = hi - lo + sizeDelta_;
    Vector2 reference = lo + (hi - lo) * pivot_;

    Transform* t = transform();
    Vector3 local = t->localPosition();
    Vector2 localXY{local.x, local.y};
    // Never placed by us, or moved by someone else since: the Transform says where the element is.
    if (!written_ || localXY != *written_) anchoredPosition_ = localXY - reference;
    Vector2 want = reference + anchoredPosition_;
    if (want != localXY) t->SetLocalPosition({want.x, want.y, local.z});
    written_ = want;
    lastReference_ = reference;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Awake() {
    // From now on a move of the Transform counts as a placement; until then anchoredPosition holds.
    if (!written_) {
        Vector3 local = transform()->localPosition();
        written_ = Vector2(local.x, local.y);
    }
}

bool RectTransform::laidOut() const {
    return layoutPass_ != 0 && layoutPass_ == ui::CurrentLayoutPass();
}

void RectTransform::Describe(ClassBuilder& c) {
    c.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    c.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    c.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    c.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    c.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

}  // namespace platform
