/*
 * Turns a TrueType font into signed-distance glyphs packed in rows into one square atlas. Load
 * keeps the font's bytes and asks Get for printable ASCII; later characters are baked by Bake when
 * Get first meets them, and Measure goes through Get too, so measuring can also grow the atlas.
 * Baking a visible glyph sets the flag that TakeChanged reads and clears. DecodeUtf8 is
 * independent of the class.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace hr::platform {

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes instead of a copy, so they must not move or be
    // freed while info is in use.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1.f;
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        if (error) *error = path.string() + ": " + why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the font file (is fonts-dejavu-core installed?)");
    std::unique_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    Impl& m = *f->impl_;
    m.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (m.file.size() < 12) return fail("not a TrueType font (too short)");
    int offset = stbtt_GetFontOffsetForIndex(m.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&m.info, m.file.data(), offset))
        return fail("not a TrueType font");
    m.scale = stbtt_ScaleForPixelHeight(&m.info, static_cast<float>(kBakeSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&m.info, &asc, &desc, &gap);
    f->ascent_ = static_cast<float>(asc) * m.scale;
    f->descent_ = static_cast<float>(desc) * m.scale;
    f->lineGap_ = static_cast<float>(gap) * m.scale;
    f->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    for (char32_t c = 32; c < 127; ++c) f->Get(c);
    return f;
}

bool Font::TakeChanged() {
    bool c = changed_;
    changed_ = false;
    return c;
}

bool Font::Bake(char32_t cp, Glyph& g) {
    Impl& m = *impl_;
    int index = stbtt_FindGlyphIndex(&m.info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph shape. It is refused for other characters, so that Get
    // falls back, but accepted for U+FFFD itself.
    if (index == 0 && cp != 0xfffd) return false;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, index, &adv, &lsb);
    g = {};
    g.advance = static_cast<float>(adv) * m.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // An edge is stored as 128 and each pixel of distance changes that by 128 / 8 = 16, so 4
    // pixels outside gives 64. The size and offsets include the margin of kSpread pixels.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&m.info, m.scale, index, kSpread, 128,
                          128.f / static_cast<float>(kSpread), &w, &h, &xoff, &yoff);
    if (!sdf) return true;  // a blank such as the space: advance only
    // A glyph 30 wide at pen 1000 would need 1031 of 1024 pixels, so it starts a new row below the
    // tallest glyph of this one.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        return false;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(&atlas_[static_cast<size_t>(penY_ + y) * kAtlasSize + penX_],
                    sdf + static_cast<size_t>(y) * w, static_cast<size_t>(w));
    stbtt_FreeSDF(sdf, nullptr);
    const float a = static_cast<float>(kAtlasSize);
    g.u0 = static_cast<float>(penX_) / a;
    g.v0 = static_cast<float>(penY_) / a;
    g.u1 = static_cast<float>(penX_ + w) / a;
    g.v1 = static_cast<float>(penY_ + h) / a;
    // The bitmap's rows run down from yoff below the baseline; ours run up.
    g.x0 = static_cast<float>(xoff);
    g.x1 = static_cast<float>(xoff + w);
    // For example, yoff -40 and height 48 give a quad from -8 to 40.
    g.y0 = -static_cast<float>(yoff + h);
    g.y1 = -static_cast<float>(yoff);
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    changed_ = true;
    return true;
}

// Falls back from cp to U+FFFD, then '?', then a blank. The substitute is not stored under cp, so
// a lacking character is tried again on each call. Returned references survive later additions,
// since unordered_map does not move its elements.
const Glyph& Font::Get(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (!Bake(cp, g)) {
        if (cp == U'?') {  // nothing left to fall back on
            static const Glyph blank{};
            return blank;
        }
        return Get(cp == 0xfffd ? U'?' : char32_t(0xfffd));
    }
    return glyphs_.emplace(cp, g).first->second;
}

float Font::Kerning(char32_t a, char32_t b) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a),
                                                            static_cast<int>(b))) *
           impl_->scale;
}

float Font::Measure(std::u32string_view line) {
    float w = 0.f;
    for (size_t i = 0; i < line.size(); ++i) {
        w += Get(line[i]).advance;
        if (i + 1 < line.size()) w += Kerning(line[i], line[i + 1]);
    }
    return w;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask drops the length bits of the first byte: E2 82 AC gives 2, then 0x82, then
        // 0x20AC.
        char32_t cp = len == 1 ? c : c & (0x7f >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(ok ? cp : char32_t(0xfffd));
        // A broken sequence uses up one byte only, so C3 41 yields U+FFFD and then 'A'.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

}  // namespace hr::platform
