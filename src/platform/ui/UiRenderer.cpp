/*
 * Collects interface shapes as coloured triangles in one vertex list and sends them to GL with a
 * single shader, where a number on each vertex picks box, glyph, texture or plain fill. Begin
 * empties the queue and sets the target size, the shape calls append vertices and extend or open a
 * batch, and End uploads and draws the batches in queue order, so later shapes cover earlier ones.
 * Widgets turns laid-out nodes into those same shape calls, with a rotation that Quad and Triangle
 * apply. Glyphs are baked while labels are queued, so End can upload the atlas before it draws.
 */
#include "platform/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiSystem.h"

namespace hr::platform {

namespace {

// Positions arrive in pixels with the origin bottom-left: on a target 1080 wide, x = 540 becomes 0
// in clip space. The locations must match the attribute table in Create.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aKind;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vKind = aKind;
    gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kind 0: a rounded box (shape: half size, corner radius, ring width); 1: a glyph of the
// distance atlas (shape: softness, edge); 2: a texture inside a rounded box; 3: a plain
// triangle of a picture. Output is premultiplied.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in float vKind;
uniform sampler2D uTex;
out vec4 fragColor;
float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (vKind < 0.5) {
        float d = Box(vLocal, vShape.xy, vShape.z);
        float a = clamp(0.5 - d, 0.0, 1.0);
        if (vShape.w > 0.0) a *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
        fragColor = vec4(vColor.rgb, 1.0) * (vColor.a * a);
    } else if (vKind < 1.5) {
        float dist = texture(uTex, vUv).r;
        float w = max(fwidth(dist) * 0.7, vShape.x);
        float a = smoothstep(vShape.y - w, vShape.y + w, dist);
        fragColor = vec4(vColor.rgb, 1.0) * (vColor.a * a);
    } else if (vKind < 2.5) {
        float d = Box(vLocal, vShape.xy, vShape.z);
        float a = clamp(0.5 - d, 0.0, 1.0);
        fragColor = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a) * a;
    } else {
        fragColor = vec4(vColor.rgb, 1.0) * vColor.a;
    }
}
)";

// Shape settings travel with each vertex rather than in uniforms, so boxes, glyphs and triangles
// can share a draw call. Create reads the layout through offsetof and the float counts, so a
// changed field needs a change there and in the shader.
struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;
    float s0, s1, s2, s3;
    float kind;
};

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The weights add up to 1, so white gives 1; Label compares the result with 0.6.
float Luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Splits on newlines, then at spaces wherever a line would pass maxWidth (bake pixels).
std::vector<std::u32string> Lines(Font& font, const std::u32string& text, float maxWidth) {
    // Filling is greedy: with maxWidth 100, words 40 wide and spaces 10 wide, two words make 90
    // and stay together, while a third would make 140 and starts a new line. A single word wider
    // than maxWidth is kept whole on its own line.
    std::vector<std::u32string> out;
    std::u32string para;
    auto flush = [&](const std::u32string& p) {
        if (maxWidth <= 0.f || font.Measure(p) <= maxWidth) {
            out.push_back(p);
            return;
        }
        std::u32string line, word;
        auto place = [&]() {
            std::u32string trial = line.empty() ? word : line + U" " + word;
            if (!line.empty() && font.Measure(trial) > maxWidth) {
                out.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            word.clear();
        };
        for (char32_t c : p) {
            if (c == U' ')
                place();
            else
                word.push_back(c);
        }
        // The last word has no space after it, so the loop has not placed it yet.
        place();
        out.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flush(para);
            para.clear();
        } else {
            para.push_back(c);
        }
    }
    // The text after the last newline still waits here; a trailing newline thus yields an empty
    // last line, which counts towards the label's height.
    flush(para);
    return out;
}

}  // namespace

