/*
 * Simulates and draws the level's rain. Load copies the fixed box into the members and seeds a
 * fresh particle array inside it. Update moves the particles at most about thirty times a second
 * and starts each drop that falls below z 0 again at Top. Render sends every position to one
 * point-sprite draw. mStarted and mLastStep link Load and Update: after each Load, the first
 * Update only notes the time.
 */
#include "game/ParticleRain.h"

#include <cmath>
#include <iostream>

#include "core/EngineSettings.h"
#include "gl/GLEntryPoints.h"
#include "math/kmath.h"
#include "render/CgRuntime.h"
#include "resources/ResourceManager.h"

const KVector2 ParticleRain::AreaMinimum(-1405.0f, -3004.0f);
const KVector2 ParticleRain::AreaMaximum(3248.0f, 1224.0f);

namespace {

// Neither GL 1.x nor its extension headers are relied on for these values.
const GLenum PointSprite = 0x8861;            // GL_POINT_SPRITE_ARB
const GLenum CoordReplace = 0x8862;           // GL_COORD_REPLACE_ARB
const GLenum VertexProgramPointSize = 0x8642; // GL_VERTEX_PROGRAM_POINT_SIZE_ARB

// Out-of-range requests are clamped with one line of output: -5 becomes 0 and 2000000 becomes
// MaxCount; values in range print nothing.
int ClampedCount(int asked)
{
    if (asked >= 0 && asked <= ParticleRain::MaxCount)
        return asked;
    const int count = asked < 0 ? 0 : ParticleRain::MaxCount;
    std::cout << "r_particle_rain_size " << asked << " out of range, using " << count << std::endl;
    return count;
}

}

ParticleRain::ParticleRain()
    : mLastStep(0.0f), mStarted(false), mAreaMinimum(0.0f, 0.0f), mAreaMaximum(0.0f, 0.0f),
      mCount(0)
{}

ParticleRain::~ParticleRain() = default;

void ParticleRain::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node != nullptr && resourceManager != nullptr) {
        resourceManager->Get(mProgram, "resources/shaders/particles.cg");
        resourceManager->Get(mTexture, "resources/textures/particle.dds");
    }
    if (node != nullptr) {
        mCount = ClampedCount(r_particle_rain_size);
        mAreaMinimum = AreaMinimum;
        mAreaMaximum = AreaMaximum;
        // A new array is built and then swapped in, so the earlier particles are replaced as a
        // whole.
        std::vector<RainParticle> particles(static_cast<size_t>(mCount));
        for (RainParticle& p : particles) {
            p.position.x = KMath::RangeRandom(mAreaMinimum.x, mAreaMaximum.x);
            p.position.y = KMath::RangeRandom(mAreaMinimum.y, mAreaMaximum.y);
            // Seeded heights cover the whole column so the drops do not arrive as one sheet;
            // Respawn always starts a drop at Top.
            p.position.z = KMath::RangeRandom(0.0f, Top);
            // Two separate draws: the first speed is only the start velocity.
            p.velocity = KVector3(0.0f, 0.0f, KMath::RangeRandom(-2000.0f, -1000.0f));
            p.fallSpeed = KMath::RangeRandom(-2000.0f, -1000.0f);
            p.sway[0] = KMath::RangeRandom(-1.0f, 1.0f);
            p.sway[1] = KMath::RangeRandom(-1.0f, 1.0f);
            // With the third sway factor at 0, the vertical velocity in Update comes from
            // fallSpeed alone.
            p.sway[2] = 0.0f;
        }
        mParticles.swap(particles);
        mStarted = false;
    }
    SetZIndex(50.0f);
}

void ParticleRain::Respawn(RainParticle& p) const
{
    p.position.x = KMath::RangeRandom(mAreaMinimum.x, mAreaMaximum.x);
    p.position.y = KMath::RangeRandom(mAreaMinimum.y, mAreaMaximum.y);
    p.position.z = Top;
    p.sway[0] = KMath::RangeRandom(-1.0f, 1.0f);
    p.sway[1] = KMath::RangeRandom(-1.0f, 1.0f);
    p.sway[2] = 0.0f;
    p.velocity = KVector3(0.0f, 0.0f, KMath::RangeRandom(-2000.0f, -1000.0f));
    p.fallSpeed = KMath::RangeRandom(-2000.0f, -1000.0f);
}

void ParticleRain::Update(float now)
{
    if (!mStarted) {
        mStarted = true;
        mLastStep = now;
        return;
    }
    const float dt = now - mLastStep;
    // Written as a negation so that a NaN or negative dt also skips the step. mLastStep is kept,
    // so time piles up: calls at 0.01, 0.02, 0.03 and 0.04 seconds after the noted time step only
    // at 0.04.
    if (!(dt > 1.0f / 30.0f))
        return;
    // The step is velocity x dt squared: the rain's look was tuned on it.
    const float dt2 = dt * dt;
    for (RainParticle& p : mParticles) {
        // The sideways push follows height: at z 157, sin(1.57) is about 1, so s is about 1000 and
        // a sway of 0.5 gives 500 units per second; at z 0 there is no push.
        const float s = std::sin(p.position.z / 100.0f) * 1000.0f;
        p.velocity = KVector3(p.sway[0] * s, p.sway[1] * s, p.sway[2] * s + p.fallSpeed);
        // For example, dt 0.05 gives dt2 0.0025, so a fall speed of -1500 moves a drop 3.75 units
        // down.
        p.position += p.velocity * dt2;
        // A drop is replaced in the same step it goes below the ground.
        if (p.position.z < 0.0f)
            Respawn(p);
    }
    mLastStep = now;
}

void ParticleRain::Render(RenderQueue* queue)
{
    (void)queue;
    // This also protects the &mParticles[0] read below.
    if (mParticles.empty())
        return;
    CgProgram* program = mProgram.Get();
    CgProgram::EnableProfile(&VertexProfile);
    program->Bind();
    program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                            SHADER_MATRIX_IDENTITY);
    program->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_IDENTITY);

    glDisable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
    // Depth is still tested against the level, but drops write no depth, so they never hide one
    // another; writes are turned back on at the end.
    glDepthMask(GL_FALSE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (GLExt.ClientActiveTexture)
        GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    mTexture.Get()->Bind();
    // Coordinate replacement maps the whole texture across each point sprite.
    glTexEnvi(PointSprite, CoordReplace, GL_TRUE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(PointSprite);
    // The vertex program, not glPointSize, sets the size of each point.
    glEnable(VertexProgramPointSize);

    glEnableClientState(GL_VERTEX_ARRAY);
    // Only the position of each record is read, because the stride skips the other fields.
    glVertexPointer(3, GL_FLOAT, sizeof(RainParticle), &mParticles[0].position.x);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(mParticles.size()));

    glDisableClientState(GL_VERTEX_ARRAY);
    glDepthMask(GL_TRUE);
    glDisable(PointSprite);
    CgProgram::DisableProfile(&VertexProfile);
}
