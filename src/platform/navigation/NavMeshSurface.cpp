/*
 * Shifts the surface's boxes to its world position, builds a mesh from them and hands ownership to
 * the world, keeping a raw pointer to recognise that mesh on deactivation.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace hr::platform {

void NavMeshSurface::OnActivate() {
    if (!walkable.empty()) Rebuild();
}

void NavMeshSurface::OnDeactivate() {
    auto* world = GetEngine().FindService<NavigationWorld>();
    if (world && built_.mesh && world->Mesh() == built_.mesh) world->SetNavMesh(nullptr);
    built_.mesh = nullptr;
}

void NavMeshSurface::Rebuild() {
    Vec3 origin = GetTransform().Position();
    // Takes the boxes by value, so the fields stay in object space and a second Rebuild does not
    // add the origin twice.
    auto place = [&](std::vector<NavBox> boxes) {
        for (NavBox& b : boxes) b.center += origin;
        return boxes;
    };
    auto mesh = NavMesh::Build(place(walkable), place(obstacles), settings);
    built_.mesh = mesh.get();
    GetEngine().Service<NavigationWorld>().SetNavMesh(std::move(mesh));
}

}  // namespace hr::platform
