/*
 * Pops up the points of a score as a label and flies it to the total it adds to. ShowPointText
 * places the label and schedules GO; GO hangs it under the destination and sets the flag go;
 * OnPhysicsStep then moves it until it touches the total, brings it home and calls UpdateScore.
 * Positions are worked out in screen pixels, because the label changes parents on the way and its
 * local coordinates change meaning with each one. ScreenRect reads such a position and
 * SetScreenCentre writes one.
 */
#include "ui/PointTextController.h"

#include <fmt/format.h>
#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "ui/GameUIController.h"

namespace hr {

using platform::Vec2;
using platform::Vec3;

namespace {
// Laid out the way the interface draws it: anchors stretch over the real screen, sizes and
// offsets scale from the reference canvas.
platform::UiRect ScreenRect(const platform::SceneObject& o, Vec2 screen) {
    // Collected from the widget up to the root and then placed in reverse, because each rectangle
    // is laid out inside its parent's. Transforms without a RectLayout are skipped and do not
    // affect the result.
    std::vector<const platform::RectLayout*> chain;
    for (const platform::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (auto* l = t->Object().Get<platform::RectLayout>()) chain.push_back(l);
    platform::UiRect r{{0.f, 0.f}, screen};
    float scale = platform::ui::Scale(screen);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r = platform::ui::Place(**it, r, scale);
    return r;
}
}  // namespace

// For "+3" at size 100 this gives 168 by 73. The length is counted in bytes, which equals
// characters for plain digits and signs.
Vec2 InkSize(std::string_view text, float fontSize) {
    // The widest of the font's digits and its plus sign are under 0.84 em; capitals 0.73 em.
    return {0.84f * fontSize * static_cast<float>(text.size()), 0.73f * fontSize};
}

bool BoxesMeet(Vec2 centreA, Vec2 sizeA, Vec2 centreB, Vec2 sizeB) {
    // The gap is the distance between centres less half of both sizes, per axis. Centres 10 apart
    // with widths 8 and 14 give 10 - 11 = -1, an overlap; boxes that just share an edge give 0 and
    // do not meet.
    Vec2 gap = glm::abs(centreA - centreB) - 0.5f * (sizeA + sizeB);
    return gap.x < 0.f && gap.y < 0.f;
}

Vec2 PointTextController::Screen() const {
    auto* ui = GetEngine().FindService<platform::UiSystem>();
    return ui ? ui->ScreenSize() : platform::ui::kReference;
}

Vec2 PointTextController::ScreenCentre(const platform::SceneObject& widget) const {
    return ScreenRect(widget, Screen()).Centre();
}

platform::RectLayout* PointTextController::Layout() const {
    return pointText ? pointText->Object().Get<platform::RectLayout>() : nullptr;
}

void PointTextController::SetScreenCentre(Vec2 centre) {
    platform::RectLayout* l = Layout();
    if (!l) return;
    // Placed by its centre from the parent's corner, whatever its anchors said.
    Vec2 screen = Screen();
    platform::Transform* parent = pointText->GetTransform().Parent();
    platform::UiRect p =
        parent ? ScreenRect(parent->Object(), screen) : platform::UiRect{Vec2(0.f), screen};
    l->anchorMin = l->anchorMax = Vec2(0.f);
    l->pivot = Vec2(0.5f);
    // Screen pixels become reference canvas units, which is what ScreenRect scales back up when it
    // reads the position.
    l->position = (centre - p.min) / platform::ui::Scale(screen);
}

void PointTextController::OnCreate() {
    if (pointText) pointTextTransformParent = pointText->GetTransform().Parent();
    RegisterCall("GO", [this] { GO(); });
}

void PointTextController::ShowPointText(Vec3 pos, int point, int _score, bool _player,
                                        bool _doubleText, bool _perfectShotText,
                                        platform::Transform* destination) {
    if (doubleText) doubleText->SetActive(_doubleText);
    if (perfectShotText) perfectShotText->SetActive(_perfectShotText);
    float height = 0.5f;
    if (platform::Camera* cam = platform::Camera::Main(GetScene()))
        height = std::clamp(cam->WorldToViewportPoint(pos + Vec3(0.f, 1.2f, 0.f)).y, 0.15f, 0.85f);
    // Stops a flight still under way before the label is moved, or the next physics step would
    // pull it on towards the old destination.
    go = false;
    if (pointText && pointTextTransformParent)
        pointText->GetTransform().SetParent(pointTextTransformParent, false);
    // Must follow the change of parent, since the position is computed against the parent the
    // label has now.
    SetScreenCentre(Vec2(0.5f, height) * Screen());
    if (pointText) pointText->GetTransform().SetLocalScale(Vec3(1.f));
    destinationTransform = destination;
    player = _player;
    score = _score;
    if (pointText) pointText->text = fmt::format("+{}", point);
    // The player's label closes in twice as fast as the opponent's.
    damp = player ? 10.f : 5.f;
    // Nothing else ends the label's appearance: it flies once it has been seen.
    CancelCall("GO");
    // Cancelling first gives a second score its full showTime, instead of the rest of the first
    // one's.
    CallLater("GO", showTime);
}

void PointTextController::GO() {
    if (!pointText || !destinationTransform) return;
    go = true;
    // Measured before the parent changes and written back after it, so the label does not jump
    // when it leaves its home.
    Vec2 at = ScreenCentre(pointText->Object());
    pointText->GetTransform().SetParent(destinationTransform, true);
    SetScreenCentre(at);
}

void PointTextController::OnPhysicsStep() {
    if (!go || !pointText || !destinationTransform) return;
    // The share of the remaining way covered in this step. A step of 0.02 s with damp 10 would
    // give 0.2, a fifth of the gap; the clamp keeps a large damp from overshooting.
    float k = std::clamp(platform::Time::kFixedDeltaTime * damp, 0.f, 1.f);
    Vec2 at = ScreenCentre(pointText->Object());
    Vec2 to = ScreenCentre(destinationTransform->Object());
    at += (to - at) * k;
    SetScreenCentre(at);
    platform::Transform& t = pointText->GetTransform();
    t.SetLocalScale(t.LocalScale() + (Vec3(0.5f) - t.LocalScale()) * k);
    // It lands where it would first touch the old total ("+3" over "2" reads "+32"); within
    // one reference pixel in any case, so the label is seen to fly on any screen.
    const float scale = platform::ui::Scale(Screen());
    bool touches = false;
    if (auto* total = destinationTransform->Object().Get<platform::Text>())
        touches =
            BoxesMeet(at, InkSize(pointText->text, pointText->fontSize) * scale * t.LocalScale().x,
                      to, InkSize(total->text, total->fontSize) * scale);
    if (!touches && glm::length(to - at) > scale) return;
    go = false;
    if (pointTextTransformParent) t.SetParent(pointTextTransformParent, false);
    t.SetLocalPosition(Vec3(0.f));
    t.SetLocalScale(Vec3(1.f));
    if (gameUIController) gameUIController->UpdateScore(player, score);
}

}  // namespace hr
