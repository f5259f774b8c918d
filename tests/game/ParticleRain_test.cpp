/*
 * Tests of ParticleRain seeding, stepping, respawning and clamping of its size. The fixture sets
 * the global r_particle_rain_size before each Load, captures stdout around the call, and restores
 * 10000 before and after every test. Load runs on a bare "Scene" node with no resources. The
 * expected area is x from -1405 to 3248, y from -3004 to 1224 and height from 0 to 500, the same
 * bounds Inside checks.
 */
#include "game/ParticleRain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CfoNode.h"
#include "core/EngineSettings.h"

namespace {

class RainTest : public ::testing::Test
{
protected:
    // The global is reset on both sides so that one test's count cannot leak into another.
    void SetUp() override { r_particle_rain_size = 10000; }
    void TearDown() override { r_particle_rain_size = 10000; }

    // Loads `count` particles from a node (no resources); returns the output.
    std::string Load(ParticleRain& rain, int count)
    {
        r_particle_rain_size = count;
        testing::internal::CaptureStdout();
        rain.Load(&node, nullptr);
        return testing::internal::GetCapturedStdout();
    }

    CfoNode node{"Scene", "", nullptr};
};

bool Inside(const RainParticle& p)
{
    return p.position.x >= -1405.0f && p.position.x <= 3248.0f && p.position.y >= -3004.0f &&
           p.position.y <= 1224.0f;
}

}

TEST_F(RainTest, LoadSeedsTheFixedAreaWithTwoSpeedDraws)
{
    ParticleRain rain;
    // An in-range size of 500 prints nothing.
    EXPECT_EQ(Load(rain, 500), "");
    ASSERT_EQ(rain.GetParticles().size(), 500u);
    EXPECT_FLOAT_EQ(rain.GetZIndex(), 50.0f);
    EXPECT_FLOAT_EQ(rain.GetAreaMinimum().x, -1405.0f);
    EXPECT_FLOAT_EQ(rain.GetAreaMaximum().y, 1224.0f);
    int differentSpeeds = 0;
    for (const RainParticle& p : rain.GetParticles()) {
        EXPECT_TRUE(Inside(p));
        EXPECT_GE(p.position.z, 0.0f);
        EXPECT_LE(p.position.z, 500.0f);
        EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
        EXPECT_GE(p.velocity.z, -2000.0f);
        EXPECT_LE(p.velocity.z, -1000.0f);
        EXPECT_GE(p.fallSpeed, -2000.0f);
        EXPECT_LE(p.fallSpeed, -1000.0f);
        EXPECT_LE(std::fabs(p.sway[0]), 1.0f);
        EXPECT_FLOAT_EQ(p.sway[2], 0.0f);
        // The falling velocity and fallSpeed are drawn separately. More than 490 of 500 differing
        // shows the two are not one shared draw.
        differentSpeeds += p.velocity.z != p.fallSpeed ? 1 : 0;
    }
    EXPECT_GT(differentSpeeds, 490);
}

TEST_F(RainTest, StepsAtMostThirtyTimesASecondWithTheWholeTime)
{
    ParticleRain rain;
    Load(rain, 50);
    // The first Update runs at time 1.0, and the test checks that this becomes the last step time.
    rain.Update(1.0f);
    EXPECT_FLOAT_EQ(rain.GetLastStep(), 1.0f);
    // Put one particle where the step is easy to tell: at height 250, sway
    // (0.5, -1), falling at 1000 units a second.
    RainParticle& p = rain.GetParticles()[0];
    p.position = KVector3(100.0f, 200.0f, 250.0f);
    p.sway[0] = 0.5f;
    p.sway[1] = -1.0f;
    p.fallSpeed = -1000.0f;
    const RainParticle before = p;

    // Only 0.02 s has passed, less than 1/30 s (about 0.033), so nothing moves and the last step
    // stays at 1.0.
    rain.Update(1.02f);
    EXPECT_FLOAT_EQ(rain.GetLastStep(), 1.0f);
    EXPECT_EQ(p.position.z, before.position.z);

    // Now 0.04 s has passed, so one step covers the whole 0.04 s.
    rain.Update(1.04f);
    EXPECT_FLOAT_EQ(rain.GetLastStep(), 1.04f);
    // The expected motion is sway times sin(2.5)·1000 for the sideways velocity, and the position
    // moves by velocity·dt². With dt = 0.04, dt² is 0.0016, so z goes from 250 to 248.4.
    const float s = std::sin(2.5f) * 1000.0f;
    const float dt = 1.04f - 1.0f;
    EXPECT_NEAR(p.velocity.x, 0.5f * s, 1e-2f);
    EXPECT_NEAR(p.velocity.y, -s, 1e-2f);
    EXPECT_NEAR(p.velocity.z, -1000.0f, 1e-3f);
    EXPECT_NEAR(p.position.x, 100.0f + 0.5f * s * dt * dt, 1e-3f);
    EXPECT_NEAR(p.position.y, 200.0f - s * dt * dt, 1e-3f);
    EXPECT_NEAR(p.position.z, 250.0f - 1000.0f * dt * dt, 1e-3f);
}

