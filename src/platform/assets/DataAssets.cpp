/*
 * Turns the text of a data file into a typed record by looking up the decoder registered for its
 * "type" and handing it the remaining fields. LoadAs does this through a cache shared by the
 * process; the Validate functions run the same reading without the cache and drop the record, so
 * they matter only for what they throw.
 */
#include "platform/assets/DataAssets.h"

#include "platform/assets/Resources.h"
#include "platform/core/AssetFile.h"

namespace hr::platform {

namespace fs = std::filesystem;

namespace {
std::map<std::string, std::shared_ptr<const void>> cache;
}

std::map<std::string, DataAssets::Loader>& DataAssets::Kinds() {
    static std::map<std::string, Loader> kinds;
    return kinds;
}

void DataAssets::ClearCache() {
    cache.clear();
}

std::shared_ptr<const void> DataAssets::Read(const std::string& text, const std::string& file,
                                             const std::string& wantType) {
    Json doc = ParseAssetJson(text, file);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw AssetError(file, "type", "a data asset names its type");
    std::string type = doc["type"].get<std::string>();
    if (!wantType.empty() && type != wantType)
        throw AssetError(file, "type", "expected a " + wantType + ", got \"" + type + "\"");
    auto kind = Kinds().find(type);
    if (kind == Kinds().end()) throw AssetError(file, "type", "unknown data type \"" + type + "\"");
    // The decoder refuses a key that is not registered for the record, and "type" has done its
    // work here.
    doc.erase("type");
    DecodeContext ctx(file, nullptr);
    return kind->second(doc, ctx);
}

std::shared_ptr<const void> DataAssets::LoadAs(const std::string& name, const std::string& type) {
    // With the type in the key, a name cached as one type and asked for as another misses, is read
    // again and fails on the type check.
    std::string key = type + ":" + name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    CheckAssetName(name, Assets::Root() / "data");
    fs::path file = Assets::Root() / "data" / (name + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) throw AssetError(file.string(), "", "no such data asset");
    auto value = Read(ReadAssetFile(file), file.string(), type);
    cache[key] = value;
    return value;
}

void DataAssets::Validate(const fs::path& file) {
    Read(ReadAssetFile(file), file.string(), "");
}

void DataAssets::ValidateText(const std::string& text, const std::string& file) {
    Read(text, file, "");
}

}  // namespace hr::platform
