/*
 * Runs the spectators from lists that share one index per place. OnCreate fills the lists from the
 * holder's children and hides the holder; AudiencesController calls Setup on the first frame,
 * which applies the setting and aims the heads. OnFrame then switches places on and off by view.
 * Happy books a delayed Idle, and once gameOver is set Idle calls Happy again, so the cheering
 * goes on.
 */
#include "presentation/crowd/Audiences.h"

#include "ball/BallController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/animation/AnimationIK.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "presentation/crowd/ViewMargin.h"

namespace hr {

void Audiences::OnCreate() {
    // Happy cancels and books this call by name. It is registered before the early return, so the
    // name is known even without a holder.
    RegisterCall("Idle", [this] { Idle(); });
    audiences.clear();
    animators.clear();
    fullBodyIKs.clear();
    sittings.clear();
    if (!audiencesHolder) return;
    const std::vector<platform::Transform*> places = audiencesHolder->GetTransform().Children();
    // All lists get full length first, so a place without a model keeps null and false entries and
    // index i still means child i.
    audiences.resize(places.size());
    animators.resize(places.size(), nullptr);
    fullBodyIKs.resize(places.size(), nullptr);
    sittings.resize(places.size(), false);
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i]->ChildCount() == 0) continue;
        // The model's clips carry no root motion: the place alone decides where it stands.
        platform::SceneObject& model = places[i]->Child(0).Object();
        animators[i] = model.Get<platform::Animator>();
        fullBodyIKs[i] = model.Get<platform::LookAtIK>();
        if (animators[i]) animators[i]->onlyShows = true;
        if (fullBodyIKs[i]) fullBodyIKs[i]->onlyShows = true;
        if (AudienceCH* ch = model.Get<AudienceCH>()) {
            audiences[i] = ch;
            // The flag is copied before its component is destroyed; later code reads only
            // sittings.
            sittings[i] = ch->sitting;
            GetScene().Destroy(*ch);
        }
    }
    audiencesHolder->SetActive(false);
}

void Audiences::OnActivate() {
    subscriptions.Add(bus().OnAudienceHappy, this, &Audiences::Happy);
    subscriptions.Add(bus().OnGameOver, this, &Audiences::GameOver);
}

void Audiences::Setup() {
    // Without an npc manager the crowd stays hidden. Returning before cameraMain is set also makes
    // OnFrame leave early.
    if (!GlobalVariables::npcManager) {
        if (audiencesHolder) audiencesHolder->SetActive(false);
        return;
    }
    cameraMain = platform::Camera::Main(GetScene());
    platform::SettingsStore* settings = GetEngine().Settings();
    // Only a stored value of 1 shows the crowd; a missing store or an unset key counts as off.
    if (audiencesHolder)
        audiencesHolder->SetActive(settings && settings->GetInt(Config::PP_Audience, 0) == 1);
    platform::Transform* ball = nullptr;
    if (BallController* b = GlobalVariables::ballController.Get()) ball = &b->GetTransform();
    for (platform::LookAtIK* ik : fullBodyIKs) {
        if (!ik) continue;
        // Without a ball controller this clears the target.
        ik->target = ball;
        ik->weight = Config::audienceLookAtWeight;
    }
    for (size_t i = 0; i < animators.size(); ++i)
        if (animators[i]) animators[i]->SetBool(Config::animatorSitting, sittings[i]);
    Idle();
}

void Audiences::OnFrame() {
    platform::Camera* camera = cameraMain.Get();
    if (!GetEngine().Drawn() || !camera || !audiencesHolder ||
        !audiencesHolder->IsActiveInHierarchy())
        return;
    const std::vector<platform::Transform*>& places = audiencesHolder->GetTransform().Children();
    for (size_t i = 0; i < places.size(); ++i) {
        platform::SceneObject& place = places[i]->Object();
        bool inView = NearView(*camera, places[i]->Position());
        if (place.ActiveSelf() != inView) place.SetActive(inView);
        // Written on each drawn frame in view, so a place that was just switched on gets its flag
        // as well. The size check covers children added to the holder after OnCreate.
        if (inView && i < animators.size() && animators[i])
            animators[i]->SetBool(Config::animatorSitting, sittings[i]);
    }
}

void Audiences::Idle() {
    if (gameOver) {
        Happy();
        return;
    }
    for (platform::Animator* a : animators) {
        if (!a) continue;
        // Each animator draws its own number, so neighbours need not move alike.
        a->SetFloat(Config::animatorAnimID, static_cast<float>(platform::ShowRandom::Range(0, 6)));
        a->SetBool(Config::animatorGoal, false);
    }
}

void Audiences::Happy() {
    for (platform::Animator* a : animators) {
        if (!a) continue;
        a->SetFloat(Config::animatorAnimID, static_cast<float>(platform::ShowRandom::Range(0, 4)));
        a->SetBool(Config::animatorGoal, true);
    }
    // Dropping the pending call first makes a new cheer restart the wait; otherwise the earlier
    // booking could end it too soon.
    CancelCall("Idle");
    CallLater("Idle", platform::ShowRandom::Range(Config::audienceToIdleMinTime,
                                                  Config::audienceToIdleMaxTime));
}

void Audiences::GameOver(bool, bool) {
    platform::Camera* camera = cameraMain.Get();
    // cameraMain is empty if Setup returned early or found no camera, so the search is repeated
    // here.
    if (!camera) camera = platform::Camera::Main(GetScene());
    platform::Transform* look = camera ? &camera->GetTransform() : nullptr;
    for (platform::LookAtIK* ik : fullBodyIKs)
        if (ik) ik->target = look;
    gameOver = true;
    Happy();
}

void AudiencesController::OnFirstFrame() {
    if (auto* a = GetScene().Find<Audiences>(true)) a->Setup();
}

}  // namespace hr
