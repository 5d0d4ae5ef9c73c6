#pragma once
#include "characters/CharacterManagerSC.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"

namespace hr {

// On leaving a celebration played on the spot, ends the character's Santra.
class SantraStillDone : public platform::StateRelay {
public:
    platform::Ref<CharacterManagerSC> characterManagerSC;

    void OnStateExit(platform::Animator& animator) override {
        if (!characterManagerSC) characterManagerSC = animator.FindInChildren<CharacterManagerSC>();
        if (CharacterManagerSC* c = characterManagerSC.Get()) c->SantraDone_M();
    }
};

}  // namespace hr
