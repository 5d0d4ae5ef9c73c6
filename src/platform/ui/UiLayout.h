#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace hr::platform {

class Scene;
class SceneObject;
class RectLayout;

// An axis-aligned rectangle in screen pixels, origin bottom-left.
struct UiRect {
    Vec2 min{0.f};
    Vec2 max{0.f};
    Vec2 Size() const { return max - min; }
    Vec2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// One widget as placed on the screen. Nodes come in drawing order: parents before children,
// earlier siblings before later ones, so the last node holding a point is the topmost.
struct UiNode {
    SceneObject* object = nullptr;
    RectLayout* layout = nullptr;
    UiRect rect;
    float alpha = 1.f;         // product of the GroupAlpha values on it and above it
    bool interactable = true;  // false under any GroupAlpha that is not interactable
    // Turns of the widget and its parents about the screen's normal (each object's local
    // rotation round z, turning its subtree about its own centre): the widget is drawn turned
    // by `angle` radians about `centre`. Hit tests keep the unturned rect.
    float angle = 0.f;
    Vec2 centre{0.f};
};

// The screen canvas: laid out at the reference resolution and scaled to the target.
namespace ui {

inline constexpr Vec2 kReference{1080.f, 1920.f};

// Pixels per reference unit: the reference canvas fits the target whole.
float Scale(Vec2 target);

// Places a layout inside its parent's rectangle. On an axis whose anchors meet, `size` gives
// the extent and `pivot` sits at the anchor plus `position`; where they differ the widget spans
// the anchors, shifted by `position`.
UiRect Place(const RectLayout& layout, const UiRect& parent, float scale);

// Every active RectLayout of the scene, laid out for a target of this many pixels.
void Layout(const Scene& scene, Vec2 target, std::vector<UiNode>& out);

}  // namespace ui

}  // namespace hr::platform
