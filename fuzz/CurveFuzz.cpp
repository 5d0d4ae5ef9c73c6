#include "FuzzSupport.h"
#include "platform/curves/Curve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::fuzz::Load([&] {
        auto curve = hr::platform::Curve::FromJsonText(hr::fuzz::Text(data, size), "Fuzz.json");
        // Evaluated across and beyond its keys, as the game does.
        for (float t : {-1e30f, -1.f, 0.f, 0.25f, 0.5f, 1.f, 2.f, 1e30f}) (void)curve.Evaluate(t);
    });
    return 0;
}
