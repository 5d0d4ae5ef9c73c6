/*
 * Turns a sound's name into a shared clip. Load checks the name, prefers the recipe to the wave
 * file, and answers from one cache for the whole process before it synthesises or reads anything;
 * Names walks the same folder. The cache and the silent switch serve every library at once and
 * take no lock.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <map>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Wav.h"
#include "platform/core/AssetError.h"
#include "platform/core/AssetFile.h"

namespace hr::platform {

namespace fs = std::filesystem;

namespace {
bool silentRecipes = false;
}  // namespace

void ClipLibrary::SetSilent(bool silent) {
    silentRecipes = silent;
}

std::shared_ptr<const AudioClip> ClipLibrary::Load(const std::string& name) const {
    // Keyed by file, so another folder never gets this one's clips, nor a sound a silent one.
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    CheckAssetName(name, folder_);
    fs::path recipe = folder_ / (name + ".json");
    fs::path wav = folder_ / (name + ".wav");
    std::error_code ec;
    const bool isRecipe = fs::is_regular_file(recipe, ec);
    // Looked up before the cache, so a clip whose file has gone fails even if it was loaded
    // earlier.
    if (!isRecipe && !fs::is_regular_file(wav, ec))
        throw AssetError(recipe.string(), "", "no sound named \"" + name + "\" (.json or .wav)");
    // Only a recipe has a silent form; a wave file is read whole in either mode.
    const bool silent = isRecipe && silentRecipes;
    const std::string file = (isRecipe ? recipe : wav).string();
    const std::string key = silent ? "silent:" + file : file;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto clip = std::make_shared<AudioClip>(
        isRecipe ? SynthesizeRecipe(ReadAssetFile(recipe), file, silent) : ReadWav(wav));
    clip->name = name;
    // Reached only when loading did not throw, so a bad file leaves no entry and is tried again.
    cache[key] = clip;
    return clip;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(folder_, ec)) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension();
        if (ext != ".json" && ext != ".wav") continue;
        fs::path rel = e.path().lexically_relative(folder_);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    // A sound with both a .json and a .wav was added twice; sorting has put the twins side by
    // side.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace hr::platform
