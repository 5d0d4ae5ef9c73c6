#include "presentation/crowd/RotateMe.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace hr {

void RotateMe::OnFrame() {
    // A spinner in the stands only shows; nothing reads its turn back.
    if (!GetEngine().Drawn()) return;
    platform::Transform& t = GetTransform();
    // Multiplied on the right: the turn is about the object's own axes.
    t.SetLocalRotation(glm::normalize(
        t.LocalRotation() * platform::EulerDegrees(rotateSpeeds * GetTime().DeltaTime())));
}

}  // namespace hr
