#pragma once
#include <memory>

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

// Lays a crowd out: its children are markers, each replaced by a copy of the place template
// under the holder, seated or standing as the marker says. Run while building a scene.
class AudicenceSorter : public platform::Component {
public:
    platform::Transform* AudienceHolder = nullptr;            // from the scene
    std::shared_ptr<const platform::Template> placeTemplate;  // from the scene

    void Sort();
};

}  // namespace hr
