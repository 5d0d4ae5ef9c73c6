/*
 * Makes the opponent's tuning types known by name: a data asset type for one difficulty level and
 * two components, each with the members that can be filled from data. The strings are what the
 * data is matched on, and the member pointers tie them to the C++ fields. RegisterAiTypes has to
 * run before anything of these types is loaded.
 */
#include "ai/DiffucultyScriptable.h"
#include "ai/DynamicDiffuculty.h"
#include "ai/NPCController.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/Reflect.h"

namespace hr {

using platform::ComponentRegistry;
using platform::DataAssets;
using platform::FieldList;

void RegisterAiTypes() {
    using D = DiffucultyScriptable;
    // The keys spell the members exactly as the struct does. Changing a string here also means
    // changing the level files that use it. A member left off this list would keep its zero
    // default, and DynamicDiffuculty::GetValues would copy that zero onto the opponent.
    DataAssets::Register<D>("DiffucultyScriptable",
                            FieldList<D>()
                                .Add("twoPointPercentage", &D::twoPointPercentage)
                                .Add("threePointPercentage", &D::threePointPercentage)
                                .Add("fivePointPercentage", &D::fivePointPercentage)
                                .Add("attackNumeratorUpdateTime", &D::attackNumeratorUpdateTime)
                                .Add("deffenceNumeratorUpdateTime", &D::deffenceNumeratorUpdateTime)
                                .Add("deffenceRandomDestValue", &D::deffenceRandomDestValue)
                                .Add("cantStealBallPercentage", &D::cantStealBallPercentage)
                                .Add("looseBallPercentage", &D::looseBallPercentage)
                                .Add("powerUpChaseDelay", &D::powerUpChaseDelay)
                                .Add("shootDelay", &D::shootDelay)
                                .Add("clearShotPlayerDistCheck", &D::clearShotPlayerDistCheck)
                                .Add("clearShotPositionDistCheck", &D::clearShotPositionDistCheck)
                                .Add("emergencyShotDistCheck", &D::emergencyShotDistCheck));

    auto& reg = ComponentRegistry::Global();
    // Everything else on the controller is found at creation, read off the court or taken
    // from the difficulty level.
    reg.Register<NPCController>(
        "NPCController", FieldList<NPCController>().Add("layerMask", &NPCController::layerMask));
    // The order of the list matters, because a level is turned into a position by counting from
    // firstLevel: with firstLevel 2, level 0 is the third entry.
    reg.Register<DynamicDiffuculty>(
        "DynamicDiffuculty",
        FieldList<DynamicDiffuculty>()
            .Add("diffucultyScriptables", &DynamicDiffuculty::diffucultyScriptables)
            .Add("firstLevel", &DynamicDiffuculty::firstLevel));
}

}  // namespace hr
