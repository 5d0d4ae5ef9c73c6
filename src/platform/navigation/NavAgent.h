#pragma once
#include "platform/core/Component.h"

namespace hr::platform {

class NavigationWorld;

// Walks its object over the navigation mesh. While active it is one agent of the engine's
// NavigationWorld, which moves the object after OnFrame; a script that sets the position itself
// makes the agent continue from there.
class NavAgent : public Component {
public:
    float speed = 3.5f;          // m/s, top speed
    float angularSpeed = 120.f;  // deg/s, turning toward the direction of travel
    float acceleration = 8.f;    // m/s², for speeding up and braking alike
    float stoppingDistance = 0.f;
    float radius = 0.4f;  // for keeping clear of other agents; walls use the mesh's radius
    float height = 1.8f;
    bool updateRotation = true;

    void OnActivate() override;
    void OnDeactivate() override;

    // Heads for the nearest point of the mesh within NavMesh::kSearchHalfExtents of target.
    // False, with the current destination kept, when there is none or the agent is off the
    // mesh or not active.
    bool SetDestination(Vec3 target);
    // The point it heads for (snapped onto the mesh); its own position when it has none.
    Vec3 Destination() const;
    bool HasDestination() const { return link_.hasDestination; }
    // Along the path from where it stands; 0 without a destination. While the path is still
    // being worked out it is the straight distance.
    float RemainingDistance() const;
    bool PathPending() const;
    // A path toward the destination, possibly still being completed. It stays after arrival.
    bool HasPath() const;
    Vec3 Velocity() const;
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    // Jumps to the nearest mesh point with no path and no speed. False when off the mesh (the
    // object is still moved there) or not active.
    bool Warp(Vec3 position);
    // A stopped agent brakes and waits, keeping its path.
    bool IsStopped() const { return link_.stopped; }
    void SetStopped(bool stopped) { link_.stopped = stopped; }
    // Stands on the mesh and is steered by the crowd.
    bool IsOnNavMesh() const;

private:
    friend class NavigationWorld;
    // The tie to the crowd. An Instantiate copy starts untied and idle.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
        NavigationWorld* world = nullptr;
        int index = -1;
        Vec3 destination{0.f};
        bool hasDestination = false;
        bool stopped = false;
        Vec3 written{0.f};  // where the world last put the object
    };
    Link link_;
};

}  // namespace hr::platform
