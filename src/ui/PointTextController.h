#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace hr {

class GameUIController;

// The box a line of the interface's text inks, centred on its label, in the text's pixels: wide
// enough for the font's digits and signs, as tall as its capitals.
platform::Vec2 InkSize(std::string_view text, float fontSize);
// Whether two boxes, given by their centres and sizes, cover each other anywhere.
bool BoxesMeet(platform::Vec2 centreA, platform::Vec2 sizeA, platform::Vec2 centreB,
               platform::Vec2 sizeB);

// The points of a score: they pop up at the height of the score, then fly to the scorer's
// score label, which shows the new total the moment they reach it; the two never overlap.
class PointTextController : public platform::Component {
public:
    GameUIController* gameUIController = nullptr;      // from the scene
    platform::Text* pointText = nullptr;               // from the scene: the label that flies
    platform::SceneObject* doubleText = nullptr;       // from the scene: the golden-ball badge
    platform::SceneObject* perfectShotText = nullptr;  // from the scene: the fire-ball badge
    platform::Transform* pointTextTransformParent = nullptr;
    platform::Transform* destinationTransform = nullptr;
    bool player = false;
    int score = 0;
    bool go = false;
    float damp = 10.f;
    // How long the label shows the points before it flies; its appearance, in game seconds.
    float showTime = 0.6f;

    void OnCreate() override;
    void OnPhysicsStep() override;

    void ShowPointText(platform::Vec3 pos, int point, int _score, bool _player, bool _doubleText,
                       bool _perfectShotText, platform::Transform* destination);
    void GO();

private:
    platform::RectLayout* Layout() const;
    // The screen the interface is laid out on, in pixels (origin bottom-left).
    platform::Vec2 Screen() const;
    platform::Vec2 ScreenCentre(const platform::SceneObject& widget) const;
    void SetScreenCentre(platform::Vec2 centre);
};

}  // namespace hr
