#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace hr::platform {
class Image;
class Text;
}  // namespace hr::platform

namespace hr {

// Stands in for a character's live picture in the interface: the look's colour and name,
// taken whenever it is shown.
class LookPlaceholder : public platform::Component {
public:
    bool player = false;  // whose look: the player's or the opponent's
    bool given = false;   // the look comes from ShowLook, not from either side (from the template)
    std::vector<platform::Color> lookColors;  // per look, from the template
    std::vector<std::string> lookNames;       // per look, from the template
    platform::Image* body = nullptr;          // from the template
    platform::Text* nameText = nullptr;       // from the template

    void RemapReferences(const platform::CloneMap& map) override;
    void OnActivate() override;
    void ShowLook(int look);
    int ShownLook() const { return shown_; }

private:
    int shown_ = -1;
};

}  // namespace hr
