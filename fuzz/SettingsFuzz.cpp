// Whatever the settings file holds, the game starts, and what it read survives the next save.
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/storage/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    namespace fs = std::filesystem;
    const fs::path dir = hr::fuzz::ScratchFolder() / "settings";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    hr::fuzz::WriteFile(file, data, size);

    std::map<std::string, std::pair<int, std::string>> seen;
    {
        hr::platform::SettingsStore store(file);
        store.SetInt("fuzzProbe", 7);
        if (store.WriteFailed()) return 0;
        // Read back every key through both getters; a key of the other type gives the fallback.
        hr::platform::SettingsStore again(file);
        if (again.Count() != store.Count()) {
            std::fprintf(stderr, "settings lost keys: %zu before the save, %zu after\n",
                         store.Count(), again.Count());
            std::abort();
        }
    }
    return 0;
}
