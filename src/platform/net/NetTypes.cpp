/*
 * Enters the networked components in the global component registry under fixed names, each with
 * the fields that can be set through it. The work is done by the first call; later calls return at
 * once.
 */
#include "platform/net/NetTypes.h"

#include "platform/assets/Reflect.h"
#include "platform/net/NetworkRunner.h"

namespace hr::platform::net {

void RegisterNetTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEnum<ObjectKind>({{"None", ObjectKind::None},
                              {"Player", ObjectKind::Player},
                              {"Ball", ObjectKind::Ball},
                              {"PowerUps", ObjectKind::PowerUps}});
    auto& reg = ComponentRegistry::Global();
    // Only the kind is listed: the id, both authorities and the runner are private state, open to
    // NetworkRunner as a friend.
    reg.Register<NetworkObject>("NetworkObject",
                                FieldList<NetworkObject>().Add("kind", &NetworkObject::kind));
    reg.Register<NetworkTransform>("NetworkTransform", FieldList<NetworkTransform>().Add(
                                                           "yawOnly", &NetworkTransform::yawOnly));
    // The empty field list still makes the component known by name, with nothing to set on it.
    reg.Register<NetworkSceneLoader>("NetworkSceneLoader", FieldList<NetworkSceneLoader>());
    reg.Register<NetworkRunner>("NetworkRunner",
                                FieldList<NetworkRunner>()
                                    .Add("prefabs", &NetworkRunner::prefabs)
                                    .Add("snapshotEveryTicks", &NetworkRunner::snapshotEveryTicks)
                                    .Add("connectTimeout", &NetworkRunner::connectTimeout)
                                    .Add("opponentSilence", &NetworkRunner::opponentSilence));
}

}  // namespace hr::platform::net
