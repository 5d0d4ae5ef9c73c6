/*
 * Keeps the on-screen touch stick in line with the stored placement and size, lights highlights
 * round it and lets a button step the setting. JoystickPlacement turns the setting into a layout,
 * then each frame copies the resulting screen area, centre and opacity into the input service's
 * TouchStick. JoystickFocusController reads that same stick to place and fade its highlights.
 * StickSettingBtn writes the setting and asks the scene's JoystickPlacement to read it again.
 */
#include "ui/JoystickFocusController.h"

#include <algorithm>

#include "foundation/Config.h"
#include "foundation/Sfx.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Controls.h"
#include "platform/input/DeviceInput.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace hr {

namespace {

platform::TouchStick* Stick(platform::Engine& e) {
    auto* input = e.FindService<platform::DeviceInput>();
    return input ? &input->Stick() : nullptr;
}

}  // namespace

// Each corner adds the two axes that point toward it: straight up (0, 1) lights both top corners
// fully, while (0.7, 0.7) lights only the top right, its 1.4 clamped to 1.
std::array<float, 4> FocusAlphas(float h, float v) {
    auto c = [](float x) { return std::clamp(x, 0.f, 1.f); };
    return {c(h + v), c(v - h), c(h - v), c(-v - h)};
}

void JoystickFocusController::OnFrame() {
    // The highlights only show: nothing reads them back.
    if (!GetEngine().Drawn()) return;
    auto* controls = GetEngine().FindService<platform::Controls>();
    float h = controls ? controls->GetAxis(Config::horizontal) : 0.f;
    float v = controls ? controls->GetAxis(Config::vertical) : 0.f;
    auto a = FocusAlphas(h, v);
    // The highlights stand round the stick wherever it is, and only while it shows.
    float shown = 1.f;
    if (platform::TouchStick* t = Stick(GetEngine())) {
        // A fixed stick shows at rest too, a floating one only while held.
        shown = t->enabled && (t->Held() || t->fixedCentre) ? t->opacity : 0.f;
        auto* input = GetEngine().FindService<platform::DeviceInput>();
        // The service was found already, or Stick would have given null. Dividing by the scale
        // turns the stick's screen coordinates into the layout's reference units.
        float k = platform::ui::Scale(input->ScreenSize());
        if (auto* l = Object().Get<platform::RectLayout>())
            l->position = (t->Held() ? t->Centre() : t->at) / k;
    }
    platform::GroupAlpha* g[] = {focusTR, focusTL, focusBR, focusBL};
    for (int i = 0; i < 4; ++i)
        if (g[i]) g[i]->alpha = a[i] * shown;
}

StickPlacement PlaceStick(int place, int size) {
    constexpr float kRadius[] = {130.f, 170.f, 215.f};
    StickPlacement p;
    p.radius = kRadius[std::clamp(size, 0, 2)];
    place = std::clamp(place, 0, 2);
    if (place == 0) {
        // The lower part of the screen, as the stick has always answered.
        p.anchorMin = {0.f, 0.f};
        p.anchorMax = {1.f, 0.45f};
        p.position = {0.f, 0.f};
        p.size = {0.f, 0.f};
        return p;
    }
    // A square round the stick's home, a thumb's reach from the corner.
    const float side = p.radius * 3.f;
    // For the medium radius of 170 the centre lies 60 + 255 = 315 in from the side and 375 up, so
    // the 510-wide square keeps gaps of 60 and 120 to the screen's edges.
    const float x = place == 1 ? 60.f + p.radius * 1.5f : -(60.f + p.radius * 1.5f);
    p.anchorMin = p.anchorMax = {place == 1 ? 0.f : 1.f, 0.f};
    p.position = {x, 120.f + p.radius * 1.5f};
    p.size = {side, side};
    p.fixed = true;
    return p;
}

void JoystickPlacement::OnActivate() {
    Setup();
}

