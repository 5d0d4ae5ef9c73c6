#pragma once
#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/assets/Reflect.h"

namespace hr::platform {

// Designer data as typed records: assets/data/<name>.json holding {"type": "...", fields...}.
// Each is read once per process and shared by everyone who asks for it.
class DataAssets {
public:
    // check, when given, looks at the whole record once it is read: what a field cannot see on
    // its own, such as a field left out.
    template <class T>
    static void Register(std::string typeName, FieldList<T> fields,
                         std::function<void(const T&, DecodeContext&)> check = {}) {
        RegisterStruct<T>(std::move(fields));
        Kinds()[typeName] = [check = std::move(check)](
                                const Json& j, DecodeContext& c) -> std::shared_ptr<const void> {
            auto value = std::make_shared<T>();
            DecodeFields(j, *value, c, StructFields<T>::fields);
            if (check) check(*value, c);
            return value;
        };
        TypeName<T>() = typeName;
        AssetLoader<T>::load = [](const std::string& name) { return Get<T>(name); };
    }

    // Throws AssetError when the file is missing, broken or of another type.
    template <class T>
    static std::shared_ptr<const T> Get(const std::string& name) {
        return std::static_pointer_cast<const T>(LoadAs(name, TypeName<T>()));
    }
    // Checks one file whatever its type; for the asset check.
    static void Validate(const std::filesystem::path& file);
    // The same on a file's text; `file` names it in messages.
    static void ValidateText(const std::string& text, const std::string& file);
    static void ClearCache();

private:
    using Loader = std::function<std::shared_ptr<const void>(const Json&, DecodeContext&)>;
    static std::map<std::string, Loader>& Kinds();
    template <class T>
    static std::string& TypeName() {
        static std::string name;
        return name;
    }
    static std::shared_ptr<const void> LoadAs(const std::string& name, const std::string& type);
    static std::shared_ptr<const void> Read(const std::string& text, const std::string& file,
                                            const std::string& wantType);
};

}  // namespace hr::platform