struct UiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, atlas = 0;
    // Size of the vertex buffer in bytes, not vertices; End grows it and does not shrink it.
    size_t capacity = 0;
    Vec2 target{1.f};
    // The widget being queued is turned by this about `from`, landing at `to`.
    float turnCos = 1.f, turnSin = 0.f;
    Vec2 turnFrom{0.f}, turnTo{0.f};
    bool turned = false;
    std::vector<Vertex> vertices;
    // A run of consecutive vertices drawn with one texture. Texture 0 means that nothing in the
    // run has asked for one yet.
    struct Batch {
        GLuint texture;
        size_t first, count;
    };
    std::vector<Batch> batches;

    // Needs the GL context current if anything was made. The zero checks let a Create that failed
    // early clean up without GL calls for objects it did not reach.
    ~Impl() {
        if (program) glDeleteProgram(program);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (atlas) glDeleteTextures(1, &atlas);
    }

    // Panels draw with any texture bound, so only glyphs and pictures split batches.
    void Use(GLuint texture) {
        if (texture == 0) {
            if (batches.empty()) batches.push_back({0, vertices.size(), 0});
            return;
        }
        // A batch without a texture adopts the first one asked for. Panel, label, panel, picture
        // gives two batches: the label's atlas claims the first, the second panel joins it, and
        // the picture opens another.
        if (batches.empty() || (batches.back().texture != texture && batches.back().texture != 0))
            batches.push_back({texture, vertices.size(), 0});
        else
            batches.back().texture = texture;
    }

    // Use must come first, since the count goes to the last batch. lo is the bottom-left corner,
    // while uv0 belongs to the top-left and uv1 to the bottom-right, so v runs against y.
    void Quad(Vec2 lo, Vec2 hi, Vec2 uv0, Vec2 uv1, Color c, Vec2 localLo, Vec2 localHi, Vec4 shape,
              float kind) {
        Vertex corner[4];
        Vec2 p[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        Vec2 uv[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
        Vec2 local[4] = {{localLo.x, localLo.y},
                         {localHi.x, localLo.y},
                         {localHi.x, localHi.y},
                         {localLo.x, localHi.y}};
        for (int i = 0; i < 4; ++i) {
            // The local coordinates stay unturned, so the shader still measures an upright box and
            // its rounded corners rotate with the widget.
            Vec2 q = Turned(p[i]);
            corner[i] = {q.x,        q.y,        uv[i].x, uv[i].y, c.r,     c.g,     c.b, c.a,
                         local[i].x, local[i].y, shape.x, shape.y, shape.z, shape.w, kind};
        }
        for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corner[i]);
        batches.back().count += 6;
    }

    // Rotates counterclockwise, as y points up: at 90 degrees, a point 10 right of turnFrom lands
    // 10 above turnTo.
    Vec2 Turned(Vec2 p) const {
        if (!turned) return p;
        Vec2 d = p - turnFrom;
        return Vec2(turnCos * d.x - turnSin * d.y, turnSin * d.x + turnCos * d.y) + turnTo;
    }

    // Kind 3 ignores texture and shape values, hence the zeros, and its edges get no smoothing
    // from the shader. Like Quad, it needs an open batch.
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
        for (Vec2 p : {a, b, c}) {
            Vec2 q = Turned(p);
            vertices.push_back({q.x, q.y, 0, 0, col.r, col.g, col.b, col.a, 0, 0, 0, 0, 0, 0, 3.f});
        }
        batches.back().count += 3;
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because the header only declares Impl and Font, and unique_ptr needs the full types
// to delete them.
UiRenderer::~UiRenderer() = default;

std::string UiRenderer::DefaultFontFile() {
    return HR_DEFAULT_FONT;
}

// Needs a current GL context. The font is loaded before any GL object is made, and each early
// return lets r release what exists so far.
std::unique_ptr<UiRenderer> UiRenderer::Create(std::string* error, const std::string& fontFile) {
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    r->font_ = Font::Load(fontFile, error);
    if (!r->font_) return nullptr;
    Impl& m = *r->impl_;
    m.program = CompileProgram("interface", CurrentContextIsGles(), kVertex, kFragment, error);
    if (!m.program) return nullptr;
    glGenVertexArrays(1, &m.vao);
    // The vertex array records the attribute setup below, so it must be bound first; each pointer
    // call also captures the buffer bound at that moment, so the buffer comes before the loop.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    struct Attr {
        GLuint loc;
        GLint n;
        size_t offset;
    } attrs[] = {{0, 2, offsetof(Vertex, x)},  {1, 2, offsetof(Vertex, u)},
                 {2, 4, offsetof(Vertex, r)},  {3, 2, offsetof(Vertex, lx)},
                 {4, 4, offsetof(Vertex, s0)}, {5, 1, offsetof(Vertex, kind)}};
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(a.offset));
    }
    glBindVertexArray(0);
    glGenTextures(1, &m.atlas);
    glBindTexture(GL_TEXTURE_2D, m.atlas);
    // The default minifying filter expects mipmaps, which the atlas does not have. Linear sampling
    // also gives the glyph shader smooth distances between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return r;
}

void UiRenderer::Begin(Vec2 target) {
    // At least one pixel each way, because the vertex shader divides by this size.
    impl_->target = glm::max(target, Vec2(1.f));
    impl_->vertices.clear();
    impl_->batches.clear();
}

