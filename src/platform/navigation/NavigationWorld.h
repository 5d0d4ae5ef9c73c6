#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace hr::platform {

class NavAgent;

// The engine's navigation service: the current mesh and the crowd steering every active
// NavAgent over it. Agents move after the frame's OnFrame and routines, before animation.
class NavigationWorld : public EngineSystem {
public:
    static constexpr int kMaxAgents = 16;
    // Crowd neighbour queries are sized for this; agent radii are clamped to it.
    static constexpr float kMaxAgentRadius = 2.f;

    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    int Order() const override { return 10; }
    void AnimationUpdate(Engine& engine, float dt) override;

    // Agents move over to the new mesh where they stand, keeping their destinations when those
    // are on it. Null leaves them idle until a mesh comes.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* Mesh() const { return mesh_.get(); }
    // Moves at every SetNavMesh, so a surface can tell whether the mesh is still the one it gave.
    uint64_t MeshChanges() const { return meshChanges_; }

    // Active agents, whether or not they stand on the mesh.
    size_t AgentCount() const { return agents_.size(); }

private:
    friend class NavAgent;
    struct FreeCrowd {
        void operator()(dtCrowd* c) const;
    };

    // Throws std::invalid_argument when kMaxAgents are active already.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Attach(NavAgent& agent);
    // Puts the crowd agent at p (snapped), optionally keeping its velocity and destination.
    bool Place(NavAgent& agent, Vec3 p, bool keepMotion);
    bool RequestTarget(NavAgent& agent, Vec3 target);
    void PushParameters(NavAgent& agent);
    void WriteBack(NavAgent& agent, float dt);
    const dtCrowdAgent* CrowdAgent(const NavAgent& agent) const;

    // A mesh may be shared: surfaces with the same boxes get the same one.
    std::shared_ptr<const NavMesh> mesh_;
    uint64_t meshChanges_ = 0;
    // Declared after the mesh: the crowd points into it and must go first.
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    std::vector<NavAgent*> agents_;
};

}  // namespace hr::platform
