/*
 * Assembles an online match from events that arrive one by one. The loaded scene brings court and
 * camera; then each networked player gets a character, and the ball and power-ups are linked as
 * they are announced. Every accepted announcement raises spawnCount, and PlayersAreReady makes the
 * basketball once enough have come. StartTheMatch, called from outside, then sets up the clock,
 * court, camera and buttons. Announcements before OnNetworkSceneLoaded are dropped, so that event
 * has to come first. MultiplayerGameplayManager builds a similar court with local characters in a
 * single pass.
 */
#include "online/NetworkGameManager.h"

#include "ball/BallController.h"
#include "ball/HoldingBall.h"
#include "characters/CharacterControllerSC.h"
#include "characters/CharacterEmptyAnimReceiver.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CourtLayout.h"
#include "characters/PositionLimitController.h"
#include "flow/Assembly.h"
#include "flow/CourtSetupController.h"
#include "flow/PlayTimeController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "online/ClientPlayerController.h"
#include "online/NetworkBall.h"
#include "online/NetworkPlayer.h"
#include "online/NetworkPowerUps.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/Collider.h"
#include "platform/storage/SettingsStore.h"
#include "powerups/PowerUps.h"
#include "presentation/CamController.h"
#include "presentation/crowd/PonponGirls.h"
#include "ui/AudienceOnOffBtn.h"
#include "ui/SoundOnOffBtn.h"

namespace hr {

using platform::Quat;
using platform::Resources;
using platform::SceneObject;
using platform::Vec3;

namespace {

Quat Yaw(float degrees) {
    return platform::EulerDegrees({0.f, degrees, 0.f});
}

// Destroys one component of the object, if it has one of that type.
template <class T>
void DestroyOne(platform::Scene& scene, SceneObject& o) {
    if (T* c = o.Get<T>()) scene.Destroy(*c);
}

}  // namespace

void NetworkGameManager::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnNetworkSceneLoaded, this, &NetworkGameManager::OnNetworkSceneLoaded);
    subscriptions.Add(e.OnNetworkPlayerSpawned, this, &NetworkGameManager::OnNetworkPlayerSpawned);
    subscriptions.Add(e.OnNetworkBallSpawned, this, &NetworkGameManager::OnNetworkBallSpawned);
    subscriptions.Add(e.OnNetworkPowerUpsSpawned, this,
                      &NetworkGameManager::OnNetworkPowerUpsSpawned);
}

void NetworkGameManager::OnFirstFrame() {
    Resources::UnloadUnused();
}

void NetworkGameManager::OnNetworkSceneLoaded(bool _isServer) {
    // The first announcement decides the roles; a repeat would build a second court and camera
    // rig.
    if (sceneLoaded_) return;
    sceneLoaded_ = true;
    // Set before the prefabs below are instantiated, so a component reading these globals as it is
    // created finds this match's values.
    GlobalVariables::multiPlayer = true;
    GlobalVariables::masterClient = _isServer;
    isServer = _isServer;
    platform::Scene& scene = GetScene();
    const std::string court(Config::resourcesCourtSetup), rig(Config::resourcesCamSetup);
    SceneObject* courtCopy = nullptr;
    SceneObject* rigCopy = nullptr;
    if (isServer) {
        courtCopy = &Resources::Instantiate(scene, court);
        rigCopy = &Resources::Instantiate(scene, rig);
    } else {
        // The client peer plays from the other end: its court and camera are turned round, so
        // the world itself, and every position the master client sends, stays the same.
        courtCopy = &Resources::Instantiate(scene, court, nullptr, Vec3(0.f), Yaw(180.f));
        rigCopy = &Resources::Instantiate(scene, rig, nullptr, Vec3(0.f), Yaw(180.f));
        if (auto* girls = scene.Find<PonponGirls>(true))
            girls->GetTransform().SetRotation(Yaw(180.f));
        // The crowd too: the stands full of people are the ones across the court from here.
        if (SceneObject* crowd = scene.FindObject("Crowd", true))
            crowd->GetTransform().SetRotation(Yaw(180.f));
        // The holder's half turn adds to the court's own: 180 + 180 = 360 degrees. Unless
        // something between them is rotated too, the power-up spawn points end up unturned in the
        // world, as on the master client.
        if (auto* layout = courtCopy->FindInChildren<CourtLayout>(true))
            if (layout->powerUpSpawnPointsHolder)
                layout->powerUpSpawnPointsHolder->SetLocalRotation(Yaw(180.f));
    }
    courtSetupController = courtCopy->FindInChildren<CourtSetupController>(true);
    camController = rigCopy->FindInChildren<CamController>(true);
    SceneObject& held =
        Resources::Instantiate(scene, std::string(Config::resourcesHoldingBall), nullptr,
                               Vec3(0.f, 1.f, 0.f), platform::IdentityQuat());
    // The held ball exists from the start but stays hidden; other code reaches it through the
    // global.
    held.SetActive(false);
    GlobalVariables::holdingBall = &held;
    // The stand-by camera goes once the rig has been made, and the pointer is cleared because its
    // object is being destroyed.
    if (cameraObj) {
        scene.Destroy(*cameraObj);
        cameraObj = nullptr;
    }
}

