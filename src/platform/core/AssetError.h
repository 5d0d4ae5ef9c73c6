#pragma once
#include <stdexcept>
#include <string>

namespace hr::platform {

// A data file the game cannot use. The message names the file and the field path, e.g.
// "assets/data/anim/Player.json: states[2].clip: no clip named \"Rn\"".
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, const std::string& fieldPath, const std::string& what)
        : std::runtime_error(file + ": " + (fieldPath.empty() ? "" : fieldPath + ": ") + what),
          file_(file),
          fieldPath_(fieldPath) {}
    const std::string& File() const { return file_; }
    const std::string& FieldPath() const { return fieldPath_; }

private:
    std::string file_;
    std::string fieldPath_;
};

}  // namespace hr::platform
