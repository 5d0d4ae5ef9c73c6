/*
 * Runs the WAV reader over arbitrary bytes, passed as an in-memory string.
 */
#include "FuzzSupport.h"
#include "platform/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::fuzz::Load([&] { hr::platform::ReadWavBytes(hr::fuzz::Text(data, size), "Fuzz.wav"); });
    return 0;
}
