#include "presentation/crowd/AudicenceSorter.h"

#include <vector>

#include "platform/core/Scene.h"
#include "presentation/crowd/Audiences.h"

namespace hr {

void AudicenceSorter::Sort() {
    if (!AudienceHolder || !placeTemplate) return;
    // Copies may land under this object too; only the markers that were there count.
    const std::vector<platform::Transform*> markers = GetTransform().Children();
    for (platform::Transform* marker : markers) {
        platform::SceneObject& place = placeTemplate->Instantiate(
            GetScene(), AudienceHolder, marker->Position(), marker->Rotation());
        const AudienceCH* from = marker->Object().Get<AudienceCH>();
        if (!from || place.GetTransform().ChildCount() == 0) continue;
        if (auto* to = place.GetTransform().Child(0).Object().Get<AudienceCH>())
            to->sitting = from->sitting;
    }
}

}  // namespace hr
