// A template file as a player or a mod could write it; nested copies resolve in the shipped
// templates.
#include "FuzzSupport.h"
#include "platform/assets/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::fuzz::Load(
        [&] { hr::platform::Template::Parse(hr::fuzz::Text(data, size), "Fuzz.json", "Fuzz"); });
    return 0;
}
