// Any data asset type the game registers: missions, difficulty levels, sound tables, ...
#include "FuzzSupport.h"
#include "platform/assets/DataAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::fuzz::Load(
        [&] { hr::platform::DataAssets::ValidateText(hr::fuzz::Text(data, size), "Fuzz.json"); });
    return 0;
}
