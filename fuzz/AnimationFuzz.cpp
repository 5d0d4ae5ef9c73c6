// One animation asset of the kind HR_FUZZ_KIND ("controllers", "clips" or "skeletons"), named
// Fuzz, in a folder beside the shipped ones, so its references to them resolve.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/animation/AnimationLibrary.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path root = [] {
        fs::path r = hr::fuzz::ScratchFolder() / "animation";
        fs::path shipped = fs::path(HR_SOURCE_ASSETS) / "data" / "animation";
        for (const char* kind : {"controllers", "clips", "skeletons"}) {
            fs::create_directories(r / kind);
            std::error_code ec;
            for (auto& e : fs::directory_iterator(shipped / kind, ec))
                fs::create_symlink(e.path(), r / kind / e.path().filename(), ec);
        }
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hr::fuzz::Init();
    hr::platform::AnimationLibrary lib(Folder());
    const std::string kind = HR_FUZZ_KIND;
    hr::fuzz::WriteFile(Folder() / kind / "Fuzz.json", data, size);
    lib.Forget("Fuzz");
    hr::fuzz::Load([&] {
        if (kind == "controllers")
            lib.LoadController("Fuzz");
        else if (kind == "clips")
            lib.LoadClip("Fuzz");
        else
            lib.LoadSkeleton("Fuzz");
    });
    return 0;
}
