#pragma once
// Interface widgets: their state lives here and is real now; drawing comes with the renderer.
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace hr::platform {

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
    void SetValue(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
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
