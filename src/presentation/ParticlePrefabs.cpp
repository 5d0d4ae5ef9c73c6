#include "presentation/ParticlePrefabs.h"

#include <set>
#include <string>

#include "foundation/EventManagerController.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Scene.h"

namespace hr {

using platform::SceneObject;

void ParticlePrefabs::OnCreate() {
    // Every scene brings the table; the one that came first keeps its instances.
    for (ParticlePrefabs* other : GetScene().FindAll<ParticlePrefabs>(true))
        if (other != this) {
            duplicate_ = true;
            GetScene().Destroy(Object());
            return;
        }
    for (ParticlePrefab& entry : particlePrefabs) Make(entry);
}

void ParticlePrefabs::Make(ParticlePrefab& entry) {
    if (!entry.prefabFile) return;
    SceneObject& copy = entry.prefabFile->Instantiate(GetScene(), &GetTransform());
    copy.SetActive(false);
    entry.particle = &copy;
}

void ParticlePrefabs::OnActivate() {
    if (duplicate_) return;
    auto& e = bus();
    subscriptions.Add(e.OnParticleShow, this, &ParticlePrefabs::ShowParticle);
    subscriptions.Add(e.OnParticleTrail, this, &ParticlePrefabs::TrailParticle);
    subscriptions.Add(e.OnParticleTrailEnd, this, &ParticlePrefabs::TrailEnd);
    subscriptions.Add(e.OnParticleEnd, this, &ParticlePrefabs::ParticleEnd);
    subscriptions.Add(e.OnSceneChange, this, &ParticlePrefabs::ReParentAllParticles);
}

SceneObject* ParticlePrefabs::Instance(ParticleEffects effect) const {
    for (const ParticlePrefab& entry : particlePrefabs)
        if (entry.effectName == effect) return entry.particle.Get();
    // Said once per effect, so a table that lacks one is noticed without flooding the log.
    static std::set<int> told;
    if (told.insert(static_cast<int>(effect)).second)
        platform::DebugLog("ParticlePrefabs: no entry for effect " +
                           std::to_string(static_cast<int>(effect)));
    return nullptr;
}

void ParticlePrefabs::Setup() {
    for (ParticlePrefab& entry : particlePrefabs) {
        // Lost with a trail holder that went without a scene change: the one remake allowed.
        if (!entry.particle) Make(entry);
        if (SceneObject* p = entry.particle.Get()) p->SetActive(false);
    }
}

void ParticlePrefabs::ReParentAllParticles() {
    for (ParticlePrefab& entry : particlePrefabs)
        if (SceneObject* p = entry.particle.Get()) p->GetTransform().SetParent(&GetTransform());
}

void ParticlePrefabs::ShowParticle(ParticleEffects effect, platform::Vec3 position) {
    SceneObject* p = Instance(effect);
    if (!p) return;
    // Off and on again restarts it, so a second request ends the first showing at once.
    p->SetActive(false);
    p->GetTransform().SetPosition(position);
    p->SetActive(true);
}

void ParticlePrefabs::TrailParticle(ParticleEffects effect, platform::Transform* parent) {
    SceneObject* p = Instance(effect);
    if (!p || !parent) return;
    p->SetActive(false);
    platform::Transform& t = p->GetTransform();
    t.SetParent(parent);
    t.SetLocalPosition(platform::Vec3(0.f));
    t.SetLocalScale(platform::Vec3(1.f));
    p->SetActive(true);
}

void ParticlePrefabs::TrailEnd(ParticleEffects effect) {
    SceneObject* p = Instance(effect);
    if (!p) return;
    p->GetTransform().SetParent(&GetTransform());
    p->SetActive(false);
}

void ParticlePrefabs::ParticleEnd(ParticleEffects effect) {
    if (SceneObject* p = Instance(effect)) p->SetActive(false);
}

}  // namespace hr
