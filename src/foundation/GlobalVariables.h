#pragma once
#include "foundation/PlayerStats.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace hr {

class CharacterManagerSC;
class BallController;
class NetworkBallLink;

// Shared match state for the whole process. References read null once their objects are gone.
class GlobalVariables {
public:
    GlobalVariables() = delete;

    // The play state of a new match or practice session: no whistle, the ball not held up, no
    // close-up, no online peer, and no characters or ball of an earlier scene. The choices
    // (looks, court, difficulty) and the last match's statistics stay.
    static void ResetMatch() {
        gameOver = false;
        timeOut = false;
        santraCam = false;
        multiPlayer = false;
        playerManager = nullptr;
        npcManager = nullptr;
        ballController = nullptr;
    }
    // The only writers of timeOut and gameOver, so a reader can find who stops and ends play.
    static void SetTimeOut(bool out) { timeOut = out; }
    static void SetGameOver(bool over) { gameOver = over; }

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
    static inline platform::Ref<NetworkBallLink> networkBall;
    static inline bool gameOver = false;
    static inline float timer = 0.f;
    static inline bool timeOut = false;
    static inline bool santraCam = false;
    static inline PlayerStats playerStats;
    static inline PlayerStats npcStats;
};

}  // namespace hr
