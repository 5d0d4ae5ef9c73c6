/*
 * Switches the parts of a built court on or off to suit practice or a match, and picks the court
 * look on show. Setup must run after the opponent has registered itself, because that registration
 * alone decides the variant; it then calls ChangeCourt for the look. OnFrame relies on the camera
 * Setup stored and does nothing without it.
 */
#include "flow/CourtSetupController.h"

#include "characters/HoopController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "presentation/crowd/SeatsCulling.h"

namespace hr {

namespace {
void Show(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(platform::Transform* t, bool on) {
    if (t) t->Object().SetActive(on);
}
}  // namespace

void CourtSetupController::Setup() {
    cameraMain = platform::Camera::Main(GetScene());
    bool match = static_cast<bool>(GlobalVariables::npcManager);
    if (npcHoopController) npcHoopController->Object().SetActive(match);
    Show(npcPoint2Collider, match);
    Show(npcPoint5Collider, match);
    Show(npcCornerPosTransform, match);
    Show(npcSantraPosTransform, match);
    Show(npcEndMatchPosTransform, match);
    Show(playerCornerPosTransform, match);
    Show(playerSantraPosTransform, match);
    Show(playerEndMatchPosTransform, match);
    // The zones the player on this phone scores from, in a match too. The online client plays
    // the far side under a camera turned round: its zones are the court's turned round.
    Show(pointTexts, true);
    if (pointTexts) {
        bool farSide = GlobalVariables::multiPlayer && !GlobalVariables::masterClient;
        pointTexts->GetTransform().SetLocalRotation(
            platform::EulerDegrees({0.f, farSide ? 180.f : 0.f, 0.f}));
    }
    Show(inlfa, match);
    ChangeCourt(!GlobalVariables::marketingUI);
    if (auto* seats = GetScene().Find<SeatsCulling>(true)) seats->Setup();
}

void CourtSetupController::ChangeCourt(bool randomize) {
    for (auto* c : courts) Show(c, false);
    int count = static_cast<int>(courts.size());
    if (count == 0) return;
    // A reference, so the wrapped value stays in the global. With three courts, 3 becomes 0 and -1
    // becomes 2, so a caller can step the index by one either way and pass randomize as false.
    int& ind = GlobalVariables::courtInd;
    if (randomize) ind = platform::Random::Range(0, count);
    if (ind > count - 1)
        ind = 0;
    else if (ind < 0)
        ind = count - 1;
    Show(courts[ind], true);
}

void CourtSetupController::DisableTriggers() {
    for (HoopController* h : {playerHoopController, npcHoopController})
        if (h && h->trigger) h->trigger->Object().SetActive(false);
    Show(playerPoint2Collider, false);
    Show(npcPoint2Collider, false);
    Show(playerPoint5Collider, false);
    Show(npcPoint5Collider, false);
}

void CourtSetupController::OnFrame() {
    if (!GetEngine().Drawn() || !cameraMain || !inlfa || !inlfa->ActiveSelf()) return;
    for (platform::Transform* child : inlfa->GetTransform().Children()) {
        platform::Vec3 v = cameraMain->WorldToViewportPoint(child->Position());
        // Viewport coordinates run from 0 to 1 across the view, so a child stays on until it is a
        // tenth of the view past an edge: an x of 1.05 is kept, 1.15 is hidden.
        bool inView = v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
        if (child->Object().ActiveSelf() != inView) child->Object().SetActive(inView);
    }
}

}  // namespace hr
