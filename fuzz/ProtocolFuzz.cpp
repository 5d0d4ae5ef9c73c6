// Whatever a peer sends, the decoder refuses it or yields a message that encodes and decodes again.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/net/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace net = hr::platform::net;
    net::Message m;
    if (!net::Decode(std::span<const uint8_t>(data, size), m).ok()) return 0;
    std::vector<uint8_t> again;
    auto enc = net::Encode(m, again);
    net::Message back;
    auto dec = enc.ok() ? net::Decode(again, back) : net::DecodeResult{};
    if (!enc.ok() || !dec.ok() || back.id != m.id || back.values.size() != m.values.size()) {
        std::fprintf(stderr, "decoded %s does not go round again: %s / %s\n",
                     std::string(m.spec().name).c_str(), enc.Describe().c_str(),
                     dec.Describe().c_str());
        std::abort();
    }
    return 0;
}
