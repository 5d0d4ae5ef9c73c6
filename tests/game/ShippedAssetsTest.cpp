/*
 * Loads the shipped assets, first through the asset checker, which turns each problem into a
 * failure of its own, and then by copying every JSON template into a scene.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/assets/AssetCheck.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

namespace hr {
namespace {

TEST(ShippedAssets, EveryFileLoads) {
    RegisterGameTypes();
    auto problems = platform::AssetCheck::Run(HR_SOURCE_ASSETS);
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(ShippedAssets, EveryTemplateCopiesIntoAScene) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(HR_SOURCE_ASSETS) /
                                                       "templates")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().filename().string());
        // A new engine for each template keeps objects and services of one copy from affecting the
        // next.
        platform::Engine engine;
        platform::SceneObject& o =
            platform::Resources::Instantiate(engine.GetScene(), e.path().stem().string());
        EXPECT_FALSE(o.IsDestroyed());
    }
}

}  // namespace
}  // namespace hr
