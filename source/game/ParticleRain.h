#ifndef TARNHAL_GAME_PARTICLERAIN_H
#define TARNHAL_GAME_PARTICLERAIN_H

#include <vector>

#include "core/Entity.h"
#include "core/TypeId.h"
#include "math/kvector2.h"
#include "math/kvector3.h"
#include "render/CgProgram.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

// One rain drop. The draw reads the positions straight from the array with a
// stride of this record's size, so its layout is fixed.
struct RainParticle
{
    KVector3 position;
    KVector3 velocity; // units per second
    float sway[3];     // sideways factors in x and y in [-1, 1]; the third is 0
    float fallSpeed;   // units per second, negative
};
static_assert(sizeof(RainParticle) == 40, "the rain draw strides 40 bytes per particle");

// The level's rain: particles falling through a fixed box over every level,
// swaying sideways and starting again at the top below the ground, drawn as
// point sprites sized by a vertex program. A member of the Scene, which
// loads, advances and queues it while "r_particle_rain" is on; it is not in
// the scene tree and takes no events.
class ParticleRain : public Entity
{
public:
    TARNHAL_TYPE(ParticleRain)

    // The rain's ground rectangle and heights (world units).
    static const KVector2 AreaMinimum;
    static const KVector2 AreaMaximum;
    static constexpr float Top = 500.0f;
    // Most particles "r_particle_rain_size" may ask for.
    static constexpr int MaxCount = 1000000;

    ParticleRain();
    ~ParticleRain() override;

    // Reads no keys. With a node: loads the program and the texture and seeds
    // "r_particle_rain_size" particles (clamped to [0, MaxCount] with one
    // line), replacing any earlier ones. With any node, null too, the z-index
    // becomes 50, so the rain draws after the level.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;

    // One simulation step at time now (seconds) when more than 1/30 second
    // has passed since the last one; the step uses the whole time since then.
    // The first call after Load only notes the time: the time before the
    // level existed is no step of its rain.
    void Update(float now);

    // All particles in one point-sprite draw; nothing without particles.
    // Leaves fog and the alpha test off, blending on, depth writes on.
    void Render(RenderQueue* queue) override;

    const std::vector<RainParticle>& GetParticles() const { return mParticles; }
    std::vector<RainParticle>& GetParticles() { return mParticles; }
    float GetLastStep() const { return mLastStep; }
    KVector2 GetAreaMinimum() const { return mAreaMinimum; }
    KVector2 GetAreaMaximum() const { return mAreaMaximum; }

private:
    void Respawn(RainParticle& particle) const;

    float mLastStep;
    bool mStarted; // a step time has been noted since Load
    std::vector<RainParticle> mParticles;
    KVector2 mAreaMinimum;
    KVector2 mAreaMaximum;
    int mCount;
    ResourceHandle<TextureDDS> mTexture;
    ResourceHandle<CgProgram> mProgram;
};

#endif
