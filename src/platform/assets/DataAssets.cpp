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

std::shared_ptr<const void> DataAssets::Read(const fs::path& file, const std::string& wantType) {
    Json doc = Json::parse(ReadAssetFile(file), nullptr, false);
    if (doc.is_discarded()) throw AssetError(file.string(), "", "not valid JSON");
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw AssetError(file.string(), "type", "a data asset names its type");
    std::string type = doc["type"].get<std::string>();
    if (!wantType.empty() && type != wantType)
        throw AssetError(file.string(), "type",
                         "expected a " + wantType + ", got \"" + type + "\"");
    auto kind = Kinds().find(type);
    if (kind == Kinds().end())
        throw AssetError(file.string(), "type", "unknown data type \"" + type + "\"");
    doc.erase("type");
    DecodeContext ctx(file.string(), nullptr);
    return kind->second(doc, ctx);
}

std::shared_ptr<const void> DataAssets::LoadAs(const std::string& name, const std::string& type) {
    std::string key = type + ":" + name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    fs::path file = Assets::Root() / "data" / (name + ".json");
    if (!fs::exists(file)) throw AssetError(file.string(), "", "no such data asset");
    auto value = Read(file, type);
    cache[key] = value;
    return value;
}

void DataAssets::Validate(const fs::path& file) {
    Read(file, "");
}

}  // namespace hr::platform