void UiRenderer::Panel(const UiRect& r, float radius, Color color, float ring) {
    if (color.a <= 0.f) return;
    Vec2 size = r.Size();
    if (size.x <= 0.f || size.y <= 0.f) return;
    Vec2 half = size * 0.5f;
    // A radius beyond half the shorter side would break the distance formula, so it stops there: a
    // 200 by 40 panel asked for 50 gets 20 and becomes a pill.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    // One pixel of margin leaves room for the smoothed edge.
    Vec2 pad(1.f);
    impl_->Use(0);
    // Local coordinates are pixels from the panel's centre and grow by the same margin as the
    // corners, so the shader's distance stays in pixels and the margin does not enlarge the shape.
    impl_->Quad(r.min - pad, r.max + pad, {0, 0}, {0, 0}, color, -half - pad, half + pad,
                {half.x, half.y, radius, ring}, 0.f);
}

void UiRenderer::Circle(Vec2 centre, float radius, Color color, float ring) {
    Panel({centre - Vec2(radius), centre + Vec2(radius)}, radius, color, ring);
}

bool UiRenderer::Icon(const UiRect& r, std::string_view name, Color color) {
    const std::vector<IconShape>* icon = FindIcon(name);
    if (!icon) return false;
    // A known but invisible picture still counts as found, so Widgets does not put a plain panel
    // in its place.
    if (color.a <= 0.f) return true;
    // The picture's square fits the rect whole, centred.
    Vec2 centre = r.Centre();
    float half = std::min(r.Size().x, r.Size().y) * 0.5f;
    // Picture coordinates run from -1 to 1 across the square: in a 200 by 100 rect, (1, 0) lands
    // 50 pixels right of the centre.
    auto at = [&](Vec2 p) { return centre + p * half; };
    impl_->Use(0);
    for (const IconShape& s : *icon) {
        Color c{s.color.r * color.r, s.color.g * color.g, s.color.b * color.b, s.color.a * color.a};
        switch (s.kind) {
            case IconShape::Disc:
                Circle(at(s.centre), s.radius * half, c);
                break;
            case IconShape::Ring:
                Circle(at(s.centre), s.radius * half, c, s.width * half);
                break;
            case IconShape::Box:
                Panel({at(s.centre - s.half), at(s.centre + s.half)}, s.radius * half, c);
                break;
            case IconShape::Polygon:
                // A fan around the first point, so five points give three triangles, and fewer
                // than three points give none. It fills correctly for convex outlines.
                for (size_t k = 1; k + 1 < s.points.size(); ++k)
                    impl_->Triangle(at(s.points[0]), at(s.points[k]), at(s.points[k + 1]), c);
                break;
        }
    }
    return true;
}

void UiRenderer::Picture(const UiRect& r, unsigned texture, Color color, float radius) {
    // Zero must stop here, since Use takes 0 to mean that any texture will do.
    if (!texture || color.a <= 0.f) return;
    Vec2 half = r.Size() * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f) return;
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    impl_->Use(texture);
    // Render textures keep GL's rows, bottom first.
    impl_->Quad(r.min, r.max, {0, 1}, {1, 0}, color, -half, half, {half.x, half.y, radius, 0.f},
                2.f);
}

