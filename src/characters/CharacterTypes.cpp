/*
 * Describes the character components to the platform so that templates and scenes can create them
 * by name and fill their fields. Each registration pairs a type with a string and a list of member
 * pointers: Add exposes a field to template data, while RemapOnly covers a reference that code
 * assigns at run time. CharacterType is a plain struct held inside a component, so it is described
 * separately. The animation state relays come last, registered as factories under their own names.
 * The strings are independent of the C++ identifiers, so renaming a member does not rename its
 * entry.
 */
#include <memory>

#include "characters/CallStand.h"
#include "characters/CharacterControllerSC.h"
#include "characters/CharacterEmptyAnimReceiver.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTalentController.h"
#include "characters/CharacterType.h"
#include "characters/CharacterTypeController.h"
#include "characters/ExplodeStand.h"
#include "characters/GoalTriggerController.h"
#include "characters/GrabBallTrigger.h"
#include "characters/HoopController.h"
#include "characters/HoopTriggerController.h"
#include "characters/LightingStand.h"
#include "characters/LookAtTarget.h"
#include "characters/PlayerController.h"
#include "characters/PointTrigger.h"
#include "characters/PositionLimitController.h"
#include "characters/SantraStillDone.h"
#include "characters/SoundEventController.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Reflect.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;
using platform::RegisterStruct;

