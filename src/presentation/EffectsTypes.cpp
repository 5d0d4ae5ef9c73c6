#include "platform/assets/Reflect.h"
#include "presentation/Effects.h"

namespace hr {

void RegisterEffectsTypes() {
    auto& reg = platform::ComponentRegistry::Global();
    reg.Register<Effects>("Effects", platform::FieldList<Effects>()
                                         .Add("gameMusic", &Effects::gameMusic)
                                         .Add("menuMusic", &Effects::menuMusic)
                                         .Add("crowd", &Effects::crowd)
                                         .Add("timeChangeCurve", &Effects::timeChangeCurve));
    reg.Register<EffectsController>("EffectsController");
}

}  // namespace hr
