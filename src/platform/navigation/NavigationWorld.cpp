#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/navigation/NavAgent.h"

namespace hr::platform {

void NavigationWorld::FreeCrowd::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

namespace {

// A script that moved the object by less than this did not move it.
constexpr float kMovedEpsilon = 1e-4f;
// Part of the acceleration the braking curve plans with; the rest covers the frame-late start.
constexpr float kBrakeShare = 0.8f;
// Slower than this the heading is noise and the object keeps facing where it was.
constexpr float kMinTurnSpeed = 0.05f;
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

Vec3 ToVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

// NaN and negatives count as zero: a bad field in a script must not poison the crowd.
float NonNegative(float x) {
    return x > 0.f ? x : 0.f;
}

void FillParams(const NavAgent& a, dtCrowdAgentParams& p) {
    // Detour divides by the radius when it eases an agent in at the end of its path.
    p.radius = std::min(a.radius > 0.05f ? a.radius : 0.05f, NavigationWorld::kMaxAgentRadius);
    p.height = a.height > 0.1f ? a.height : 0.1f;
    p.maxAcceleration = NonNegative(a.acceleration);
    p.maxSpeed = NonNegative(a.speed);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 0.f;
    p.updateFlags = kUpdateFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(&a);
}

// Detour scales its agents' desired speed down linearly over the last two radii of a path;
// this is that factor, so the braking curve below can take its place rather than stack on it.
float DetourEaseIn(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return 1.f;
    const float* end = &ag.cornerVerts[(ag.ncorners - 1) * 3];
    float range = ag.params.radius * 2.f;
    float d = std::hypot(end[0] - ag.npos[0], end[2] - ag.npos[2]);
    return std::min(d, range) / range;
}

Quat TurnToward(Quat from, Quat to, float maxDegrees) {
    float cosHalf = std::min(1.f, std::abs(glm::dot(from, to)));
    float degrees = glm::degrees(2.f * std::acos(cosHalf));
    if (degrees <= maxDegrees) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / degrees));
}

}  // namespace

NavigationWorld::NavigationWorld(Engine&) {}

NavigationWorld::~NavigationWorld() {
    for (NavAgent* a : agents_) {
        a->link_.world = nullptr;
        a->link_.index = -1;
    }
}

void NavigationWorld::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    ++meshChanges_;
    crowd_.reset();
    for (NavAgent* a : agents_) a->link_.index = -1;
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->Detour())) {
        crowd_.reset();
        throw std::runtime_error("NavigationWorld: the crowd could not be set up on the mesh");
    }
    for (NavAgent* a : agents_) Attach(*a);
}

void NavigationWorld::Register(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    if (agents_.size() >= static_cast<size_t>(kMaxAgents))
        throw std::invalid_argument(
            fmt::format("NavAgent on \"{}\": {} agents are active already, the most there can be",
                        agent.Object().name, kMaxAgents));
    agents_.push_back(&agent);
    agent.link_.world = this;
    Attach(agent);
}

void NavigationWorld::Unregister(NavAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    if (crowd_ && agent.link_.index >= 0) crowd_->removeAgent(agent.link_.index);
    agents_.erase(it);
    agent.link_.index = -1;
    agent.link_.world = nullptr;
    agent.link_.hasDestination = false;
}

void NavigationWorld::Attach(NavAgent& agent) {
    if (!crowd_ || agent.link_.index >= 0) return;
    Place(agent, agent.GetTransform().Position(), false);
}

bool NavigationWorld::Place(NavAgent& agent, Vec3 p, bool keepMotion) {
    NavAgent::Link& link = agent.link_;
    Vec3 velocity(0.f);
    if (link.index >= 0) {
        if (keepMotion) velocity = ToVec(crowd_->getAgent(link.index)->vel);
        crowd_->removeAgent(link.index);
        link.index = -1;
    }
    Vec3 at = p;
    mesh_->ClosestPoint(p, &at);
    dtCrowdAgentParams params{};
    FillParams(agent, params);
    // Never full: registration stops at kMaxAgents, the crowd's size.
    link.index = crowd_->addAgent(&at.x, &params);
    if (link.index < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(link.index);
    bool onMesh = ag->state == DT_CROWDAGENT_STATE_WALKING;
    if (onMesh && keepMotion) std::copy(&velocity.x, &velocity.x + 3, ag->vel);
    if (link.hasDestination && (!onMesh || !RequestTarget(agent, link.destination)))
        link.hasDestination = false;
    Transform& t = agent.GetTransform();
    if (onMesh) t.SetPosition(ToVec(ag->npos));
    link.written = t.Position();
    return onMesh;
}

bool NavigationWorld::RequestTarget(NavAgent& agent, Vec3 target) {
    if (!crowd_ || agent.link_.index < 0 || !std::isfinite(target.x) || !std::isfinite(target.y) ||
        !std::isfinite(target.z))
        return false;
    dtPolyRef ref = 0;
    float snapped[3];
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    if (dtStatusFailed(query->findNearestPoly(&target.x, &NavMesh::kSearchHalfExtents.x,
                                              crowd_->getFilter(0), &ref, snapped)) ||
        !ref)
        return false;
    if (!crowd_->requestMoveTarget(agent.link_.index, ref, snapped)) return false;
    agent.link_.destination = ToVec(snapped);
    agent.link_.hasDestination = true;
    return true;
}

void NavigationWorld::PushParameters(NavAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.link_.index);
    dtCrowdAgentParams params = ag->params;
    FillParams(agent, params);
    float top = params.maxSpeed;
    if (agent.link_.stopped) {
        top = 0.f;
    } else if (agent.link_.hasDestination) {
        // Brake so as to come to rest at the stopping distance: once inside it the allowed
        // speed is zero and the crowd slows the agent within its acceleration.
        float gap = agent.RemainingDistance() - NonNegative(agent.stoppingDistance);
        float brake = std::sqrt(2.f * kBrakeShare * params.maxAcceleration * NonNegative(gap));
        float wanted = std::min(top, brake);
        float ease = DetourEaseIn(*ag);
        top = ease > 0.f ? std::min(top, wanted / ease) : wanted;
    }
    params.maxSpeed = top;
    crowd_->updateAgentParameters(agent.link_.index, &params);
}

void NavigationWorld::WriteBack(NavAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.link_.index);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    Transform& t = agent.GetTransform();
    t.SetPosition(ToVec(ag->npos));
    agent.link_.written = t.Position();
    if (!agent.updateRotation) return;
    Vec3 flat(ag->vel[0], 0.f, ag->vel[2]);
    float speed = glm::length(flat);
    if (speed < kMinTurnSpeed) return;
    Quat goal = LookRotation(flat / speed);
    t.SetRotation(TurnToward(t.Rotation(), goal, NonNegative(agent.angularSpeed) * dt));
}

void NavigationWorld::AnimationUpdate(Engine&, float dt) {
    if (!crowd_ || !(dt > 0.f)) return;
    for (NavAgent* a : agents_) {
        if (a->link_.index < 0) continue;
        Vec3 now = a->GetTransform().Position();
        if (glm::distance(now, a->link_.written) > kMovedEpsilon) Place(*a, now, true);
        PushParameters(*a);
    }
    crowd_->update(dt, nullptr);
    for (NavAgent* a : agents_)
        if (a->link_.index >= 0) WriteBack(*a, dt);
}

const dtCrowdAgent* NavigationWorld::CrowdAgent(const NavAgent& agent) const {
    if (!crowd_ || agent.link_.index < 0) return nullptr;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.link_.index);
    return ag && ag->active ? ag : nullptr;
}

}  // namespace hr::platform
