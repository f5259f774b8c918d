// One tick of the physics world: N moving characters (hexagons, two sight
// rays each) among M static quads, N in {16, 32, 64}, M in {128, 512}.
//
//   bench_physics_step [SCENE_FILE] [benchmark flags]
//
// SCENE_FILE is written by ../shared/bench/physics_scene.py; scene (N, M) is
// its first N characters and first M statics. Without it the program builds
// a scene of its own of the same kind.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/EventManager.h"
#include "math/kmath.h"
#include "math/kvector3.h"
#include "physics.h"

namespace {

// One character of the scene: position, heading in degrees (it becomes the body's angle), speed
// and turn, where the sign of turn picks the turning side and World scales speed by 10 and the
// turn's size by 100.
struct CharacterRecord
{
    float x, y, heading, speed, turn;
};

struct SceneFile
{
    float radius = 30.0f;
    std::vector<CharacterRecord> characters;
    std::vector<std::vector<KVector2>> statics;
};

// Filled once in main before any benchmark runs; each World reads its first N characters and first
// M statics, so it must hold at least 64 and 512.
SceneFile gScene;

bool ReadScene(const std::string& path, SceneFile& scene)
{
    std::ifstream in(path);
    if (!in)
        return false;
    // The first word of each line picks the record; lines with any other first word are skipped,
    // and a later "radius" line overrides an earlier one.
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "radius") {
            words >> scene.radius;
        } else if (word == "character") {
            CharacterRecord c;
            words >> c.x >> c.y >> c.heading >> c.speed >> c.turn;
            scene.characters.push_back(c);
        } else if (word == "static") {
            std::vector<KVector2> quad(4);
            for (KVector2& p : quad)
                words >> p.x >> p.y;
            scene.statics.push_back(quad);
        }
    }
    // Accepts the file only if it covers the largest case, 64 characters and 512 statics; extra
    // records are never used.
    return scene.characters.size() >= 64 && scene.statics.size() >= 512;
}

