#pragma once
#include "platform/core/Math.h"

namespace hr::platform {
class Camera;
class SceneObject;
class Transform;
}  // namespace hr::platform

namespace hr::offscreen {

// Where an indicator goes for a world point, in screen pixels (origin bottom-left).
struct Placement {
    bool onScreen = true;
    platform::Vec2 position{0.f};  // the indicator, kept a tenth of the screen from each border
    float angle = 0.f;             // degrees about the screen normal, from the player to the point
};

// Strictly inside the screen: a point on the border is off it.
bool OnScreen(platform::Vec2 s, int width, int height);
// Kept a tenth of the screen (in whole pixels) from every border.
platform::Vec2 KeepInside(platform::Vec2 s, int width, int height);

// from is the world point the arrow starts at (the player's character).
Placement Place(const platform::Camera& camera, platform::Vec3 target, platform::Vec3 from);

// Hides the indicator for a point on screen; otherwise turns the arrow and moves the indicator,
// which is anchored at the bottom-left corner of a parent that covers the screen.
void Apply(const Placement& p, const platform::Camera& camera, platform::SceneObject* indicator,
           platform::Transform* arrowHolder);

}  // namespace hr::offscreen
