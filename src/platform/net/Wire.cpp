/*
 * Turns numbers into little-endian bytes and back by shifting, so the integer layout does not
 * depend on the machine's byte order. Reads go through Take, which checks the room left before
 * pos_ moves and lets nothing through after a failure.
 */
#include "platform/net/Wire.h"

#include <bit>
#include <cstring>

namespace hr::platform::net {

void WireWriter::U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
}

void WireWriter::F32(float v) {
    U32(std::bit_cast<uint32_t>(v));
}

bool WireReader::Take(std::size_t n, std::string_view field) {
    if (failed_) return false;
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could overflow
    // for a huge n.
    if (data_.size() - pos_ < n) {
        Fail(field, "truncated");
        return false;
    }
    return true;
}

void WireReader::Fail(std::string_view field, std::string_view why) {
    if (failed_) return;
    failed_ = true;
    field_ = field;
    why_ = why;
}

uint8_t WireReader::U8(std::string_view field) {
    if (!Take(1, field)) return 0;
    return data_[pos_++];
}

uint16_t WireReader::U16(std::string_view field) {
    if (!Take(2, field)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t WireReader::U32(std::string_view field) {
    if (!Take(4, field)) return 0;
    uint32_t v = 0;
    // Highest byte first: the bytes 78 56 34 12 build 0x12345678.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
    pos_ += 4;
    return v;
}

float WireReader::F32(std::string_view field) {
    return std::bit_cast<float>(U32(field));
}

// The span points into the reader's buffer, which therefore has to outlive it.
std::span<const uint8_t> WireReader::Bytes(std::size_t n, std::string_view field) {
    if (!Take(n, field)) return {};
    auto out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
}

}  // namespace hr::platform::net
