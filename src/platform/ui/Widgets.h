#pragma once
// Interface widgets: their state lives here; UiSystem lays them out and answers pointers,
// UiRenderer draws them.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace hr::platform {

class RenderTexture;

enum class TextAlign { Left, Center, Right };

// Where a widget sits on the screen canvas (reference 1080 x 1920, origin bottom-left).
class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.f};
    Vec2 size{100.f};
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 48.f;
    Color color;
    TextAlign alignment = TextAlign::Center;
};

class Image : public Component {
public:
    Color color;
    float cornerRadius = 0.f;
    std::string icon;  // a named picture; empty for a plain panel
};

class Slider : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    Color fillColor;            // the filled part, left of the value
    bool interactable = false;  // bars the game fills itself stay out of the player's hands
    void SetValue(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
};

// Shows a texture as it is, such as what a camera films into a render texture.
class RawImage : public Component {
public:
    Color color;
    std::shared_ptr<RenderTexture> texture;
};

// Fades a widget and everything under it.
class GroupAlpha : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
};

class InputField : public Component {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    std::string placeholder;
    // Named in the scene file for the reader, like a button's click: the game's handler runs
    // when typing into the field ends (another place is touched, or Enter).
    std::string onEndEdit;
    std::function<void()> endEditHandler;
    float fontSize = 44.f;
    Color textColor{0.13f, 0.15f, 0.2f, 1.f};
    void SetText(std::string t) {
        if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit)
            t.resize(characterLimit);
        text = std::move(t);
    }
};

// A click calls the handler the game attached; the scene file names it for the reader.
class Button : public Component {
public:
    std::string onClick;
    bool interactable = true;
    std::function<void()> handler;
    void Click() {
        if (interactable && handler) handler();
    }
};

}  // namespace hr::platform
