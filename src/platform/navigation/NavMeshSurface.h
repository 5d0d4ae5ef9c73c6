#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/NavMesh.h"

namespace hr::platform {

// Builds the navigation mesh of its boxes when it becomes active and hands it to the
// NavigationWorld, so agents made after it can walk at once. The boxes are in the object's
// space but only its world position is applied: courts and props are laid out axis-aligned, so
// rotation and scale are ignored.
class NavMeshSurface : public Component {
public:
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    NavBuildSettings settings;

    NavMeshSurface() = default;
    explicit NavMeshSurface(std::vector<NavBox> walkableBoxes,
                            std::vector<NavBox> obstacleBoxes = {},
                            NavBuildSettings buildSettings = {})
        : walkable(std::move(walkableBoxes)),
          obstacles(std::move(obstacleBoxes)),
          settings(buildSettings) {}

    // Without walkable boxes yet there is nothing to build: fill them in and call Rebuild.
    void OnActivate() override;
    // Takes its mesh back from the world, unless another surface replaced it since.
    void OnDeactivate() override;

    // Rebuilds from the current fields (after moving an obstacle, say). Throws
    // std::invalid_argument as NavMesh::Build does, leaving the world's mesh as it was.
    void Rebuild();
    const NavMesh* Built() const { return built_.mesh; }

private:
    // An Instantiate copy hands its own mesh to the world.
    struct Handle {
        Handle() = default;
        Handle(const Handle&) {}
        Handle& operator=(const Handle&) { return *this; }
        const NavMesh* mesh = nullptr;
        uint64_t given = 0;  // the world's MeshChanges() once it took the mesh
    };
    Handle built_;
};

}  // namespace hr::platform
