/*
 * Forwards the end of an animation state to the character: when the animator leaves the state, the
 * relay calls ExplodeStand on the controller found below that animator.
 */
#pragma once
#include "characters/CharacterControllerSC.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"

namespace hr {

// On leaving the rocket blast, stands the character up.
class ExplodeStand : public platform::StateRelay {
public:
    platform::Ref<CharacterControllerSC> characterControllerSC;

    void OnStateExit(platform::Animator& animator) override {
        // The search runs on the first exit and again whenever the stored reference is empty; if
        // nothing is found, the exit does nothing.
        if (!characterControllerSC)
            characterControllerSC = animator.FindInChildren<CharacterControllerSC>();
        if (CharacterControllerSC* c = characterControllerSC.Get()) c->ExplodeStand();
    }
};

}  // namespace hr
