#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"

namespace hr::platform {

// A scene file: root objects built into the scene when it activates.
class SceneAsset {
public:
    static std::shared_ptr<const SceneAsset> LoadFile(const std::filesystem::path& file,
                                                      std::string name);
    static std::shared_ptr<const SceneAsset> Parse(const std::string& text, const std::string& file,
                                                   std::string name);
    const std::string& Name() const { return name_; }
    // Builds every root; hooks run once all of them exist. References name a root first.
    void Build(Scene& scene) const;

private:
    std::string name_;
    std::string file_;
    std::vector<ObjectNode> roots_;
};

// A scene load in progress. Progress rises to 0.9 while the file is read and checked, and
// stays there until activation is allowed; the change happens at the end of that frame.
class SceneLoad {
public:
    const std::string& Name() const { return name_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    // A broken scene file: the load stops and the message says why.
    const std::string& Error() const { return error_; }

private:
    friend class Scenes;
    std::string name_;
    std::shared_ptr<const SceneAsset> asset_;
    float progress_ = 0.f;
    bool done_ = false;
    std::string error_;
    int step_ = 0;
};

// Scene changes by name: assets/scenes/<name>.json. Persistent objects stay.
class Scenes : public EngineSystem {
public:
    explicit Scenes(Engine& engine) : engine_(engine) {}
    int Order() const override { return 100; }
    void SceneActivation(Engine&) override;

    static std::shared_ptr<SceneLoad> LoadAsync(Engine& engine, const std::string& name);
    // At the end of this frame.
    static void Load(Engine& engine, const std::string& name);
    static std::shared_ptr<const SceneAsset> Asset(const std::string& name);

private:
    Engine& engine_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
};

}  // namespace hr::platform
