/*
 * Hands the input to the recipe synthesizer as a view of the fuzzer's own buffer, without copying
 * it first.
 */
#include <string_view>

#include "FuzzSupport.h"
#include "platform/audio/SoundRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::fuzz::Load([&] {
        hr::platform::SynthesizeRecipe(std::string_view(reinterpret_cast<const char*>(data), size),
                                       "Fuzz.json");
    });
    return 0;
}
