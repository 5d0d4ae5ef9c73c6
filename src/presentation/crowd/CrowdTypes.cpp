/*
 * Registers the crowd's components by name so that scenes can create them and fill the listed
 * fields. Types registered without a field list take nothing from the data.
 */
#include "platform/animation/AnimationIK.h"
#include "platform/assets/Reflect.h"
#include "presentation/crowd/AudicenceSorter.h"
#include "presentation/crowd/Audiences.h"
#include "presentation/crowd/PonponGirls.h"
#include "presentation/crowd/RotateMe.h"
#include "presentation/crowd/SeatsCulling.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterCrowdTypes() {
    auto& reg = ComponentRegistry::Global();
    reg.Register<AudienceCH>("AudienceCH",
                             FieldList<AudienceCH>().Add("sitting", &AudienceCH::sitting));
    // The holder is the only input; OnCreate derives the animators, look-at parts and seat flags
    // from its children.
    reg.Register<Audiences>(
        "Audiences", FieldList<Audiences>().Add("audiencesHolder", &Audiences::audiencesHolder));
    reg.Register<AudiencesController>("AudiencesController");
    // Here fullBodyIKs is read from the data, unlike the member of the same name in Audiences.
    reg.Register<PonponGirls>("PonponGirls", FieldList<PonponGirls>()
                                                 .Add("ponponGirls", &PonponGirls::ponponGirls)
                                                 .Add("fullBodyIKs", &PonponGirls::fullBodyIKs));
    reg.Register<PonponGirlsController>("PonponGirlsController");
    reg.Register<SeatsCulling>("SeatsCulling");
    reg.Register<RotateMe>("RotateMe",
                           FieldList<RotateMe>().Add("rotateSpeeds", &RotateMe::rotateSpeeds));
    // This key is AudienceHolder, while Audiences uses audiencesHolder; the two are easy to mix
    // up.
    reg.Register<AudicenceSorter>("AudicenceSorter",
                                  FieldList<AudicenceSorter>()
                                      .Add("AudienceHolder", &AudicenceSorter::AudienceHolder)
                                      .Add("placeTemplate", &AudicenceSorter::placeTemplate));
}

}  // namespace hr
