#pragma once
#include "foundation/PlayerStats.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace hr {

class CharacterManagerSC;
class BallController;
class NetworkBall;

// Shared match state for the whole process. Never reset as a whole: each match resets what it
// needs fresh. References read null once their objects are gone.
class GlobalVariables {
public:
    GlobalVariables() = delete;

    static inline bool marketingUI = false;
    static inline bool multiPlayer = false;
    static inline bool masterClient = false;
    static inline int diffucultyInd = 0;
    static inline bool playOffMatch = false;
    static inline int characterTypeCount = 0;
    static inline int playerCharacterInd = 0;
    static inline int courtInd = 0;
    static inline int npcCharacterInd = 0;
    static inline int ballInd = 0;
    static inline int ballTypeCount = 0;
    static inline platform::Ref<CharacterManagerSC> playerManager;
    static inline platform::Ref<CharacterManagerSC> npcManager;
    static inline platform::Ref<BallController> ballController;
    static inline platform::Ref<platform::SceneObject> holdingBall;
    static inline platform::Ref<NetworkBall> networkBall;
    static inline bool gameOver = false;
    static inline float timer = 0.f;
    static inline bool timeOut = false;
    static inline bool santraCam = false;
    static inline PlayerStats playerStats;
    static inline PlayerStats npcStats;
};

}  // namespace hr