void UiRenderer::Label(const UiRect& r, std::string_view utf8, float pixels, Color color,
                       TextAlign align, bool wrap) {
    if (utf8.empty() || color.a <= 0.f || pixels <= 0.5f) return;
    Font& font = *font_;
    // Font metrics are in bake pixels; k turns them into screen pixels, and the wrap width is
    // divided by k to go the other way. A width of 0 turns wrapping off but leaves newlines
    // working.
    const float k = pixels / static_cast<float>(Font::kBakeSize);
    std::u32string text = DecodeUtf8(utf8);
    auto lines = Lines(font, text, wrap ? r.Size().x / k : 0.f);
    for (const auto& line : lines)
        for (char32_t c : line) font.Get(c);  // bake first, so the atlas is whole before drawing
    const float lineHeight = font.LineHeight() * k;
    // Centres the whole block: two lines of 50 around y = 300 start at 350 and end at 250.
    const float top = r.Centre().y + lineHeight * static_cast<float>(lines.size()) * 0.5f;
    // Half the line's spare height goes above the ascent. Descent counts as negative: line height
    // 60, ascent 46 and descent -10 leave 4, so 2 on top, before scaling.
    const float gap = (font.LineHeight() - font.Ascent() + font.Descent()) * 0.5f * k;
    // Light text gets a soft shadow so it reads on bright courts and panels.
    const bool shadow = Luminance(color) > 0.6f;
    // Smaller text needs a wider blend across its edge. The value reaches its floor of 0.02 at 45
    // pixels and its cap of 0.2 at 4.5.
    const float softness = std::clamp(0.9f / pixels, 0.02f, 0.2f);
    impl_->Use(impl_->atlas);
    // Pass 0 is the shadow and pass 1 the text. Queuing the shadows of all lines first keeps a
    // shadow from darkening a neighbouring letter.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        Vec2 offset = pass == 0 ? Vec2(0.03f, -0.07f) * pixels : Vec2(0.f);
        Color c = pass == 0 ? Color{0.f, 0.f, 0.05f, 0.35f * color.a} : color;
        // The shadow's lower threshold makes its letters fatter, and its larger softness blurs
        // them.
        Vec4 shape = pass == 0 ? Vec4(0.12f, 0.4f, 0, 0) : Vec4(softness, 0.47f, 0, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::u32string& line = lines[i];
            float width = font.Measure(line) * k;
            float x = align == TextAlign::Left    ? r.min.x
                      : align == TextAlign::Right ? r.max.x - width
                                                  : r.Centre().x - width * 0.5f;
            float baseline = top - lineHeight * static_cast<float>(i) - gap - font.Ascent() * k;
            for (size_t j = 0; j < line.size(); ++j) {
                const Glyph& g = font.Get(line[j]);
                // A glyph with no area in the atlas, as a space would have, adds no quad but still
                // moves x along.
                if (g.u1 > g.u0) {
                    Vec2 lo = Vec2(x + g.x0 * k, baseline + g.y0 * k) + offset;
                    Vec2 hi = Vec2(x + g.x1 * k, baseline + g.y1 * k) + offset;
                    impl_->Quad(lo, hi, {g.u0, g.v0}, {g.u1, g.v1}, c, {0, 0}, {0, 0}, shape, 1.f);
                }
                x += g.advance * k;
                if (j + 1 < line.size()) x += font.Kerning(line[j], line[j + 1]) * k;
            }
        }
    }
}

