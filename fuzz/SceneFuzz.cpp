/*
 * Feeds arbitrary bytes to the scene parser as text; only an AssetError is caught.
 */
#include "FuzzSupport.h"
#include "platform/assets/Scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::fuzz::Load(
        [&] { hr::platform::SceneAsset::Parse(hr::fuzz::Text(data, size), "Fuzz.json", "Fuzz"); });
    return 0;
}
