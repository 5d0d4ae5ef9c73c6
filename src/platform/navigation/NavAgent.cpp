/*
 * Gives an object's script its commands and queries for one agent of the Detour crowd. State is
 * shared with NavigationWorld through link_, and queries read the live crowd agent, falling back
 * to the transform or to zero values when there is none. The destination flag is kept apart from
 * the crowd's own target state, so path queries check both.
 */
#include "platform/navigation/NavAgent.h"

#include <DetourCrowd.h>

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace hr::platform {

namespace {

bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavAgent::OnActivate() {
    GetEngine().Service<NavigationWorld>().Register(*this);
}

void NavAgent::OnDeactivate() {
    if (link_.world) link_.world->Unregister(*this);
}

bool NavAgent::SetDestination(Vec3 target) {
    // This check also guarantees that link_.world is set for the call below.
    if (!IsOnNavMesh()) return false;
    return link_.world->RequestTarget(*this, target);
}

Vec3 NavAgent::Destination() const {
    return link_.hasDestination ? link_.destination : GetTransform().Position();
}

float NavAgent::RemainingDistance() const {
    if (!link_.hasDestination) return 0.f;
    const dtCrowdAgent* ag = link_.world ? link_.world->CrowdAgent(*this) : nullptr;
    if (!ag) return glm::distance(GetTransform().Position(), link_.destination);
    Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Corners are only current for a settled path.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::distance(at, link_.destination);
    // Adds up the legs from corner to corner. From (0, 0, 0) over (3, 0, 0) to a final corner (3,
    // 0, 4) it gives 3 + 4 = 7.
    float total = 0.f;
    Vec3 last = at;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        total += glm::distance(last, c);
        last = c;
    }
    // The crowd looks only a few corners ahead.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        total += glm::distance(last, link_.destination);
    return total;
}

bool NavAgent::PathPending() const {
    const dtCrowdAgent* ag = link_.world ? link_.world->CrowdAgent(*this) : nullptr;
    return ag && link_.hasDestination && Pending(*ag);
}

bool NavAgent::HasPath() const {
    const dtCrowdAgent* ag = link_.world ? link_.world->CrowdAgent(*this) : nullptr;
    // A target that is still only being requested is left out below, so PathPending can be true
    // while this is false.
    if (!ag || !link_.hasDestination) return false;
    // While the full path is searched for, the agent already walks the first part of it.
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavAgent::Velocity() const {
    const dtCrowdAgent* ag = link_.world ? link_.world->CrowdAgent(*this) : nullptr;
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.f);
}

void NavAgent::ResetPath() {
    link_.hasDestination = false;
    if (link_.world && link_.world->CrowdAgent(*this))
        link_.world->crowd_->resetMoveTarget(link_.index);
}

bool NavAgent::Warp(Vec3 position) {
    // Dropped before anything can fail, so even an unsuccessful warp forgets the old destination.
    link_.hasDestination = false;
    if (!link_.world || !link_.world->crowd_ || link_.index < 0) {
        GetTransform().SetPosition(position);
        return false;
    }
    bool onMesh = link_.world->Place(*this, position, false);
    if (!onMesh) GetTransform().SetPosition(position);
    // Read back from the transform after either outcome, so the record matches where the object
    // really stands.
    link_.written = GetTransform().Position();
    return onMesh;
}

bool NavAgent::IsOnNavMesh() const {
    const dtCrowdAgent* ag = link_.world ? link_.world->CrowdAgent(*this) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace hr::platform
