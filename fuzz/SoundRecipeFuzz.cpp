#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/audio/SoundRecipe.h"

// A silent clip stands in for the heard one in runs no one hears: for any file it must come
// out as long, or be refused with the same message.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto outcome = [&](bool silent) {
        try {
            auto clip = hr::platform::SynthesizeRecipe(text, "Fuzz.json", silent);
            return std::to_string(clip.sampleRate) + " Hz, " + std::to_string(clip.samples.size());
        } catch (const hr::platform::AssetError& e) {
            return std::string("refused: ") + e.what();
        }
    };
    if (outcome(true) != outcome(false)) std::abort();
    return 0;
}