// Binds one character to one networked player. The order matters: links first, then the choice of
// which body moves, then Setup, then the parenting, and the counting last, so PlayersAreReady sees
// a finished character.
void NetworkGameManager::OnNetworkPlayerSpawned(NetworkPlayer* networkPlayer,
                                                bool HasInputAutority) {
    if (!sceneLoaded_ || !networkPlayer) return;
    // The same player announced twice would otherwise get two characters and count twice towards
    // readiness.
    for (auto& known : networkPlayers)
        if (known.Get() == networkPlayer) return;
    platform::Scene& scene = GetScene();
    SceneObject& copy = Resources::Instantiate(scene, playerPrefab);
    auto* c = copy.FindInChildren<CharacterManagerSC>(true);
    if (!c) {
        platform::DebugLog(playerPrefab + " has no CharacterManagerSC");
        // Returning here leaves spawnCount alone, so a player without a character does not count
        // towards readiness.
        scene.Destroy(copy);
        return;
    }
    c->networkPlayer = networkPlayer;
    networkPlayer->characterManagerSC = c;
    SceneObject& np = networkPlayer->Object();
    np.name = HasInputAutority ? "MyPlayer" : "OppPlayer";
    np.layer = copy.layer;
    if (auto* layout = scene.Find<CourtLayout>(true)) {
        platform::Transform* spot =
            HasInputAutority ? layout->playerSantraPosTransform : layout->npcSantraPosTransform;
        if (spot)
            np.GetTransform().SetPositionAndRotation(spot->Position(),
                                                     Yaw(HasInputAutority ? 0.f : 180.f));
    }
    if (HasInputAutority)
        GlobalVariables::playerManager = c;
    else
        GlobalVariables::npcManager = c;

    if (isServer) {
        // The networked player is the body that runs and collides; the character rides on it.
        DestroyOne<platform::RigidBody>(scene, copy);
        DestroyOne<platform::SphereCollider>(scene, copy);
        // The copy's own body and collider are destroyed above, so the character is pointed at the
        // networked player's before Setup runs.
        c->mover = &np.GetTransform();
        c->rgBody = np.Get<platform::RigidBody>();
        c->colider = np.Get<platform::SphereCollider>();
    } else {
        // Here the snapshots move the networked player: it has no body of its own.
        DestroyOne<platform::RigidBody>(scene, np);
        DestroyOne<platform::SphereCollider>(scene, np);
        // The limiter must let go of the body that was just destroyed.
        if (auto* limits = np.Get<PositionLimitController>()) limits->rgBody = nullptr;
        if (HasInputAutority) {
            SceneObject& helper = Resources::Instantiate(scene, clientPlayerHelper);
            auto& follower = copy.AddComponent<ClientPlayerController>();
            follower.clientPlayerHelperRB = helper.Get<platform::RigidBody>();
            // ClientPlayerController treats a missing networked player like locked controls, so
            // the prediction can begin only after this link is made.
            follower.networkPlayer = networkPlayer;
            networkPlayer->clientPlayerController = &follower;
        }
    }
    c->Setup(HasInputAutority);
    c->isServer = isServer;
    copy.GetTransform().SetParent(&np.GetTransform(), false);
    // With no local offset the character stands exactly on its networked player and moves along
    // with it.
    copy.GetTransform().SetLocalPositionAndRotation(Vec3(0.f), platform::IdentityQuat());

    if (!isServer) {
        if (HasInputAutority) {
            // The client's own character leaves its parent again but keeps its place, because
            // ClientPlayerController moves it. As a child it would also be carried along by every
            // snapshot, on top of the prediction. The opponent's character stays a child and so
            // follows the snapshots directly.
            copy.GetTransform().SetParent(nullptr, true);
            copy.GetTransform().SetRotation(Yaw(180.f));
        }
        // Neither body simulates here: the master client's decides where both are.
        if (auto* body = copy.Get<platform::RigidBody>()) body->SetKinematic(true);
        // No zone, grab or decision of the client peer's own: the master client's arrive.
        if (c->grabBallTrigger) scene.Destroy(*c->grabBallTrigger);
        if (c->pointTrigger) scene.Destroy(*c->pointTrigger);
        // The triggers are being destroyed, so the character must not keep pointers to them.
        c->grabBallTrigger = nullptr;
        c->pointTrigger = nullptr;
        c->Object().AddComponent<CharacterEmptyAnimReceiver>();
        // CharacterControllerSC goes and CharacterEmptyAnimReceiver takes a place on the same
        // object, so the character stays without a controller of its own on this peer.
        DestroyOne<CharacterControllerSC>(scene, c->Object());
    }
    networkPlayers.emplace_back(networkPlayer);
    ++spawnCount;
    PlayersAreReady();
    ++playerCount;
    // Counted after the player is in the list, so when the second one arrives SendClientInfo can
    // find the client's own player among both.
    if (!isServer && playerCount > 1) SendClientInfo();
}