// Radius and fixed centre reach the stick only here, not in OnFrame, so a changed setting needs
// this call. The fallbacks, anywhere and medium, must match those in StickSettingBtn.
void JoystickPlacement::Setup() {
    platform::SettingsStore* s = GetEngine().Settings();
    int place = s ? s->GetInt(Config::PP_StickPlace, 0) : 0;
    int size = s ? s->GetInt(Config::PP_StickSize, 1) : 1;
    StickPlacement p = PlaceStick(place, size);
    if (auto* l = Object().Get<platform::RectLayout>()) {
        l->anchorMin = p.anchorMin;
        l->anchorMax = p.anchorMax;
        // PlaceStick gives the square's middle as its position, which holds only with a centred
        // pivot.
        l->pivot = {0.5f, 0.5f};
        l->position = p.position;
        l->size = p.size;
    }
    if (platform::TouchStick* t = Stick(GetEngine())) {
        t->radius = p.radius;
        t->fixedCentre = p.fixed;
    }
    // Applies the new area at once instead of leaving the old one until the next frame.
    OnFrame();
}

// Lets go of a held press before disabling, so the stick does not stay held while its object is
// hidden. OnFrame enables it again.
void JoystickPlacement::OnDeactivate() {
    if (platform::TouchStick* t = Stick(GetEngine())) {
        if (t->Held()) t->Release(t->Pointer());
        t->enabled = false;
    }
}

void JoystickPlacement::OnFrame() {
    // The input service lives as long as the engine, so once found it is kept.
    if (!input_) input_ = GetEngine().FindService<platform::DeviceInput>();
    auto* l = Object().Get<platform::RectLayout>();
    if (!input_ || !l) return;
    platform::TouchStick* t = &input_->Stick();
    // The HUD fills the screen, so the area is placed straight on it.
    platform::Vec2 screen = input_->ScreenSize();
    platform::UiRect r = platform::ui::Place(*l, {{0.f, 0.f}, screen}, platform::ui::Scale(screen));
    t->enabled = true;
    t->useArea = true;
    t->areaMin = r.min;
    t->areaMax = r.max;
    t->at = r.Centre();
    float alpha = 1.f;
    // Fades multiply up the parents: 0.5 on a parent and 0.8 here give 0.4.
    for (const platform::Transform* x = &GetTransform(); x; x = x->Parent())
        if (auto* g = x->Object().Get<platform::GroupAlpha>(); g && g->IsActiveAndEnabled())
            alpha *= g->alpha;
    t->opacity = alpha;
}

std::string StickSettingCaption(int place, int size) {
    constexpr const char* kPlace[] = {"ANYWHERE", "LEFT", "RIGHT"};
    constexpr const char* kSize[] = {"S", "M", "L"};
    return std::string("STICK\n") + kPlace[std::clamp(place, 0, 2)] + " " +
           kSize[std::clamp(size, 0, 2)];
}

void StickSettingBtn::OnCreate() {
    if (auto* b = Object().Get<platform::Button>()) b->handler = [this] { BtnClicked(); };
}

void StickSettingBtn::OnActivate() {
    Show();
}

void StickSettingBtn::BtnClicked() {
    platform::SettingsStore* s = GetEngine().Settings();
    if (!s) return;
    // Sizes step first, then the placement: nine settings in a ring.
    int place = std::clamp(s->GetInt(Config::PP_StickPlace, 0), 0, 2);
    int size = std::clamp(s->GetInt(Config::PP_StickSize, 1), 0, 2);
    // Large anywhere (0, 2) gives 3, which is small on the left (1, 0); the last, 8, wraps to 0.
    // The clamps above keep the index within 0..8.
    int next = (place * 3 + size + 1) % 9;
    s->SetInt(Config::PP_StickPlace, next / 3);
    s->SetInt(Config::PP_StickSize, next % 3);
    // Without a placement in this scene, the stored values are picked up when one next activates.
    if (auto* j = GetScene().Find<JoystickPlacement>()) j->Setup();
    PlaySfx(Sfx::MenuClick);
    Show();
}

void StickSettingBtn::Show() {
    platform::SettingsStore* s = GetEngine().Settings();
    if (caption && s)
        caption->text = StickSettingCaption(s->GetInt(Config::PP_StickPlace, 0),
                                            s->GetInt(Config::PP_StickSize, 1));
}

}  // namespace hr
