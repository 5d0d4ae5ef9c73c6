#pragma once
#include "platform/core/Scene.h"

namespace hr {

// The steps the practice and match assemblies share.
namespace assembly {
// Copies "Basketball" and "HoldingBall", keeps the held ball in GlobalVariables, hidden.
void CreateBalls(platform::Scene& scene);
}  // namespace assembly

}  // namespace hr
