#include "characters/PointTrigger.h"

#include "characters/CharacterManagerSC.h"
#include "platform/physics/Collider.h"

namespace hr {

void PointTrigger::OnCreate() {
    Object().SetActive(false);
}

void PointTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!characterManagerSC) return;
    platform::Transform* zone = &other.GetTransform();
    if (zone == characterManagerSC->point2Collider)
        characterManagerSC->point = 2;
    else if (zone == characterManagerSC->point5Collider)
        characterManagerSC->point = 5;
}

void PointTrigger::OnTriggerLeave(platform::Collider& other) {
    if (!characterManagerSC) return;
    platform::Transform* zone = &other.GetTransform();
    // Between the two volumes lies the 3-point zone.
    if (zone == characterManagerSC->point2Collider || zone == characterManagerSC->point5Collider)
        characterManagerSC->point = 3;
}

}  // namespace hr
