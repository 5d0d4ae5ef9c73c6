#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hr::platform {

// Where one character sits in the atlas and how it stands on the baseline, in pixels of the
// size the atlas was made at (y up from the baseline).
struct Glyph {
    float u0, v0, u1, v1;  // atlas coordinates, 0..1
    float x0, y0, x1, y1;  // the quad round the pen position
    float advance;
};

// A font as a single-channel atlas of signed distances, so one atlas draws crisp text at any
// size. Glyphs are added on first use; the atlas holds a few hundred.
class Font {
public:
    // Null, with a message naming the file, when it cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static constexpr int kBakeSize = 48;  // pixel height the distances are measured at
    static constexpr int kSpread = 8;     // pixels of distance either side of an edge
    static constexpr int kAtlasSize = 1024;

    // The glyph, made now if new; the font's fallback glyph for one it lacks, or when the atlas
    // is full.
    const Glyph& Get(char32_t codepoint);
    float Kerning(char32_t a, char32_t b) const;
    float Ascent() const { return ascent_; }    // above the baseline, positive
    float Descent() const { return descent_; }  // below it, negative
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    const std::vector<unsigned char>& Atlas() const { return atlas_; }
    // True once after the atlas changed, for whoever keeps a texture of it.
    bool TakeChanged();

    // Width in bake pixels of one line of text.
    float Measure(std::u32string_view line);

private:
    Font() = default;
    bool Bake(char32_t cp, Glyph& out);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<unsigned char> atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
    bool changed_ = true;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace hr::platform