// Only what templates and scenes set is added; the rest is match state the code fills in, and
// its references are listed only so a copy remaps them.
void RegisterCharacterTypes() {
    using CM = CharacterManagerSC;
    // Bound by reference so that the entries land in the shared registry and not in a local copy.
    auto& reg = ComponentRegistry::Global();
    // The Add entries match the fields the header marks as coming from the template, and the
    // RemapOnly ones are references assigned during a match. A new pointer member belongs in one
    // group or the other, or a copied character gets no remap for it. The three shot percentages
    // are absent because set-up copies them from the talent component.
    reg.Register<CM>("CharacterManagerSC",
                     FieldList<CM>()
                         .Add("speed", &CM::speed)
                         .Add("animator", &CM::animator)
                         .Add("ballBounceAnimator", &CM::ballBounceAnimator)
                         .Add("ballHolder", &CM::ballHolder)
                         .Add("dunkBallHolder", &CM::dunkBallHolder)
                         .Add("hip", &CM::hip)
                         .Add("shootPos", &CM::shootPos)
                         .Add("particleTrailHolder", &CM::particleTrailHolder)
                         .Add("grabBallTrigger", &CM::grabBallTrigger)
                         .Add("pointTrigger", &CM::pointTrigger)
                         .Add("looseBallPercentage", &CM::looseBallPercentage)
                         .Add("cantStealBallPercentage", &CM::cantStealBallPercentage)
                         .Add("mover", &CM::mover)
                         .Add("rgBody", &CM::rgBody)
                         .Add("colider", &CM::colider)
                         .Add("characterTypeController", &CM::characterTypeController)
                         .RemapOnly("myHoopController", &CM::myHoopController)
                         .RemapOnly("point2Collider", &CM::point2Collider)
                         .RemapOnly("point5Collider", &CM::point5Collider)
                         .RemapOnly("santraPos", &CM::santraPos)
                         .RemapOnly("cornerPos", &CM::cornerPos)
                         .RemapOnly("endMatchPos", &CM::endMatchPos)
                         .RemapOnly("inertia", &CM::inertia)
                         .RemapOnly("mainCamera", &CM::mainCamera)
                         .RemapOnly("oppCharacterManagerSC", &CM::oppCharacterManagerSC)
                         .RemapOnly("networkPlayer", &CM::networkPlayer));
    reg.Register<CharacterTalentController>(
        "CharacterTalentController",
        FieldList<CharacterTalentController>()
            .Add("twoPointPercentage", &CharacterTalentController::twoPointPercentage)
            .Add("threePointPercentage", &CharacterTalentController::threePointPercentage)
            .Add("fivePointPercentage", &CharacterTalentController::fivePointPercentage));
    // Has no name string, since it is not a component: it describes the elements of the
    // characterTypes list registered next.
    RegisterStruct<CharacterType>(FieldList<CharacterType>()
                                      .Add("name", &CharacterType::name)
                                      .Add("gameObjects", &CharacterType::gameObjects)
                                      .Add("kitColor", &CharacterType::kitColor));
    // The two lists must agree: SetCharacterWithIND hides only what allObjects holds, so an object
    // named by a look but missing there stays visible after a switch to another look.
    reg.Register<CharacterTypeController>(
        "CharacterTypeController",
        FieldList<CharacterTypeController>()
            .Add("allObjects", &CharacterTypeController::allObjects)
            .Add("characterTypes", &CharacterTypeController::characterTypes));
    // Both references may be null: without trigger CanDunk refuses every dunk, and without
    // dunkPosesHolder DunkStart skips turning the landing spots.
    reg.Register<HoopController>("HoopController",
                                 FieldList<HoopController>()
                                     .Add("trigger", &HoopController::trigger)
                                     .Add("dunkPosesHolder", &HoopController::dunkPosesHolder));
    // Nothing here is template data; all three references are filled in by code.
    reg.Register<PlayerController>(
        "PlayerController",
        FieldList<PlayerController>()
            .RemapOnly("mainCamera", &PlayerController::mainCamera)
            .RemapOnly("rgBody", &PlayerController::rgBody)
            .RemapOnly("characterManagerSC", &PlayerController::characterManagerSC));
    // Unlike the player controller's rgBody, this one is set in the template, together with the
    // limits.
    reg.Register<PositionLimitController>(
        "PositionLimitController", FieldList<PositionLimitController>()
                                       .Add("rgBody", &PositionLimitController::rgBody)
                                       .Add("limitX", &PositionLimitController::limitX)
                                       .Add("limitZ", &PositionLimitController::limitZ)
                                       .Add("posYLimit", &PositionLimitController::posYLimit));
    reg.Register<CharacterControllerSC>(
        "CharacterControllerSC",
        FieldList<CharacterControllerSC>().RemapOnly("characterManagerSC",
                                                     &CharacterControllerSC::characterManagerSC));
    // The character reference starts null and takes no template value, so code has to assign it.
    reg.Register<CharacterEmptyAnimReceiver>(
        "CharacterEmptyAnimReceiver",
        FieldList<CharacterEmptyAnimReceiver>().RemapOnly(
            "characterManagerSC", &CharacterEmptyAnimReceiver::characterManagerSC));
    // Here the template itself links the trigger to its character, as it does for PointTrigger and
    // SoundEventController below.
    reg.Register<GrabBallTrigger>(
        "GrabBallTrigger", FieldList<GrabBallTrigger>().Add("characterManagerSC",
                                                            &GrabBallTrigger::characterManagerSC));
    reg.Register<PointTrigger>(
        "PointTrigger",
        FieldList<PointTrigger>().Add("characterManagerSC", &PointTrigger::characterManagerSC));
    // This reference decides whose goal counts: OnTriggerEnter compares it with the ball's
    // whoisShooting, and while it is null a ball passing through is ignored.
    reg.Register<GoalTriggerController>(
        "GoalTriggerController",
        FieldList<GoalTriggerController>().RemapOnly("characterManagerSC",
                                                     &GoalTriggerController::characterManagerSC));
    // Registered by name alone, with no field offered to templates or to the remap.
    reg.Register<HoopTriggerController>("HoopTriggerController");
    reg.Register<SoundEventController>(
        "SoundEventController",
        FieldList<SoundEventController>().Add("characterManagerSC",
                                              &SoundEventController::characterManagerSC));
    reg.Register<LookAtTarget>(
        "LookAtTarget", FieldList<LookAtTarget>()
                            .Add("immediateLookOnEnable", &LookAtTarget::immediateLookOnEnable)
                            .Add("lookAtTransform", &LookAtTarget::lookAtTransform)
                            .Add("damp", &LookAtTarget::damp));

    // The character controller asset names these on its states.
    using platform::StateRelays;
    // Each factory builds a new relay per call and hands its ownership to the caller, so no relay
    // object is shared through the registration. The string has to match the asset's spelling
    // exactly.
    StateRelays::Register("CallStand", [] { return std::make_unique<CallStand>(); });
    StateRelays::Register("LightingStand", [] { return std::make_unique<LightingStand>(); });
    StateRelays::Register("ExplodeStand", [] { return std::make_unique<ExplodeStand>(); });
    StateRelays::Register("SantraStillDone", [] { return std::make_unique<SantraStillDone>(); });
}

}  // namespace hr
