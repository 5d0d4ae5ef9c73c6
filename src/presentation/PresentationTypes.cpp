#include "platform/assets/Reflect.h"
#include "presentation/CamController.h"
#include "presentation/CamEffectEvetController.h"
#include "presentation/CamShake.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterPresentationTypes() {
    auto& reg = ComponentRegistry::Global();
    using C = CamController;
    reg.Register<C>("CamController",
                    FieldList<C>()
                        .Add("switchCamHolder", &C::switchCamHolder)
                        .Add("lookYOffset", &C::lookYOffset)
                        .Add("xFollowMult", &C::xFollowMult)
                        .Add("globaOffset", &C::globaOffset)
                        .Add("damp", &C::damp)
                        .Add("santraCamdamp", &C::santraCamdamp)
                        .Add("limitX", &C::limitX)
                        .Add("limitZ", &C::limitZ)
                        .Add("cammEffectAnimator", &C::cammEffectAnimator)
                        .Add("switchCamHolderAnimator", &C::switchCamHolderAnimator)
                        .Add("endMatchMusicRytm", &C::endMatchMusicRytm)
                        .Add("camSwitchTransform", &C::camSwitchTransform)
                        .Add("leftDunkCams", &C::leftDunkCams)
                        .Add("rightDunkCams", &C::rightDunkCams)
                        .Add("santraPlayerCams", &C::santraPlayerCams)
                        .Add("santraNpcCams", &C::santraNpcCams));
    reg.Register<CamShake>("CamShake", FieldList<CamShake>()
                                           .Add("camShakeY", &CamShake::camShakeY)
                                           .Add("camShakeX", &CamShake::camShakeX)
                                           .Add("camShakeZ", &CamShake::camShakeZ)
                                           .Add("multiply", &CamShake::multiply));
    reg.Register<CamEffectEvetController>(
        "CamEffectEvetController", FieldList<CamEffectEvetController>().Add(
                                       "camController", &CamEffectEvetController::camController));
}

}  // namespace hr
