#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace hr::platform {

class Font;
class UiSystem;

// Draws the laid-out widgets over the scene with GL: images as rounded panels, text from a
// distance-field atlas of DejaVu Sans, sliders, input fields, raw images, and free shapes for
// overlays such as the stick. Shapes queue up and go out in as few draws as the textures allow.
class UiRenderer {
public:
    // Null, with the reason, when the shaders do not build or the font cannot be read.
    static std::unique_ptr<UiRenderer> Create(std::string* error,
                                              const std::string& fontFile = DefaultFontFile());
    static std::string DefaultFontFile();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Starts a batch for a framebuffer of this many pixels.
    void Begin(Vec2 target);
    // Queues every widget of the layout; realTime makes the caret blink.
    void Widgets(const UiSystem& ui, const std::vector<UiNode>& nodes, float realTime);
    // A rounded panel; ring > 0 draws only an outline that wide.
    void Panel(const UiRect& r, float radius, Color color, float ring = 0.f);
    void Circle(Vec2 centre, float radius, Color color, float ring = 0.f);
    // Text of `pixels` height fitted into r: aligned across, centred up and down, wrapped at
    // spaces to the width when wrap is set.
    void Label(const UiRect& r, std::string_view utf8, float pixels, Color color, TextAlign align,
               bool wrap = true);
    void Picture(const UiRect& r, unsigned texture, Color color, float radius = 0.f);
    // A named picture (Icons.h) fitted into r; false when there is no picture of that name.
    bool Icon(const UiRect& r, std::string_view name, Color color);
    // Sends what is queued into the bound framebuffer; returns the draw calls made.
    int End();

    Font& GetFont() { return *font_; }

private:
    UiRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Font> font_;
};

}  // namespace hr::platform
