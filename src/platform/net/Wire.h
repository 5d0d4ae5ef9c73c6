#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hr::platform::net {

// Little-endian writer over a growing buffer; it never fails, the protocol checks ranges first.
class WireWriter {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Bytes(std::span<const uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }

    std::vector<uint8_t> bytes;
};

// Little-endian reader that stops at its buffer's end. The first failure sets the error flag and
// keeps the name of the field being read; later reads return zero and change nothing.
class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t U8(std::string_view field);
    uint16_t U16(std::string_view field);
    uint32_t U32(std::string_view field);
    int16_t I16(std::string_view field) { return static_cast<int16_t>(U16(field)); }
    int32_t I32(std::string_view field) { return static_cast<int32_t>(U32(field)); }
    float F32(std::string_view field);
    // Exactly n bytes or nothing.
    std::span<const uint8_t> Bytes(std::size_t n, std::string_view field);

    // Marks the reader failed (a check above the wire level refused a value).
    void Fail(std::string_view field, std::string_view why);

    bool ok() const { return !failed_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    std::size_t position() const { return pos_; }
    const std::string& failedField() const { return field_; }
    const std::string& failure() const { return why_; }

private:
    bool Take(std::size_t n, std::string_view field);

    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string field_;
    std::string why_;
};

}  // namespace hr::platform::net
