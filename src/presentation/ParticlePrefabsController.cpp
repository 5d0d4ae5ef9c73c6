/*
 * Calls Setup on the ParticlePrefabs found at the first frame, if there is one.
 */
#include "presentation/ParticlePrefabsController.h"

#include "platform/core/Scene.h"
#include "presentation/ParticlePrefabs.h"

namespace hr {

void ParticlePrefabsController::OnFirstFrame() {
    if (auto* prefabs = GetScene().Find<ParticlePrefabs>(true)) prefabs->Setup();
}

}  // namespace hr
