/*
 * Registers the effects and end-of-game particle components with the global registry, so that they
 * can be found by name and their listed fields filled by string key. The call has to come before
 * anything looks these names up.
 */
#include "platform/assets/Reflect.h"
#include "presentation/Effects.h"
#include "presentation/EndGameParticles.h"

namespace hr {

void RegisterEffectsTypes() {
    auto& reg = platform::ComponentRegistry::Global();
    // Only the listed members are exposed; the two counters are left out and start from their
    // in-class zero.
    reg.Register<Effects>("Effects", platform::FieldList<Effects>()
                                         .Add("gameMusic", &Effects::gameMusic)
                                         .Add("menuMusic", &Effects::menuMusic)
                                         .Add("crowd", &Effects::crowd)
                                         .Add("timeChangeCurve", &Effects::timeChangeCurve));
    // This type has no fields of its own, so its name is enough.
    reg.Register<EffectsController>("EffectsController");
    platform::RegisterStruct<PGroups>(platform::FieldList<PGroups>().Add("group", &PGroups::group));
    reg.Register<EndGameParticles>("EndGameParticles",
                                   platform::FieldList<EndGameParticles>()
                                       .Add("particlesHolder", &EndGameParticles::particlesHolder)
                                       .Add("sideConfetties", &EndGameParticles::sideConfetties));
    reg.Register<EndGameParticlesController>("EndGameParticlesController");
}

}  // namespace hr
