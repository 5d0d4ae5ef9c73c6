#pragma once
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace hr::platform {
class MeshView;
}

namespace hr {

// Where a part of the court is drawn: its box on the view (0..1 each way) and how far in front
// of the camera its nearest corner is.
struct ViewBox {
    platform::Vec2 min{0.f}, max{0.f};
    float nearest = 0.f;
};

// Whether a part drawn over `part` hides play: a point of play (its view x and y, and its
// distance in front of the camera) within `margin` of the box and behind the part's nearest
// corner.
bool HidesPlay(const ViewBox& part, std::span<const platform::Vec3> play, float margin);

// Fades a hoop's backboard and stand while they are drawn over the characters or the ball, and
// brings them back once play has moved out from behind them.
class HoopFade : public platform::Component {
public:
    platform::Transform* backboard = nullptr;  // from the template
    platform::Transform* stanchion = nullptr;  // from the template
    float fadedAlpha = 0.25f;                  // from the template: of the parts' own opacity
    float fadeSpeed = 4.f;                     // from the template: opacity per real second
    float margin = 0.03f;                      // from the template: of the view, round a part
    // Play skirting a part's edge would make it blink: it fades once it has hidden play two
    // frames running, and comes back once play has been clear of it this long (real seconds).
    float showDelay = 0.25f;  // from the template
    float alpha = 1.f;
    bool faded = false;
    bool hidingNow = false;  // this frame's answer

    void OnCreate() override;
    void OnAfterFrame() override;

    // Whether the parts hide play in this frame's view.
    bool Hiding() const;

private:
    struct Part {
        platform::MeshView* mesh;
        float opacity;  // its own, unfaded
    };
    std::vector<Part> parts_;
    int hidingFrames_ = 0;
    float clearFor_ = 0.f;
};

}  // namespace hr
