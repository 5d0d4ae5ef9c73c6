/*
 * Turns RIFF WAVE bytes into a mono 16-bit clip and writes such a clip back out. Reading walks the
 * chunks until it has both a format and a data chunk, checks the format, then averages the
 * channels of each frame through a common -1..1 float range. The checks come before the sample
 * loop because its sizes and its choice of decoder rely on them. Reading by path takes its bytes
 * from ReadAssetFile, so that function's size limit and errors apply as well.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/core/AssetError.h"
#include "platform/core/AssetFile.h"

namespace hr::platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian, whatever the host order. Going through unsigned char keeps a byte such as 0x80
// from being sign-extended over the higher ones. There is no bounds check: the caller must know
// that four bytes exist at `at`.
uint32_t U32(const std::string& d, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(d[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
uint16_t U16(const std::string& d, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(d[at + i])); };
    return static_cast<uint16_t>(b(0) | b(1) << 8);
}

// One sample in -1..1 from its bytes.
float SampleAt(const std::string& d, size_t at, uint16_t format, int bits) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data() + at);
    if (format == kFormatFloat) {
        uint32_t u = U32(d, at);
        float f;
        std::memcpy(&f, &u, sizeof f);
        // NaN and infinity become silence, since a NaN would pass through clamp and has no
        // meaningful rounding to an integer later.
        return std::isfinite(f) ? std::clamp(f, -1.f, 1.f) : 0.f;
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<float>(p[0]) - 128.f) / 128.f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(d, at))) / 32768.f;
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16);
            // Extends the sign of the 24-bit value by hand: 0xFFFFFF is 16777215, less 16777216
            // gives -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(U32(d, at))) / 2147483648.f;
    }
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

}  // namespace

AudioClip ReadWav(const std::filesystem::path& file) {
    AudioClip clip = ReadWavBytes(ReadAssetFile(file), file.string());
    // ReadWavBytes uses its name argument for messages only, so the clip is named here, without
    // folder or extension.
    clip.name = file.stem().string();
    return clip;
}

AudioClip ReadWavBytes(const std::string& d, const std::string& name) {
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0)
        throw AssetError(name, "", "not a RIFF WAVE file");

    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataLen = 0;
    bool haveFormat = false, haveData = false;
    // Each pass needs a whole 8-byte chunk header, which also keeps d.size() - body below from
    // wrapping round.
    for (size_t at = 12; at + 8 <= d.size();) {
        std::string id = d.substr(at, 4);
        size_t len = U32(d, at + 4);
        size_t body = at + 8;
        // A writer that stopped early leaves the data length unset: take what is there.
        size_t avail = std::min(len, d.size() - body);
        if (id == "fmt ") {
            if (avail < 16) throw AssetError(name, "fmt", "format chunk too short");
            format = U16(d, body);
            channels = U16(d, body + 2);
            rate = U32(d, body + 4);
            bits = U16(d, body + 14);
            if (format == kFormatExtensible) {
                // The sub-format tag takes bytes 24 and 25 of the chunk, so 26 must be present.
                if (avail < 26) throw AssetError(name, "fmt", "extensible format chunk too short");
                format = U16(d, body + 24);  // the sub-format's leading tag
            }
            haveFormat = true;
        } else if (id == "data") {
            dataAt = body;
            dataLen = (len == 0 || len == 0xFFFFFFFFu) ? d.size() - body : avail;
            haveData = true;
        }
        // The two chunks may come in either order, and whatever follows the second is not looked
        // at.
        if (haveFormat && haveData) break;
        // Chunks start on even offsets, so one of odd length is followed by a pad byte: length 5
        // advances by 6.
        at = body + len + (len & 1);
    }
    if (!haveFormat) throw AssetError(name, "fmt", "no format chunk");
    if (!haveData) throw AssetError(name, "data", "no data chunk");
    if (format != kFormatPcm && format != kFormatFloat)
        throw AssetError(name, "fmt", "only PCM and float samples are supported");
    if (format == kFormatFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        throw AssetError(name, "fmt", "unsupported sample size " + std::to_string(bits));
    // At least one channel, with the sample size checked above, keeps the frame size from being
    // zero in the division below.
    if (channels < 1 || channels > 8)
        throw AssetError(name, "fmt", "unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 192000)
        throw AssetError(name, "fmt", "sample rate out of range: " + std::to_string(rate));

    AudioClip clip;
    clip.sampleRate = static_cast<int>(rate);
    const size_t bytes = bits / 8u;
    const size_t frame = bytes * channels;
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2
    // frames.
    const size_t frames = dataLen / frame;
    if (frames > AudioClip::kMaxSamples)
        throw AssetError(
            name, "data",
            "more samples than the limit of " + std::to_string(AudioClip::kMaxSamples));
    clip.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0.f;
        for (size_t c = 0; c < channels; ++c)
            sum += SampleAt(d, dataAt + i * frame + c * bytes, format, bits);
        float v = std::clamp(sum / static_cast<float>(channels), -1.f, 1.f);
        // Scaling by 32767 keeps both ends inside int16_t: 1 becomes 32767 and -1 becomes -32767.
        clip.samples[i] = static_cast<int16_t>(std::lround(v * 32767.f));
    }
    return clip;
}

void WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
    const auto dataLen = static_cast<uint32_t>(clip.samples.size() * 2);
    std::string s;
    s += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Two samples give 4 data bytes and a size of 40.
    Put32(s, 36 + dataLen);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, kFormatPcm);
    Put16(s, 1);
    Put32(s, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame, then bits per sample; all three must agree with mono
    // 16-bit.
    Put32(s, static_cast<uint32_t>(clip.sampleRate) * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, dataLen);
    for (int16_t v : clip.samples) Put16(s, static_cast<uint16_t>(v));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    if (!out) throw AssetError(file.string(), "", "cannot write the file");
}

}  // namespace hr::platform
