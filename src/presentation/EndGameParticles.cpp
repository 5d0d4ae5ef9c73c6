/*
 * Times the confetti at the end of a match and then raises OnEndMatchUI. Everything starts hidden
 * and is hidden again on a scene change; Setup shows the holder only when an npc manager exists,
 * and OnGameOver starts the routine that switches the groups on in order.
 */
#include "presentation/EndGameParticles.h"

#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/SceneObject.h"

namespace hr {

void EndGameParticles::OnCreate() {
    HideAll();
}

void EndGameParticles::OnActivate() {
    subscriptions.Add(bus().OnSceneChange, this, &EndGameParticles::HideAll);
    subscriptions.Add(bus().OnGameOver, this, &EndGameParticles::GameOver);
}

void EndGameParticles::HideAll() {
    for (PGroups& g : sideConfetties)
        for (platform::SceneObject* o : g.group)
            if (o) o->SetActive(false);
    if (particlesHolder) particlesHolder->SetActive(false);
}

void EndGameParticles::Setup() {
    if (particlesHolder) particlesHolder->SetActive(GlobalVariables::npcManager.Get() != nullptr);
}

void EndGameParticles::GameOver(bool, bool) {
    StartRoutine(ShowMustGoOn());
}

platform::Routine EndGameParticles::ShowMustGoOn() {
    for (PGroups& g : sideConfetties) {
        for (platform::SceneObject* o : g.group)
            if (o) o->SetActive(true);
        // The wait also follows the last group: three groups put OnEndMatchUI about 1.5 seconds
        // after the start.
        co_await Wait(0.5f);
    }
    bus().OnEndMatchUI.Raise();
}

void EndGameParticlesController::OnFirstFrame() {
    if (auto* e = GetScene().Find<EndGameParticles>(true)) e->Setup();
}

}  // namespace hr
