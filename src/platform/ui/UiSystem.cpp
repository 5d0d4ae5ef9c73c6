/*
 * Turns pointer positions and typed bytes into actions on widgets. Each hit test lays the scene
 * out afresh into nodes_, and a press then looks from the widget hit up through its parents for a
 * button, slider or field. The press is remembered by pointer id, so later moves can drag its
 * slider and the release can decide on a click. Typed text goes to the one focused field, which
 * the next press elsewhere replaces or clears.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace hr::platform {

namespace {

// A button that is not interactable still counts, so it blocks what lies under it.
bool TakesPointers(const SceneObject& o) {
    auto live = [](const Component* c) { return c && c->IsActiveAndEnabled(); };
    if (live(o.Get<Button>()) || live(o.Get<InputField>())) return true;
    if (auto* s = o.Get<Slider>(); live(s) && s->interactable) return true;
    if (auto* i = o.Get<Image>(); live(i) && i->color.a > 0.f) return true;
    if (auto* r = o.Get<RawImage>(); live(r) && r->color.a > 0.f) return true;
    return false;
}

template <class T>
T* LiveInParents(const SceneObject& o) {
    T* t = o.FindInParents<T>();
    return t && t->IsActiveAndEnabled() ? t : nullptr;
}

}  // namespace

void UiSystem::SetScreenSize(Vec2 pixels) {
    screen_ = glm::max(pixels, Vec2(1.f));
}

const std::vector<UiNode>& UiSystem::Layout() {
    ui::Layout(engine_.GetScene(), screen_, nodes_);
    return nodes_;
}

// The result points into nodes_, so it holds only until the next layout.
const UiNode* UiSystem::HitTest(Vec2 p) {
    Layout();
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->interactable || it->alpha <= 0.001f || !it->rect.Contains(p)) continue;
        if (TakesPointers(*it->object)) return &*it;
    }
    return nullptr;
}

bool UiSystem::PointerDown(int pointer, Vec2 p) {
    const UiNode* hit = HitTest(p);
    InputField* field = hit ? LiveInParents<InputField>(*hit->object) : nullptr;
    // Pressing the focused field again keeps the edit going; a press on nothing has a null field
    // and ends it.
    if (field != focused_.Get()) {
        EndEditing();
        focused_ = field;
    }
    if (!hit) return false;
    Press press{pointer, nullptr, nullptr, {}};
    if (Button* b = LiveInParents<Button>(*hit->object)) press.button = b;
    if (Slider* s = LiveInParents<Slider>(*hit->object); s && s->interactable) {
        press.slider = s;
        // The slider's own rectangle, wherever in it the press landed.
        for (const UiNode& n : nodes_)
            if (n.object == &s->Object()) press.sliderRect = n.rect;
        DragSlider(*s, press.sliderRect, p);
    }
    presses_.push_back(press);
    return true;
}

void UiSystem::PointerMove(int pointer, Vec2 p) {
    for (Press& press : presses_)
        if (press.pointer == pointer)
            if (Slider* s = press.slider.Get()) DragSlider(*s, press.sliderRect, p);
}

void UiSystem::PointerUp(int pointer, Vec2 p) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& x) { return x.pointer == pointer; });
    if (it == presses_.end()) return;
    // Copied and erased before the click, so the handler already finds the button released and
    // presses_ free to change.
    Press press = *it;
    presses_.erase(it);
    Button* b = press.button.Get();
    if (!b) return;
    const UiNode* hit = HitTest(p);
    if (hit && LiveInParents<Button>(*hit->object) == b) b->Click();
}

bool UiSystem::IsPressed(const Button* b) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& x) { return x.button.Get() == b; });
}

void UiSystem::DragSlider(Slider& s, const UiRect& r, Vec2 p) {
    float w = r.Size().x;
    // With a range of 0 to 10 and a rectangle from x 100 to 300, x 150 gives t 0.25 and value 2.5.
    // Outside the rectangle t stops at its ends.
    float t = w > 0.f ? std::clamp((p.x - r.min.x) / w, 0.f, 1.f) : 0.f;
    s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}

void UiSystem::TypeText(std::string_view utf8) {
    InputField* f = focused_.Get();
    if (!f) return;
    std::string next = f->text;
    for (unsigned char ch : utf8) {
        // Bytes from 0x80 up pass, which keeps multi-byte characters whole.
        if (ch < 0x20 || ch == 0x7f) continue;
        next.push_back(static_cast<char>(ch));
    }
    if (f->characterLimit > 0) {
        // The limit counts characters, so it never cuts one in half.
        std::string kept;
        int count = 0;
        for (size_t i = 0; i < next.size();) {
            size_t len = 1;
            auto c = static_cast<unsigned char>(next[i]);
            // The lead byte tells the length: 0xC3 starts two bytes, so "é" counts once against
            // the limit.
            if (c >= 0xf0)
                len = 4;
            else if (c >= 0xe0)
                len = 3;
            else if (c >= 0xc0)
                len = 2;
            if (count == f->characterLimit) break;
            kept.append(next, i, len);
            ++count;
            i += len;
        }
        next = kept;
    }
    f->text = next;
}

void UiSystem::Backspace() {
    InputField* f = focused_.Get();
    if (!f || f->text.empty()) return;
    // Steps back over continuation bytes to the lead byte: for 61 C3 A9, i goes from 2 to 1 and
    // "a" remains.
    size_t i = f->text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(f->text[i]) & 0xc0) == 0x80) --i;
    f->text.erase(i);
}

}  // namespace hr::platform
