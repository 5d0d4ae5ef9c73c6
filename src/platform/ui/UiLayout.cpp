#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace hr::platform::ui {

float Scale(Vec2 target) {
    return std::max(std::min(target.x / kReference.x, target.y / kReference.y), 1e-4f);
}

UiRect Place(const RectLayout& l, const UiRect& parent, float scale) {
    UiRect r;
    Vec2 psize = parent.Size();
    for (int a = 0; a < 2; ++a) {
        float lo = parent.min[a] + psize[a] * l.anchorMin[a];
        float hi = parent.min[a] + psize[a] * l.anchorMax[a];
        float shift = l.position[a] * scale;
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

void Visit(SceneObject& o, const UiRect& parent, float alpha, bool interactable, float scale,
           std::vector<UiNode>& out) {
    if (!o.IsActiveInHierarchy()) return;
    if (auto* g = o.Get<GroupAlpha>(); g && g->IsActiveAndEnabled()) {
        alpha *= std::clamp(g->alpha, 0.f, 1.f);
        interactable = interactable && g->interactable;
    }
    UiRect rect = parent;
    if (auto* l = o.Get<RectLayout>(); l && l->IsActiveAndEnabled()) {
        rect = Place(*l, parent, scale);
        out.push_back({&o, l, rect, alpha, interactable});
    }
    for (Transform* c : o.GetTransform().Children())
        Visit(c->Object(), rect, alpha, interactable, scale, out);
}

}  // namespace

void Layout(const Scene& scene, Vec2 target, std::vector<UiNode>& out) {
    out.clear();
    UiRect screen{{0.f, 0.f}, target};
    float scale = Scale(target);
    for (SceneObject* root : scene.Roots()) Visit(*root, screen, 1.f, true, scale, out);
}

}  // namespace hr::platform::ui