void UiRenderer::Widgets(const UiSystem& ui, const std::vector<UiNode>& nodes, float realTime) {
    const float scale = ui::Scale(impl_->target);
    for (const UiNode& n : nodes) {
        // The fixed order below stacks the parts of one object: image, raw image, slider, input
        // field, then text on top.
        const SceneObject& o = *n.object;
        if (n.alpha <= 0.001f) continue;
        Impl& m = *impl_;
        // A centre that differs from the rect's own also counts, so a widget that is shifted but
        // not rotated goes through Turned too.
        m.turned = n.angle != 0.f || n.centre != n.rect.Centre();
        m.turnCos = std::cos(n.angle);
        m.turnSin = std::sin(n.angle);
        m.turnFrom = n.rect.Centre();
        m.turnTo = n.centre;
        auto live = [](const Component* c) { return c && c->IsActiveAndEnabled(); };
        const Button* button = o.Get<Button>();
        if (!live(button)) button = nullptr;

        if (const Image* img = o.Get<Image>(); live(img)) {
            float radius = img->cornerRadius * scale;
            Color c = Faded(img->color, n.alpha);
            if (button && c.a > 0.f) {
                // Arcade buttons stand on a darker edge and sink into it while pressed.
                float edge = std::min(n.rect.Size().y * 0.1f, 10.f * scale);
                bool pressed = ui.IsPressed(button);
                UiRect base = n.rect;
                base.min.y -= edge;
                base.max.y -= edge;
                Panel(base, radius, Shade(c, 0.62f));
                UiRect face = n.rect;
                if (pressed) {
                    // The face drops by 60 percent of the edge, so with an edge of 10 it sinks 6
                    // and leaves 4 showing.
                    face.min.y -= edge * 0.6f;
                    face.max.y -= edge * 0.6f;
                    c = Shade(c, 0.9f);
                }
                if (!button->interactable) c = Shade(Faded(c, 0.75f), 0.8f);
                Panel(face, radius, c);
            } else if (img->icon.empty() || !Icon(n.rect, img->icon, c)) {
                // Reached for images without an icon and for icon names that Icon does not know,
                // so a wrong name still shows as a panel.
                Panel(n.rect, radius, c);
            }
        }
        if (const RawImage* raw = o.Get<RawImage>(); live(raw) && raw->texture)
            Picture(n.rect, raw->texture->textureId, Faded(raw->color, n.alpha));

        if (const Slider* s = o.Get<Slider>(); live(s)) {
            const Image* track = o.Get<Image>();
            Vec2 size = n.rect.Size();
            // A live Image on the same object has already been painted as the track; without one,
            // a faint pill is drawn here.
            float radius = live(track) ? track->cornerRadius * scale : size.y * 0.5f;
            if (!live(track)) Panel(n.rect, radius, Faded({1, 1, 1, 0.25f}, n.alpha));
            float span = s->maxValue - s->minValue;
            // An empty or reversed range shows as zero instead of dividing by it. With a range of
            // 10 to 30, a value of 15 gives 0.25.
            float t = span > 0.f ? std::clamp((s->value - s->minValue) / span, 0.f, 1.f) : 0.f;
            float inset = std::min(size.y * 0.15f, 6.f * scale);
            UiRect fill{n.rect.min + Vec2(inset), n.rect.max - Vec2(inset)};
            fill.max.x = fill.min.x + (fill.max.x - fill.min.x) * t;
            if (fill.max.x - fill.min.x > 0.5f)
                Panel(fill, std::max(radius - inset, 0.f), Faded(s->fillColor, n.alpha));
            if (s->interactable) {
                // The knob is centred on the fill's right end, so it must follow the fill's
                // shortening above; the larger dark circle goes first to form a rim.
                Vec2 knob(fill.max.x, n.rect.Centre().y);
                Circle(knob, size.y * 0.75f, Faded({0.1f, 0.12f, 0.2f, 0.35f}, n.alpha));
                Circle(knob, size.y * 0.65f, Faded({1, 1, 1, 1}, n.alpha));
            }
        }

        if (const InputField* f = o.Get<InputField>(); live(f)) {
            Vec2 size = n.rect.Size();
            if (!live(o.Get<Image>()))
                Panel(n.rect, size.y * 0.2f, Faded({1, 1, 1, 0.95f}, n.alpha));
            float pad = std::min(size.y * 0.3f, 28.f * scale);
            UiRect inner{n.rect.min + Vec2(pad, 0.f), n.rect.max - Vec2(pad, 0.f)};
            float px = f->fontSize * scale;
            bool empty = f->text.empty();
            Color tc = Faded(f->textColor, n.alpha * (empty ? 0.45f : 1.f));
            Label(inner, empty ? f->placeholder : f->text, px, tc, TextAlign::Left, false);
            // The caret shows for the first 0.6 of each second, and only in the focused field.
            if (ui.Focused() == f && std::fmod(realTime, 1.f) < 0.6f) {
                // Measured on decoded characters at the label's own scale, so the caret lands
                // after the drawn text; over a placeholder it sits at the start.
                float w = empty ? 0.f
                                : GetFont().Measure(DecodeUtf8(f->text)) * px /
                                      static_cast<float>(Font::kBakeSize);
                float x = inner.min.x + w + 2.f * scale;
                UiRect caret{{x, n.rect.Centre().y - px * 0.5f},
                             {x + std::max(3.f * scale, 1.f), n.rect.Centre().y + px * 0.5f}};
                Panel(caret, 0.f, Faded(f->textColor, n.alpha));
            }
        }

        if (const Text* t = o.Get<Text>(); live(t))
            Label(n.rect, t->text, t->fontSize * scale, Faded(t->color, n.alpha), t->alignment);
    }
    // Shapes queued directly after this, such as overlays, must not inherit the last widget's
    // turn.
    impl_->turned = false;
}

int UiRenderer::End() {
    Impl& m = *impl_;
    if (m.vertices.empty()) return 0;
    if (font_->TakeChanged()) {
        glBindTexture(GL_TEXTURE_2D, m.atlas);
        // Atlas rows are single bytes packed without padding; the default alignment of 4 is put
        // back after the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, font_->Atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    size_t bytes = m.vertices.size() * sizeof(Vertex);
    if (bytes > m.capacity) {
        // At least doubling keeps reallocations rare as the queue grows: from 6000 bytes, a need
        // for 7000 allocates 12000.
        m.capacity = std::max(bytes, m.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.vertices.data());

    // Queue order alone decides what covers what, so depth is neither tested nor written. Culling
    // is off because picture polygons may wind either way.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader's colours are already multiplied by alpha, so the source factor is one; using
    // alpha again would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(m.target.x), static_cast<GLsizei>(m.target.y));
    glUseProgram(m.program);
    glUniform2f(glGetUniformLocation(m.program, "uTarget"), m.target.x, m.target.y);
    glUniform1i(glGetUniformLocation(m.program, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m.vao);
    int calls = 0;
    for (const auto& b : m.batches) {
        // Use can open a batch that gets no vertices, as for a label made of spaces.
        if (!b.count) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : m.atlas);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++calls;
    }
    // Sets fixed values rather than what was there before: blending off, depth and culling on. The
    // program, the buffer and the last texture stay bound.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    m.vertices.clear();
    m.batches.clear();
    return calls;
}

}  // namespace hr::platform
