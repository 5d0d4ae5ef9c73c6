#pragma once
#include <filesystem>
#include <string_view>

#include "platform/animation/Clip.h"
#include "platform/animation/Controller.h"

namespace hr::platform {

// Reads animation assets under one folder: root/controllers, root/clips, root/skeletons, one
// <name>.json each. Every reference is checked when the asset loads, and a bad file throws an
// AssetError naming the file (relative to root) and the field. What loaded is kept for the rest
// of the process and shared by every library on the same folder, so the references stay valid.
class AnimationLibrary {
public:
    explicit AnimationLibrary(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    const Controller& LoadController(std::string_view name);
    const Clip& LoadClip(std::string_view name);
    const Skeleton& LoadSkeleton(std::string_view name);

    // Drops what this folder loaded under `name`, so a tool that rewrites one file (the fuzz
    // targets) reads it again. Nothing may still point into it.
    void Forget(std::string_view name);

private:
    std::filesystem::path root_;
    std::string key_;  // the folder, as the shared cache knows it
};

}  // namespace hr::platform