void NetworkGameManager::SendClientInfo() {
    if (clientInfoSent_) return;
    // On the client's own networked player, whichever of the two was announced last: only
    // its input authority may send this.
    for (auto& p : networkPlayers)
        if (NetworkPlayer* np = p.Get(); np && np->HasInputAuthority()) {
            platform::SettingsStore* s = GetEngine().Settings();
            // Without a settings store the name is sent empty; the chosen character still goes
            // out.
            std::string name = s ? s->GetString(Config::PP_Username) : std::string();
            np->RPC_ClientInfo(GlobalVariables::playerCharacterInd, name);
            clientInfoSent_ = true;
            // The start of the round trip that ServerInfoArrived completes.
            clientInfoSentAt_ = GetTime().RealTimeExact();
            return;
        }
}

// Measures the first answer only. Sent at 12.40 s and answered at 12.52 s, it records 0.12 s; a
// second answer finds the value no longer negative and changes nothing. An answer before anything
// was sent is ignored, since the sending time is still -1.
void NetworkGameManager::ServerInfoArrived() {
    if (clientInfoSentAt_ >= 0.0 && exchangeRoundTrip_ < 0.0)
        exchangeRoundTrip_ = GetTime().RealTimeExact() - clientInfoSentAt_;
}

void NetworkGameManager::OnNetworkBallSpawned(platform::Transform* networkBallTransform) {
    // One ball per match: once networkBall is set, further announcements neither replace it nor
    // count.
    if (!sceneLoaded_ || !networkBallTransform || networkBall) return;
    networkBall = networkBallTransform;
    if (auto* net = networkBallTransform->Object().Get<NetworkBall>())
        GlobalVariables::networkBall = net;
    ++spawnCount;
    PlayersAreReady();
}

void NetworkGameManager::OnNetworkPowerUpsSpawned(NetworkPowerUps* networkPowerUps) {
    // A NetworkPowerUps that already has its link is passed over, so it does not raise spawnCount
    // again.
    if (!sceneLoaded_ || !networkPowerUps || networkPowerUps->powerUps) return;
    if (auto* powerUps = GetScene().Find<PowerUps>(true)) {
        powerUps->NetworkSetup(networkPowerUps, isServer);
        networkPowerUps->powerUps = powerUps;
    }
    ++spawnCount;
    PlayersAreReady();
}

// Called after every counted announcement and acts once, when the count reaches four: two players,
// the ball and the power-ups make 2 + 1 + 1. At three it still returns, whichever of them is
// missing.
void NetworkGameManager::PlayersAreReady() {
    if (spawnCount <= 3 || ready_) return;
    ready_ = true;
    platform::Scene& scene = GetScene();
    Resources::Instantiate(scene, std::string(Config::resourcesBasketball));
    // Read after the basketball is instantiated, because the global has to name the new ball. If
    // it is empty, the ball wiring below is skipped.
    BallController* ball = GlobalVariables::ballController.Get();
    if (ball) ball->SetPasif(!isServer);
    if (isServer) {
        // On this peer colider is the networked player's sphere, set in OnNetworkPlayerSpawned, so
        // this is where the networked players become solid.
        for (size_t i = 0; i < networkPlayers.size() && i < 2; ++i)
            if (NetworkPlayer* np = networkPlayers[i].Get())
                if (CharacterManagerSC* c = np->characterManagerSC.Get(); c && c->colider)
                    c->colider->SetTrigger(false);
        if (ball && networkBall) {
            // On the master client the networked ball rides on the real one, with no offset
            // between them.
            networkBall->SetParent(&ball->GetTransform(), false);
            networkBall->SetLocalPositionAndRotation(Vec3(0.f), platform::IdentityQuat());
        }
        // Nobody runs before the ball is first in play.
        bus().OnLockControls.Raise(nullptr);
    } else if (ball && networkBall) {
        // The passive ball starts where the networked one is; otherwise NetworkBall would draw it
        // there at its limited speed, visibly gliding over the court.
        ball->GetTransform().SetPositionAndRotation(networkBall->Position(),
                                                    networkBall->Rotation());
    }
    platform::DebugLog(isServer ? "online match ready, master client"
                                : "online match ready, client peer");
}

