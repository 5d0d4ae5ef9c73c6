#pragma once
#include <memory>
#include <vector>

#include "foundation/ParticleEffects.h"
#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hr {

// One effect of the table and its single instance.
struct ParticlePrefab {
    ParticleEffects effectName = ParticleEffects::point2;  // from the scene
    std::shared_ptr<const platform::Template> prefabFile;  // from the scene
    // A trail's holder can be destroyed with the instance on it, so the reference checks.
    platform::Ref<platform::SceneObject> particle;
};

// Owns one instance of every particle effect and moves it where the bus asks. Lives on a
// persistent object: a second one made while one is live removes its own object.
class ParticlePrefabs : public platform::Component {
public:
    std::vector<ParticlePrefab> particlePrefabs;  // from the scene

    void OnCreate() override;
    void OnActivate() override;

    // Switches every instance off; remakes one that went with a destroyed trail holder.
    void Setup();
    void ReParentAllParticles();

    void ShowParticle(ParticleEffects effect, platform::Vec3 position);
    void TrailParticle(ParticleEffects effect, platform::Transform* parent);
    void TrailEnd(ParticleEffects effect);
    void ParticleEnd(ParticleEffects effect);

    // The instance of the first entry for effect; null without one.
    platform::SceneObject* Instance(ParticleEffects effect) const;

private:
    void Make(ParticlePrefab& entry);
    bool duplicate_ = false;
};

}  // namespace hr
