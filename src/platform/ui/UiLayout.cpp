/*
 * Flattens the scene's tree of widgets into a list of screen rectangles in drawing order. Layout
 * starts Visit at each root with the whole target as the parent rectangle, and Visit hands its
 * results for rectangle, alpha, interactability and turn down to the children. Rectangles are
 * placed unturned; Turn separately tracks where rotation carries their centres.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace hr::platform::ui {

float Scale(Vec2 target) {
    // The smaller ratio decides: a 1080 by 960 target gives min(1, 0.5) = 0.5. The floor keeps the
    // scale above zero for an empty target.
    return std::max(std::min(target.x / kReference.x, target.y / kReference.y), 1e-4f);
}

UiRect Place(const RectLayout& l, const UiRect& parent, float scale) {
    UiRect r;
    Vec2 psize = parent.Size();
    for (int a = 0; a < 2; ++a) {
        float lo = parent.min[a] + psize[a] * l.anchorMin[a];
        float hi = parent.min[a] + psize[a] * l.anchorMax[a];
        float shift = l.position[a] * scale;
        // With both anchors at 0.5 in a parent from 0 to 1000, a scaled size of 200, pivot 0.5 and
        // no shift give 400 to 600.
        if (l.anchorMin[a] == l.anchorMax[a]) {
            float size = l.size[a] * scale;
            r.min[a] = lo + shift - l.pivot[a] * size;
            r.max[a] = r.min[a] + size;
        } else {
            r.min[a] = lo + shift;
            r.max[a] = hi + shift;
        }
    }
    return r;
}

namespace {

// Where the turns above a widget take a point of its unturned layout.
struct Turn {
    float angle = 0.f;
    Vec2 pivot{0.f}, shift{0.f};  // p -> R(angle) (p - pivot) + pivot + shift
    Vec2 Apply(Vec2 p) const {
        if (angle == 0.f) return p + shift;
        float c = std::cos(angle), s = std::sin(angle);
        Vec2 d = p - pivot;
        return Vec2(c * d.x - s * d.y, s * d.x + c * d.y) + pivot + shift;
    }
    // This turn, then a further one of `by` about the unturned point `about`.
    Turn Then(float by, Vec2 about) const {
        Turn t;
        t.angle = angle + by;
        t.pivot = about;
        t.shift = Apply(about) - about;  // the pivot lands where this turn puts it
        return t;
    }
};

// Reads the angle from where the local rotation sends the x axis. Tiny tilts become exactly 0, so
// the comparisons with zero in Visit and Apply can skip the trigonometry.
float TurnOf(const SceneObject& o) {
    Vec3 x = o.GetTransform().LocalRotation() * Vec3(1.f, 0.f, 0.f);
    if (std::abs(x.y) < 1e-6f && x.x > 0.f) return 0.f;
    return std::atan2(x.y, x.x);
}

void Visit(SceneObject& o, const UiRect& parent, float alpha, bool interactable, float scale,
           const Turn& turn, std::vector<UiNode>& out) {
    if (!o.IsActiveInHierarchy()) return;
    if (auto* g = o.Get<GroupAlpha>(); g && g->IsActiveAndEnabled()) {
        alpha *= std::clamp(g->alpha, 0.f, 1.f);
        interactable = interactable && g->interactable;
    }
    // An object without an enabled RectLayout adds no node, and its children are placed in the
    // parent's rectangle.
    UiRect rect = parent;
    Turn mine = turn;
    if (auto* l = o.Get<RectLayout>(); l && l->IsActiveAndEnabled()) {
        rect = Place(*l, parent, scale);
        if (float a = TurnOf(o); a != 0.f) mine = turn.Then(a, rect.Centre());
        out.push_back({&o, l, rect, alpha, interactable, mine.angle, mine.Apply(rect.Centre())});
    }
    for (Transform* c : o.GetTransform().Children())
        Visit(c->Object(), rect, alpha, interactable, scale, mine, out);
}

}  // namespace

void Layout(const Scene& scene, Vec2 target, std::vector<UiNode>& out) {
    out.clear();
    UiRect screen{{0.f, 0.f}, target};
    float scale = Scale(target);
    for (SceneObject* root : scene.Roots()) Visit(*root, screen, 1.f, true, scale, Turn{}, out);
}

}  // namespace hr::platform::ui