void NetworkGameManager::StartTheMatch() {
    // Does nothing before PlayersAreReady has finished its work, and a second call is ignored, so
    // the setup prefab is made once.
    if (!ready_ || started_) return;
    started_ = true;
    platform::Scene& scene = GetScene();
    SceneObject& setup = Resources::Instantiate(scene, SetupPrefab);
    if (auto* clock = setup.FindInChildren<PlayTimeController>(true)) {
        auto* runner = scene.Find<platform::net::NetworkRunner>(true);
        // A matchSeconds of zero or less keeps the play time that came with the prefab.
        if (runner && runner->matchSeconds > 0) clock->playTime = runner->matchSeconds;
    }
    if (courtSetupController) {
        courtSetupController->Setup();
        if (!isServer) courtSetupController->DisableTriggers();
    }
    if (camController) camController->Setup();
    // Both characters are already bound by now, so each can look for the other.
    if (CharacterManagerSC* p = GlobalVariables::playerManager.Get()) p->SetOpponent();
    if (CharacterManagerSC* n = GlobalVariables::npcManager.Get()) n->SetOpponent();
    for (auto* b : scene.FindAll<AudienceOnOffBtn>(true)) b->Setup();
    for (auto* b : scene.FindAll<SoundOnOffBtn>(true)) b->Setup();
    // Only now is there a court with spawn points, and the networked power-ups are wired.
    if (auto* powerUps = scene.Find<PowerUps>(true)) powerUps->Setup();
}

void MultiplayerGameplayManager::OnCreate() {
    Resources::UnloadUnused();
    GlobalVariables::multiPlayer = true;
}

// Builds everything in one pass for the side named by GlobalVariables::masterClient, which it
// reads but does not set. The order counts: each character is instantiated before its global is
// read, and both exist before either looks for its opponent.
void MultiplayerGameplayManager::OnFirstFrame() {
    platform::Scene& scene = GetScene();
    const bool master = GlobalVariables::masterClient;
    // One rotation serves the court, characters, camera rig and cheerleaders, so they all agree on
    // which end is being played from.
    const Quat turn = master ? platform::IdentityQuat() : Yaw(180.f);
    SceneObject& court = Resources::Instantiate(scene, std::string(Config::resourcesCourtSetup),
                                                nullptr, Vec3(0.f), turn);
    if (auto* layout = court.FindInChildren<CourtLayout>(true))
        if (layout->powerUpSpawnPointsHolder)
            layout->powerUpSpawnPointsHolder->SetLocalRotation(turn);
    const Vec3 start(0.f, 0.f, master ? -2.f : 2.f);
    Resources::Instantiate(scene, std::string(Config::resourcesPlayer), nullptr, start, turn);
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    if (player) player->Setup(true);
    Resources::Instantiate(scene, std::string(Config::resourcesNPC), nullptr, start, turn);
    CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
    if (npc) npc->Setup(false);
    // Waits until both have been set up, since the opponent of the first does not exist until the
    // second is made.
    if (player) player->SetOpponent();
    if (npc) npc->SetOpponent();
    assembly::CreateBalls(scene);
    Resources::Instantiate(scene, std::string(Config::resourcesCamSetup), nullptr, Vec3(0.f), turn);
    if (auto* c = court.FindInChildren<CourtSetupController>(true)) c->Setup();
    if (auto* cam = scene.Find<CamController>(true)) cam->Setup();
    if (auto* girls = scene.Find<PonponGirls>(true)) girls->GetTransform().SetRotation(turn);
    for (auto* b : scene.FindAll<AudienceOnOffBtn>(true)) b->Setup();
    for (auto* b : scene.FindAll<SoundOnOffBtn>(true)) b->Setup();
}

}  // namespace hr
