/*
 * Small calculations on stick input, positions and counts, plus the functions that pick looks and
 * balls by writing the shared indices in GlobalVariables.
 */
#include "foundation/Utilities.h"

#include <cmath>

#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Random.h"
#include "platform/net/Reachability.h"
#include "platform/storage/SettingsStore.h"

namespace hr {

using platform::Quat;
using platform::Vec3;

float Utilities::GetInputMagnitude(float h, float v) {
    return std::min(h * h + v * v, 1.f);
}

// The right-hand vector is the flattened forward turned a quarter: forward (0, 0, 1) gives right
// (1, 0, 0). The result is not normalised, so a stick at (1, 1) gives length 1.41.
Vec3 Utilities::GetInputDirection(float h, float v, const platform::Transform& camTransform) {
    Vec3 f = camTransform.Forward();
    f.y = 0.f;
    float len = glm::length(f);
    // A camera looking straight down has no forward on the floor; this avoids dividing by zero.
    f = len <= 0.00001f ? Vec3(0.f) : f / len;
    Vec3 r(f.z, 0.f, -f.x);
    return f * v + r * h;
}

Quat Utilities::GetInputRotation(float h, float v, const platform::Transform& camTransform,
                                 const platform::Transform& myTransform) {
    Vec3 dir = GetInputDirection(h, v, camTransform);
    // A zero direction has no facing to build a rotation from.
    if (glm::length(dir) <= 0.00001f) return myTransform.Rotation();
    return platform::LookRotation(dir);
}

// Height is ignored: (0, 3, 0) and (3, 0, 4) are 5 apart.
float Utilities::CalculateDistance2D(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float Utilities::GetAngleFromVectorFloat(Vec3 dir) {
    if (glm::length(dir) <= 0.00001f) return 0.f;
    float a = glm::degrees(std::atan2(dir.y, dir.x));
    // atan2 gives -180 to 180, so (0, -1) comes as -90 and becomes 270.
    if (a < 0.f) a += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360 in a float.
    return a >= 360.f ? 0.f : a;
}

int Utilities::GetPercentage(int _tryCount, int _successCount) {
    if (_tryCount == 0) return -1;
    // Widened before multiplying, since an int would overflow above about 21 million successes; 2
    // of 3 gives 66.
    return static_cast<int>(static_cast<long long>(_successCount) * 100 / _tryCount);
}

bool Utilities::InternetStatus() {
    return platform::Reachability::IsReachable();
}

// For the player this only wraps an index the caller has already moved: with 4 looks, 4 becomes 0
// and -1 becomes 3.
void Utilities::ChangeCharacter(bool _player, platform::SettingsStore* settings) {
    int count = GlobalVariables::characterTypeCount;
    if (_player) {
        int& ind = GlobalVariables::playerCharacterInd;
        if (count <= 0)
            ind = 0;
        else if (ind > count - 1)
            ind = 0;
        else if (ind < 0)
            ind = count - 1;
        if (settings) settings->SetInt(Config::PP_selectedPlayerInd, ind);
        return;
    }
    // With fewer than two looks no index can differ from the player's: share look 0.
    if (count < 2) {
        GlobalVariables::npcCharacterInd = 0;
        return;
    }
    int ind;
    // Draws again until the look differs from the player's, which needs the two or more looks
    // ensured above.
    do ind = platform::Random::Range(0, count);
    while (ind == GlobalVariables::playerCharacterInd);
    GlobalVariables::npcCharacterInd = ind;
}

void Utilities::ChangeBall() {
    GlobalVariables::ballInd = platform::Random::Range(0, GlobalVariables::ballTypeCount - 1);
}

}  // namespace hr
