/*
 * Shows a look's colour and name, picked by the side's character index on activation or by a
 * direct ShowLook call.
 */
#include "ui/LookPlaceholder.h"

#include "foundation/GlobalVariables.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace hr {

// Points a clone at its own image and text, so that it does not recolour the template's.
void LookPlaceholder::RemapReferences(const platform::CloneMap& map) {
    body = map.Map(body);
    nameText = map.Map(nameText);
}

void LookPlaceholder::OnActivate() {
    if (!given)
        ShowLook(player ? GlobalVariables::playerCharacterInd : GlobalVariables::npcCharacterInd);
}

void LookPlaceholder::ShowLook(int look) {
    shown_ = look;
    auto i = static_cast<size_t>(shown_);
    // A look outside a list is still recorded in shown_, but leaves that list's widget as it was.
    if (body && shown_ >= 0 && i < lookColors.size()) body->color = lookColors[i];
    if (nameText && shown_ >= 0 && i < lookNames.size()) nameText->text = lookNames[i];
}

}  // namespace hr
