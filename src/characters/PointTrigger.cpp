/*
 * Keeps the character's point value in step with the zone volumes it enters and leaves. Each event
 * is first matched to one of the character's two zones, then the zone rules compute the new value
 * from the old one.
 */
#include "characters/PointTrigger.h"

#include "characters/CharacterManagerSC.h"
#include "characters/CharacterRules.h"
#include "platform/physics/Collider.h"

namespace hr {

namespace {
// Zones are recognised by the address of their transform, so other colliders, and zones not yet
// assigned, give none.
ZoneVolume VolumeOf(const CharacterManagerSC& c, platform::Collider& other) {
    platform::Transform* zone = &other.GetTransform();
    if (zone == c.point2Collider) return ZoneVolume::twoPoint;
    if (zone == c.point5Collider) return ZoneVolume::fivePoint;
    return ZoneVolume::none;
}
}  // namespace

void PointTrigger::OnCreate() {
    Object().SetActive(false);
}

void PointTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!characterManagerSC) return;
    // A reference, so the assignment below writes straight into the character.
    int& point = characterManagerSC->point;
    point = ZoneValueOnEnter(VolumeOf(*characterManagerSC, other), point);
}

void PointTrigger::OnTriggerLeave(platform::Collider& other) {
    if (!characterManagerSC) return;
    int& point = characterManagerSC->point;
    point = ZoneValueOnLeave(VolumeOf(*characterManagerSC, other), point);
}

}  // namespace hr