// Corners of a w x h rectangle centred on (cx, cy), rotated by yaw degrees about that centre; for
// example Box(0, 0, 2, 2, 90) turns the corner (-1, -1) into (1, -1).
std::vector<KVector2> Box(float cx, float cy, float w, float h, float yaw)
{
    const float c = std::cos(yaw * KMath::DEG_TO_RAD), s = std::sin(yaw * KMath::DEG_TO_RAD);
    const float d[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    std::vector<KVector2> quad;
    for (const auto& p : d)
        quad.push_back(KVector2(cx + c * p[0] - s * p[1], cy + s * p[0] + c * p[1]));
    return quad;
}

// A scene of the generator's kind: boundary walls, walls, crates and pillars
// in a 4000 x 4000 arena, characters on free ground.
void MakeScene(SceneFile& scene)
{
    // A fixed seed, so every run without a scene file builds the same scene.
    std::mt19937 rng(30101);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const float half = 2000.0f, wall = 40.0f;
    // Four walls 40 thick along the edges of the 4000 x 4000 square; the side walls are shortened
    // by two wall thicknesses so they fit between the top and bottom walls.
    scene.statics.push_back(Box(0, half - wall / 2, 2 * half, wall, 0));
    scene.statics.push_back(Box(0, -half + wall / 2, 2 * half, wall, 0));
    scene.statics.push_back(Box(-half + wall / 2, 0, wall, 2 * half - 2 * wall, 0));
    scene.statics.push_back(Box(half - wall / 2, 0, wall, 2 * half - 2 * wall, 0));
    std::vector<KVector3> circles;
    while (scene.statics.size() < 512) {
        const float w = uniform(24, 250), h = uniform(16, 100);
        // Half the diagonal bounds the box under any rotation, so the centre is drawn far enough
        // inside the walls; w = 30, h = 40 gives reach 25.
        const float reach = std::hypot(w, h) / 2;
        const float x = uniform(-half + wall + reach, half - wall - reach);
        const float y = uniform(-half + wall + reach, half - wall - reach);
        scene.statics.push_back(Box(x, y, w, h, uniform(0, 90)));
        circles.push_back(KVector3(x, y, reach));
    }
    // Rejection sampling: a point is kept only when it lies more than 25 beyond every obstacle's
    // bounding circle and more than 35 from every character already placed.
    while (scene.characters.size() < 64) {
        const float x = uniform(-1900, 1900), y = uniform(-1900, 1900);
        bool free = true;
        for (const KVector3& c : circles)
            free = free && std::hypot(c.x - x, c.y - y) > c.z + 25.0f;
        for (const CharacterRecord& c : scene.characters)
            free = free && std::hypot(c.x - x, c.y - y) > 35.0f;
        if (free)
            scene.characters.push_back(
                CharacterRecord{x, y, uniform(0, 360), uniform(60, 150),
                                uniform(5, 40) * (uniform(0, 1) < 0.5f ? -1 : 1)});
    }
}

struct World
{
    EventManager events;
    CollisionManager world;
    Entity level;
    std::vector<std::unique_ptr<Entity>> owners;
    std::vector<std::unique_ptr<PhysicsCharacter>> characters;
    std::vector<std::unique_ptr<PhysicsRayCast>> rays;
    std::vector<std::unique_ptr<PhysicsStaticGeometry>> statics;
    float now = 0.0f;

    World(int n, int m)
    {
        world.SetEventManager(&events);
        for (int k = 0; k < m; ++k) {
            PhysicsStaticGeometry* s = new PhysicsStaticGeometry();
            for (const KVector2& p : gScene.statics[k])
                s->AddHullPoint(p.x, p.y);
            s->GetBody().CentreHull();
            s->InitBody();
            s->SetOwner(&level);
            statics.emplace_back(s);
        }
        for (int k = 0; k < n; ++k) {
            const CharacterRecord& r = gScene.characters[k];
            owners.emplace_back(new Entity());
            PhysicsCharacter* c = new PhysicsCharacter();
            c->GetBody().MakeRegularPolygon(1.0f, 6);
            c->SetRadius(gScene.radius);
            c->InitBody();
            c->SetPosition(r.x, r.y);
            c->GetBody().angle = r.heading;
            // The turn's magnitude sets the speed and its sign the side; a turn of exactly 0 sets
            // neither flag, so that character only moves forward.
            c->SetMoveSpeed(10.0f * r.speed);
            c->SetTurnSpeed(100.0f * std::fabs(r.turn));
            c->forward = true;
            c->turnLeft = r.turn > 0;
            c->turnRight = r.turn < 0;
            c->SetOwner(owners.back().get());
            characters.emplace_back(c);
            // Each character gets two rays pushed back to back, so character k's rays sit at 2k
            // and 2k + 1, the indexing that AimRays and the registration loop use.
            for (int e = 0; e < 2; ++e) {
                PhysicsRayCast* ray = new PhysicsRayCast();
                ray->SetOwner(owners.back().get());
                ray->SetCollisionMode(1, 0.0f, 1.0f);
                rays.emplace_back(ray);
            }
        }
        // The level registers first, then the characters with their rays.
        for (auto& s : statics)
            world.AddObject(s.get());
        for (int k = 0; k < n; ++k) {
            world.AddObject(characters[k].get());
            world.AddObject(rays[2 * k].get());
            world.AddObject(rays[2 * k + 1].get());
        }
    }

    // What the owners do each frame: aim the rays from their bodies.
    void AimRays()
    {
        for (size_t k = 0; k < characters.size(); ++k) {
            const KVector2 p = characters[k]->GetPosition();
            const float a = characters[k]->GetAngle();
            for (int e = 0; e < 2; ++e) {
                // The two sight rays point 20 degrees to either side of the body's current angle.
                const KVector2 d = KVector2::FromAngle(DegreesToRadians(a + (e ? 20.0f : -20.0f)));
                rays[2 * k + e]->SetPosition(p.x, p.y);
                rays[2 * k + e]->SetDirection(d.x, d.y);
            }
        }
    }

    // A fixed step of 1/30 s; the rays are aimed from the positions left by the previous step,
    // then the world moves and the events it queued are processed.
    void Tick()
    {
        const float dt = 1.0f / 30.0f;
        now += dt;
        AimRays();
        world.Update(dt, now);
        events.Update(now);
    }
};

void BM_PhysicsStep(benchmark::State& state)
{
    World w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Thirty untimed ticks, one simulated second, before the timed ones.
    for (int i = 0; i < 30; ++i)
        w.Tick();
    for (auto _ : state)
        w.Tick();
    state.counters["objects"] = static_cast<double>(w.world.GetObjectCount());
}

// Six cases: N of 16, 32 or 64 with M of 128 or 512.
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"N", "M"})
    ->ArgsProduct({{16, 32, 64}, {128, 512}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A first argument not starting with '-' is the scene file; it is dropped from argv and the
    // program name moved into its place, so "prog scene.txt --flag" reaches benchmark::Initialize
    // as "prog --flag".
    if (argc > 1 && argv[1][0] != '-') {
        if (!ReadScene(argv[1], gScene)) {
            std::fprintf(stderr, "physics_step: cannot read scene '%s'\n", argv[1]);
            return 1;
        }
        --argc;
        ++argv;
        argv[0] = argv[-1];
    } else {
        MakeScene(gScene);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
