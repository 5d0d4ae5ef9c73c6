#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace hr::platform {

namespace {

// Every match builds the same court again: the last few meshes built are handed out again while
// their boxes and settings are the same. Detour's mesh is only read once built.
struct Recent {
    std::vector<NavBox> walkable, obstacles;
    NavBuildSettings settings;
    std::shared_ptr<const NavMesh> mesh;
};
constexpr size_t kRecentMeshes = 4;

std::shared_ptr<const NavMesh> MeshFor(std::vector<NavBox> walkable, std::vector<NavBox> obstacles,
                                       const NavBuildSettings& settings) {
    static std::vector<Recent> recent;  // the newest last
    for (const Recent& r : recent)
        if (r.walkable == walkable && r.obstacles == obstacles && r.settings == settings)
            return r.mesh;
    std::shared_ptr<const NavMesh> mesh = NavMesh::Build(walkable, obstacles, settings);
    if (recent.size() == kRecentMeshes) recent.erase(recent.begin());
    recent.push_back({std::move(walkable), std::move(obstacles), settings, mesh});
    return mesh;
}

}  // namespace

void NavMeshSurface::OnActivate() {
    if (!walkable.empty()) Rebuild();
}

void NavMeshSurface::OnDeactivate() {
    auto* world = GetEngine().FindService<NavigationWorld>();
    if (world && built_.mesh && world->MeshChanges() == built_.given) world->SetNavMesh(nullptr);
    built_.mesh = nullptr;
}

void NavMeshSurface::Rebuild() {
    Vec3 origin = GetTransform().Position();
    auto place = [&](std::vector<NavBox> boxes) {
        for (NavBox& b : boxes) b.center += origin;
        return boxes;
    };
    auto mesh = MeshFor(place(walkable), place(obstacles), settings);
    auto& world = GetEngine().Service<NavigationWorld>();
    world.SetNavMesh(mesh);
    built_.mesh = mesh.get();
    built_.given = world.MeshChanges();
}

}  // namespace hr::platform
