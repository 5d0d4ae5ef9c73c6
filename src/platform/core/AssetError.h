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
          fieldPath_(fieldPath),
          reason_(what) {}
    const std::string& File() const { return file_; }
    const std::string& FieldPath() const { return fieldPath_; }
    // The message without the file and the field.
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string fieldPath_;
    std::string reason_;
};

}  // namespace hr::platform
