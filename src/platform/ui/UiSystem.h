#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace hr::platform {

// The interface's side of the pointers: lays the widgets out on the screen, finds the topmost
// one under a touch or the mouse, clicks buttons, drags sliders and edits the focused input
// field. Made on first use with the engine; whoever draws tells it the screen size.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screen_; }
    float Scale() const { return ui::Scale(screen_); }

    // The widgets as they stand now, in drawing order.
    const std::vector<UiNode>& Layout();

    // The topmost widget under the point that takes pointers: a button, an input field, a
    // slider the player may drag, or a visible image or raw image, which blocks what lies under
    // it. Anything under a GroupAlpha that is not interactable, or faded out, lets pointers
    // through. Null when nothing is there.
    const UiNode* HitTest(Vec2 pixels);

    // A press, in screen pixels (origin bottom-left). True when a widget took it; the stick
    // then leaves it alone. A button clicks when the press that began on it ends on it.
    bool PointerDown(int pointer, Vec2 pixels);
    void PointerMove(int pointer, Vec2 pixels);
    void PointerUp(int pointer, Vec2 pixels);

    // Typing goes to the focused input field, within its length limit.
    InputField* Focused() const { return focused_.Get(); }
    bool WantsTextInput() const { return focused_.Get() != nullptr; }
    void TypeText(std::string_view utf8);
    void Backspace();
    void EndEditing() {
        InputField* was = focused_.Get();
        focused_ = nullptr;
        if (was && was->endEditHandler) was->endEditHandler();
    }

    // The button a press is holding down, drawn pushed in.
    bool IsPressed(const Button* b) const;

private:
    struct Press {
        int pointer;
        Ref<Button> button;
        Ref<Slider> slider;
        UiRect sliderRect;
    };
    void DragSlider(Slider& s, const UiRect& r, Vec2 p);

    Engine& engine_;
    Vec2 screen_{ui::kReference};
    std::vector<UiNode> nodes_;
    std::vector<Press> presses_;
    Ref<InputField> focused_;
};

}  // namespace hr::platform