TEST_F(RainTest, AParticleBelowTheGroundStartsAgainAtTheTopInsideTheArea)
{
    ParticleRain rain;
    Load(rain, 20);
    rain.Update(1.0f);
    for (RainParticle& p : rain.GetParticles()) {
        // Far outside the area and only 0.5 above the ground, so one step takes every particle
        // below zero.
        p.position = KVector3(-5000.0f, 9000.0f, 0.5f);
        p.sway[0] = p.sway[1] = 0.0f;
        p.fallSpeed = -2000.0f; // 3.2 units down in 0.04 s
    }
    rain.Update(1.04f);
    for (const RainParticle& p : rain.GetParticles()) {
        // Each particle comes back at height 500 with a new position inside the area and a new
        // fall speed.
        EXPECT_FLOAT_EQ(p.position.z, 500.0f);
        EXPECT_TRUE(Inside(p)) << p.position.x << ", " << p.position.y;
        EXPECT_GE(p.fallSpeed, -2000.0f);
        EXPECT_LE(p.fallSpeed, -1000.0f);
        EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
    }
}

// A level loads long after the program started: the first frame must not
// step the rain by all that time, which would restart every drop at the top.
TEST_F(RainTest, TwoSecondsAfterALateLoadTheDropsFillTheWholeHeight)
{
    ParticleRain rain;
    Load(rain, 2000);
    // 121 frames at 60 per second starting at time 100 cover two seconds after the load.
    for (int frame = 0; frame <= 120; ++frame)
        rain.Update(100.0f + static_cast<float>(frame) / 60.0f);
    int bands[5] = {};
    for (const RainParticle& p : rain.GetParticles())
        ++bands[std::min(4, std::max(0, static_cast<int>(p.position.z / 100.0f)))];
    for (int band = 0; band < 5; ++band)
        EXPECT_GT(bands[band], 200) << "heights " << band * 100 << " to " << band * 100 + 100;
}

TEST_F(RainTest, NoParticlesSimulatesNothing)
{
    ParticleRain rain;
    Load(rain, 0);
    EXPECT_TRUE(rain.GetParticles().empty());
    rain.Update(5.0f);
    // Even with no particles, Update records the step time.
    EXPECT_FLOAT_EQ(rain.GetLastStep(), 5.0f);
    // Without Load at all: no particles, z-index untouched.
    ParticleRain unloaded;
    unloaded.Update(1.0f);
    EXPECT_TRUE(unloaded.GetParticles().empty());
    // Without Load the z-index stays 0; Load is what sets it to 50.
    EXPECT_FLOAT_EQ(unloaded.GetZIndex(), 0.0f);
}

TEST_F(RainTest, TheSizeIsClampedWithOneLine)
{
    const struct
    {
        int asked;
        size_t count;
        const char* line;
    } cases[] = {
        {-5, 0, "r_particle_rain_size -5 out of range, using 0\n"},
        {1000000, 1000000, ""},
        {1000001, 1000000, "r_particle_rain_size 1000001 out of range, using 1000000\n"},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        ParticleRain rain;
        // -5 is clamped to 0 with a line, 1000000 is the largest size accepted without a line,
        // 1000001 is clamped to it with a line, and 0 passes silently.
        EXPECT_EQ(Load(rain, c.asked), c.line);
        EXPECT_EQ(rain.GetParticles().size(), c.count) << c.asked;
    }
}

TEST_F(RainTest, ASecondLoadReplacesTheFirstParticles)
{
    ParticleRain rain;
    Load(rain, 300);
    Load(rain, 7);
    EXPECT_EQ(rain.GetParticles().size(), 7u);
    // A null node only sets the z-index.
    rain.SetZIndex(3.0f);
    // A null node keeps the particles and only resets the z-index, from 3 back to 50.
    rain.Load(nullptr, nullptr);
    EXPECT_EQ(rain.GetParticles().size(), 7u);
    EXPECT_FLOAT_EQ(rain.GetZIndex(), 50.0f);
}
