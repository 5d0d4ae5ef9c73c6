#pragma once
#include "characters/CharacterControllerSC.h"
#include "characters/CharacterEmptyAnimReceiver.h"

namespace hr {

// The model's animation events that reach a character, by their given names, with the handler
// on the deciding side and on an online client; the client leaves the stand-ups unanswered, as
// the master client's state ends a knock-down there.
struct AnimationMessage {
    const char* name;
    void (CharacterControllerSC::*deciding)();
    void (CharacterEmptyAnimReceiver::*client)();  // null: not registered on a client
};

inline constexpr AnimationMessage kAnimationMessages[] = {
    {"TryingToStealBall", &CharacterControllerSC::TryingToStealBall,
     &CharacterEmptyAnimReceiver::TryingToStealBall},
    {"ShootStart", &CharacterControllerSC::ShootStart, &CharacterEmptyAnimReceiver::ShootStart},
    {"Shoot", &CharacterControllerSC::Shoot, &CharacterEmptyAnimReceiver::Shoot},
    {"DunkReleaseBall", &CharacterControllerSC::DunkReleaseBall,
     &CharacterEmptyAnimReceiver::DunkReleaseBall},
    {"DunkToGround", &CharacterControllerSC::DunkToGround,
     &CharacterEmptyAnimReceiver::DunkToGround},
    {"Stand", &CharacterControllerSC::Stand, nullptr},
    {"LightingStand", &CharacterControllerSC::LightingStand, nullptr},
    {"ExplodeStand", &CharacterControllerSC::ExplodeStand, nullptr},
};

}  // namespace hr
