// Checks over the generated level data as it lies in data/: the files the
// scenes and configurations name, the shipped world geometry trees, unique entity names, waypoint links, places
// inside the rain and minimap rectangle, hulls the physics accepts, the HUD's
// intro window, and the minimap against the town's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/CfoNumbers.h"
#include "core/VirtualFileSystem.h"
#include "platform/LocalTime.h"
#include "world/WorldGeometry.h"
#include "physics_objects.h"
#include "render/DdsImage.h"

namespace {

// Every path the tests read joins to this folder, which ends in a slash: the name "scenes/map.cfo"
// becomes the source tree's data/scenes/map.cfo.
const std::string DataRoot = std::string(TARNHAL_SOURCE_DIR) + "/data/";

// The rectangle the rain falls in and the minimap covers.
const float AreaX0 = -1405.0f, AreaY0 = -3004.0f, AreaX1 = 3248.0f, AreaY1 = 1224.0f;

// Reads the whole file in binary mode, so bytes compare unchanged. Returns false only when the
// file cannot be opened, and then *out is left untouched.
bool ReadFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// True when data/<name> opens for reading. The name is relative to the data folder, as names
// inside scenes are.
bool Exists(const std::string& name)
{
    return std::ifstream(DataRoot + name).good();
}

// Strips one pair of surrounding double quotes so that quoted and unquoted names compare equal. A
// single character, even a lone quote, or text without both quotes comes back as is.
std::string Unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// Splits comma-separated text and converts each piece with CfoTextToFloat, so "1,2.5" gives {1,
// 2.5}. There is one result for each piece SplitString yields.
std::vector<float> Numbers(const std::string& text)
{
    std::vector<std::string> pieces;
    SplitString(',', text, pieces);
    std::vector<float> out;
    for (const std::string& piece : pieces)
        out.push_back(CfoTextToFloat(piece));
    return out;
}

// Depth-first and pre-order: each node is visited before its own children. The starting node
// itself is never visited, only its descendants, so passing a document reaches every node in the
// file.
void Walk(const CfoNode* node, const std::function<void(const CfoNode*)>& visit)
{
    for (const CfoNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        visit(child);
        Walk(child, visit);
    }
}

class LevelData : public ::testing::Test
{
protected:
    // Parses data/<name> into the document; false when missing or malformed.
    static bool Load(const std::string& name, CfoDocument* document)
    {
        std::string text;
        // The parse is only tried when the read succeeded, so a missing file and a malformed one
        // both give false.
        return ReadFile(DataRoot + name, &text) && document->Parse(text);
    }
};

// The three scenes and two configurations whose file references are checked. Each one must also
// name at least one file.
const char* const Files[] = {"scenes/map.cfo", "scenes/enemy_test.cfo", "scenes/start.cfo",
                             "conf_pc.cfo", "conf_pc_d.cfo"};

TEST_F(LevelData, EveryNamedFileExists)
{
    // A piece counts as a file name only when its text from the last dot matches one of these. For
    // example, "a/b.tar.dds" is taken as ".dds".
    const std::vector<std::string> extensions = {".dds", ".tga", ".vxs", ".vxm", ".cfo",
                                                 ".cg",  ".wav", ".glf", ".m1v", ".abt"};
    for (const char* file : Files) {
        CfoDocument document;
        ASSERT_TRUE(Load(file, &document)) << file;
        int named = 0;
        Walk(&document, [&](const CfoNode* node) {
            // Both a node's name and its value are searched, since a file name can stand in either
            // place.
            for (const std::string& text : {node->GetName(), node->GetValue()}) {
                std::vector<std::string> pieces;
                // Quotes are stripped before splitting, so a quoted list such as "a/b.dds,c/d.wav"
                // yields two candidate pieces.
                SplitString(',', Unquoted(text), pieces);
                for (const std::string& piece : pieces) {
                    const std::size_t dot = piece.rfind('.');
                    // A piece needs both a dot and a slash to be taken as a path. "x/y.dds"
                    // counts, while a bare "y.dds" or a number such as "1.5" does not.
                    if (dot == std::string::npos || piece.find('/') == std::string::npos)
                        continue;
                    const std::string ext = piece.substr(dot);
                    if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end())
                        continue;
                    ++named;
                    EXPECT_TRUE(Exists(piece)) << file << " names " << piece;
                }
            }
        });
        // Keeps the test from passing when the filter finds no files at all.
        EXPECT_GT(named, 0) << file;
    }
}

// The date line of the shipped trees, as tools/gen-data fixes it.
LocalTime DataDate()
{
    // Given to the builder as a function, so the date line of every build is the same and the
    // bytes can be compared run after run. Value-initialisation zeroes the fields that are not set
    // below.
    LocalTime t{};
    t.year = 2026;
    t.month = 1;
    t.day = 1;
    return t;
}

// The shipped levels load a tree that ships built: their scenes carry no
// "ABTBuilder", and the committed file is what the game's builder makes of
// the level's description now, byte for byte.
TEST_F(LevelData, ShippedTreesAreCurrentBuildsOfTheirDescriptions)
{
    // One folder per process under the test temp directory, so test runs going on at the same time
    // do not share it.
    const std::string scratch =
        std::string(TARNHAL_TEST_TMP) + "/level_trees_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "/data'").c_str()),
              0);
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(DataRoot));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The builder now writes its relative output into the scratch folder rather than into the
    // source tree. The saved directory is restored after the loop.
    ASSERT_EQ(chdir(scratch.c_str()), 0);
    for (const std::string level : {"map", "enemy_test"}) {
        CfoDocument scene;
        ASSERT_TRUE(Load("scenes/" + level + ".cfo", &scene)) << level;
        const CfoNode* world = scene.FindChild("Scene")->FindChild("WorldGeometry");
        ASSERT_NE(world, nullptr) << level;
        // A shipped scene must not carry the builder itself. Its tree is only rebuilt here, from
        // the separate description under tools/data/abt.
        EXPECT_EQ(world->FindChild("ABTBuilder"), nullptr) << level;
        std::string file, output, shipped, built;
        ASSERT_TRUE(world->ReadString("file", &file)) << level;
        ASSERT_TRUE(ReadFile(DataRoot + file, &shipped)) << level << ": no " << file;

        std::string text;
        CfoDocument description;
        ASSERT_TRUE(ReadFile(std::string(TARNHAL_SOURCE_DIR) + "/tools/data/abt/" + level + ".cfo",
                             &text));
        ASSERT_TRUE(description.Parse(text));
        const CfoNode* builder = description.FindChild("WorldGeometry")->FindChild("ABTBuilder");
        ASSERT_NE(builder, nullptr) << level;
        ASSERT_TRUE(builder->ReadString("output_file", &output));
        // The description must write the very file the scene loads, with the data/ prefix that the
        // scratch layout mirrors: a scene naming F expects output "data/F".
        EXPECT_EQ(output, "data/" + file);
        // Stdout is captured during the build so that anything printed can be shown when the build
        // fails and searched just below.
        testing::internal::CaptureStdout();
        const bool written = WorldGeometry::BuildABT(builder, &DataDate);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(written) << printed;
        // Any printed text starting with "ABTBuilder: '" fails the test, even when the build
        // reports success.
        EXPECT_EQ(printed.find("ABTBuilder: '"), std::string::npos) << printed;
        // The output path is relative, so it is read from the scratch folder, which is the working
        // directory now.
        ASSERT_TRUE(ReadFile(output, &built));
        // Compared with EXPECT_TRUE so that a mismatch reports the level and file name instead of
        // printing two whole binary files.
        EXPECT_TRUE(built == shipped) << level << ": data/" << file
                                      << " is not what tools/gen-data builds now";
    }
    EXPECT_EQ(chdir(previous), 0);
    // The result of the cleanup is ignored, so a leftover scratch folder does not fail the test.
    std::system(("rm -rf '" + scratch + "'").c_str());
}

TEST_F(LevelData, EntityNamesAreUniqueAndTheLevelHasItsCast)
{
    for (const char* file : {"scenes/map.cfo", "scenes/enemy_test.cfo"}) {
        CfoDocument document;
        ASSERT_TRUE(Load(file, &document)) << file;
        std::map<std::string, int> names;
        std::map<std::string, int> types;
        Walk(&document, [&](const CfoNode* node) {
            std::string name;
            // An entity is a node with children that reads a "name". A leaf line such as name=...
            // has no children, so it is not counted itself. Entity types are keyed by the entity
            // node's own name.
            if (node->GetChildCount() > 0 && node->ReadString("name", &name)) {
                ++names[Unquoted(name)];
                ++types[node->GetName()];
            }
        });
        // Each name must occur exactly once. The counts then also check the cast: the player, the
        // scene, at least three enemies of that type, and on map.cfo at least two items.
        for (const auto& [name, count] : names)
            EXPECT_EQ(count, 1) << file << ": " << name;
        EXPECT_EQ(names.count("main_player"), 1u) << file;
        EXPECT_EQ(names.count("game_scene"), 1u) << file;
        EXPECT_GE(types["EnemyPoliceDude"], 3) << file;
        if (std::string(file) == "scenes/map.cfo") {
            EXPECT_GE(types["Item"], 2) << file;
        }
    }
}

// Every "pos", "position" and waypoint in the level lies in the rectangle;
// every waypoint link names a waypoint of its own path.
TEST_F(LevelData, PlacesInsideTheAreaAndLinksInRange)
{
    CfoDocument document;
    ASSERT_TRUE(Load("scenes/map.cfo", &document));
    int places = 0, paths = 0;
    // Counts each place it checks. The rectangle is closed, so a point exactly on an edge, such as
    // x = AreaX0, passes.
    auto inside = [&](float x, float y, const std::string& what) {
        ++places;
        EXPECT_TRUE(x >= AreaX0 && x <= AreaX1 && y >= AreaY0 && y <= AreaY1)
            << what << " at " << x << ", " << y;
    };
    Walk(&document, [&](const CfoNode* node) {
        const std::string name = node->GetName();
        // Only leaf pos and position nodes hold a value "x,y[,...]", and the first two numbers are
        // x and y. The message names the node two levels up, which is the entity above the
        // component holding the position.
        if ((name == "pos" || name == "position") && node->GetChildCount() == 0) {
            const std::vector<float> p = Numbers(node->GetValue());
            ASSERT_GE(p.size(), 2u);
            inside(p[0], p[1], node->GetParent()->GetParent()->GetName());
        }
        if (name != "walk_path")
            return;
        ++paths;
        // The waypoint count of this path. Each link must index one of its waypoints: in a path of
        // 3, links 0 to 2 pass and 7 fails.
        const int count = static_cast<int>(node->GetChildCount());
        for (const CfoNode* point = node->FirstChild(); point; point = point->NextSibling()) {
            // A waypoint's first child holds the link list as the name of that child's own first
            // child. The next sibling holds the waypoint's position as its name.
            const CfoNode* links = point->FirstChild();
            ASSERT_NE(links, nullptr);
            ASSERT_NE(links->FirstChild(), nullptr);
            const std::vector<float> to = Numbers(links->FirstChild()->GetName());
            // Each waypoint must link to at least one other.
            EXPECT_FALSE(to.empty());
            for (float link : to)
                EXPECT_TRUE(link >= 0 && link < count) << "link " << link << " of " << count;
            ASSERT_NE(links->NextSibling(), nullptr);
            const std::vector<float> p = Numbers(links->NextSibling()->GetName());
            ASSERT_GE(p.size(), 2u);
            inside(p[0], p[1], "waypoint");
        }
    });
    // These minimum counts keep the test from passing on an empty or misread level.
    EXPECT_GE(paths, 3);
    EXPECT_GT(places, 50);
}

// Hulls are convex, counterclockwise, and within the physics' point limit.
TEST_F(LevelData, HullsAreConvexAndSmallEnough)
{
    for (const char* file : {"scenes/map.cfo", "scenes/enemy_test.cfo"}) {
        CfoDocument document;
        ASSERT_TRUE(Load(file, &document));
        int hulls = 0;
        Walk(&document, [&](const CfoNode* node) {
            if (node->GetName() != "hull")
                return;
            ++hulls;
            // Each child of a hull whose first child names "x,y" gives one point. Children without
            // a child are skipped.
            std::vector<KVector2> points;
            for (const CfoNode* p = node->FirstChild(); p; p = p->NextSibling())
                if (p->FirstChild())
                    points.push_back(ParseVector2(p->FirstChild()->GetName()));
            ASSERT_GE(points.size(), 3u);
            // A hull may have no more points than RigidBody::MaxHullPoints, the physics' limit.
            EXPECT_LE(points.size(), static_cast<std::size_t>(RigidBody::MaxHullPoints));
            for (std::size_t i = 0; i < points.size(); ++i) {
                const KVector2 a = points[i], b = points[(i + 1) % points.size()],
                               c = points[(i + 2) % points.size()];
                // The z part of the cross product of edge a→b with edge b→c; positive means a left
                // turn. For a=(0,0), b=(1,0), c=(1,1) it is 1·1 − 0·0 = 1. A clockwise hull, three
                // points in a line or a repeated point give a value of 0 or less and fail.
                const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                EXPECT_GT(cross, 0.0f) << file << ": hull turns at point " << i + 1;
            }
        });
        EXPECT_GE(hulls, 5) << file;
    }
}

// An immovable body of a level: its hull in the world, and what it is.
struct Body
{
    // The hull already placed in world coordinates. The text holds the owner type and name, used
    // only in messages.
    std::vector<KVector2> points;
    std::string what;
};

// True when the two convex polygons overlap by more than a sliver: no edge
// normal of either separates them. Touching edges do not count.
bool Overlap(const std::vector<KVector2>& a, const std::vector<KVector2>& b)
{
    // Separating-axis test over the edge normals of both polygons. The normal of edge p→q is
    // (q.y−p.y, p.x−q.x), and dividing by its length puts the projections in world units, so the
    // 0.01 margin is a distance.
    for (const std::vector<KVector2>* poly : {&a, &b})
        for (std::size_t i = 0; i < poly->size(); ++i) {
            const KVector2 p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
            const KVector2 n(q.y - p.y, p.x - q.x);
            const float length = std::sqrt(n.x * n.x + n.y * n.y);
            float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
            for (const KVector2& v : a) {
                const float d = (v.x * n.x + v.y * n.y) / length;
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (const KVector2& v : b) {
                const float d = (v.x * n.x + v.y * n.y) / length;
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            // Intervals that are apart, or that overlap by at most 0.01, count as separated. Two
            // unit squares sharing the edge x=1 project to [0,1] and [1,2], and since 1 ≤ 1 + 0.01
            // they do not overlap.
            if (maxA <= minB + 0.01f || maxB <= minA + 0.01f)
                return false;
        }
    // No axis separated the two polygons. This result holds for convex inputs only.
    return true;
}

// The hull under `body` placed at its "pos" and turned by `degrees`.
std::vector<KVector2> PlacedHull(const CfoNode* body, float degrees)
{
    std::vector<KVector2> points;
    // A body without a hull yields an empty list. The offset starts at the origin, and the result
    // of ReadVector2 is not checked.
    const CfoNode* hull = body->FindChild("hull");
    KVector2 at(0, 0);
    body->ReadVector2("pos", &at);
    // Converts degrees to radians. Each local point is then turned counterclockwise about the
    // body's origin and shifted by pos: at 90 degrees, the local point (1,0) lands at pos + (0,1).
    const float c = std::cos(degrees * 3.14159265f / 180.0f);
    const float s = std::sin(degrees * 3.14159265f / 180.0f);
    for (const CfoNode* p = hull ? hull->FirstChild() : nullptr; p; p = p->NextSibling())
        if (p->FirstChild()) {
            const KVector2 v = ParseVector2(p->FirstChild()->GetName());
            points.push_back(KVector2(at.x + v.x * c - v.y * s, at.y + v.x * s + v.y * c));
        }
    return points;
}

// No two immovable bodies start inside each other (the physics would push
// one of them away from what is drawn), and a turning door's leaf, on its
// way from facing east through closed to open, never enters another.
TEST_F(LevelData, ImmovableBodiesDoNotOverlap)
{
    for (const char* file : {"scenes/map.cfo", "scenes/enemy_test.cfo"}) {
        CfoDocument document;
        ASSERT_TRUE(Load(file, &document));
        std::vector<Body> statics;
        std::vector<const CfoNode*> doors;
        Walk(&document, [&](const CfoNode* node) {
            // Components are recognised by their own name. The entity above them gives the owner
            // type and its "name" for messages.
            const std::string owner = node->GetParent()->GetName();
            std::string name;
            node->GetParent()->ReadString("name", &name);
            // Static geometry is placed unturned. A PhysicsCharacter whose parent node is named
            // Doors is kept through that parent, the door entity, which holds its name and type.
            if (node->GetName() == "PhysicsStaticGeometry")
                statics.push_back(Body{PlacedHull(node, 0.0f), owner + " " + name});
            else if (node->GetName() == "PhysicsCharacter" && owner == "Doors")
                doors.push_back(node->GetParent());
        });
        ASSERT_GT(statics.size(), 5u) << file;
        // Checks each unordered pair once, with i < j.
        for (std::size_t i = 0; i < statics.size(); ++i)
            for (std::size_t j = i + 1; j < statics.size(); ++j)
                EXPECT_FALSE(Overlap(statics[i].points, statics[j].points))
                    << file << ": " << statics[i].what << " (" << i << ") and "
                    << statics[j].what << " (" << j << ")";
        for (const CfoNode* door : doors) {
            std::string name, type;
            door->ReadString("name", &name);
            door->ReadString("type", &type);
            const CfoNode* body = door->FindChild("PhysicsCharacter");
            // A door of type "rotate" is tested at 0 to 180 degrees in 5-degree steps, which is 37
            // poses. Every other door is tested once, unturned.
            for (int degrees = 0; degrees <= (type == "rotate" ? 180 : 0); degrees += 5)
                for (const Body& other : statics)
                    EXPECT_FALSE(Overlap(PlacedHull(body, static_cast<float>(degrees)),
                                         other.points))
                        << file << ": door " << name << " at " << degrees << " degrees and "
                        << other.what;
        }
    }
}

// One texel of a DXT1 picture.
struct Texel
{
    // Channels scaled to 0 to 255.
    int r, g, b;
};

Texel Dxt1At(const DdsImage& image, int x, int y)
{
    // DXT1 stores blocks of 4×4 texels in 8 bytes each, row by row. The block index is
    // (y/4)·(width/4) + x/4: at width 256, texel (5,9) is in block 2·64+1 = 129, at byte 1032.
    const unsigned char* block =
        image.GetLevelData(0) + 8 * ((y / 4) * (image.GetWidth() / 4) + x / 4);
    // Two little-endian RGB565 endpoint colours come first, then 32 bits of 2-bit indices,
    // row-major from the block's top-left. The last byte is widened before its shift by 24 so that
    // the shift is done on an unsigned value.
    const unsigned c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
    const std::uint32_t bits =
        block[4] | block[5] << 8 | block[6] << 16 | static_cast<std::uint32_t>(block[7]) << 24;
    // Texel (5,9) sits at (1,1) inside its block, so its index is in bits 2·(1·4+1) = 10 and 11.
    const unsigned index = (bits >> (2 * ((y % 4) * 4 + x % 4))) & 3;
    auto expand = [](unsigned c) {
        // Scales the 5, 6 and 5 bits to 0 to 255: a red of 31 gives 255, and a green of 32 gives
        // 32·255/63 = 129.
        return Texel{static_cast<int>(((c >> 11) & 31) * 255 / 31),
                     static_cast<int>(((c >> 5) & 63) * 255 / 63),
                     static_cast<int>((c & 31) * 255 / 31)};
    };
    const Texel a = expand(c0), b = expand(c1);
    auto mix = [](Texel p, Texel q, int wp, int wq) {
        const int w = wp + wq;
        return Texel{(p.r * wp + q.r * wq) / w, (p.g * wp + q.g * wq) / w,
                     (p.b * wp + q.b * wq) / w};
    };
    switch (index) {
    case 0: return a;
    case 1: return b;
    // When c0 > c1 the block has four colours, with the middle two at thirds between the
    // endpoints. Otherwise index 2 is the average of the endpoints and index 3 reads as black.
    case 2: return c0 > c1 ? mix(a, b, 2, 1) : mix(a, b, 1, 1);
    default: return c0 > c1 ? mix(a, b, 1, 2) : Texel{0, 0, 0};
    }
}

bool IsStreet(Texel t)
{
    // A middle grey: green between 120 and 190, with red and blue each within 24 of it.
    // (140,150,145) counts as street and (150,150,200) does not.
    return t.g > 120 && t.g < 190 && std::abs(t.r - t.g) < 25 && std::abs(t.b - t.g) < 25;
}

// The minimap shows the streets where the street model lies and something
// solid where a wall, house or fence hull stands; row 0 is the north edge.
TEST_F(LevelData, MinimapAgreesWithTheTown)
{
    std::string bytes;
    ASSERT_TRUE(ReadFile(DataRoot + "resources/textures/level1/minimap.dds", &bytes));
    DdsImage image;
    ASSERT_TRUE(image.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0));
    // A block size of 8 means DXT1, the only format Dxt1At decodes.
    ASSERT_EQ(image.GetBlockSize(), 8);
    const int w = image.GetWidth(), h = image.GetHeight();
    auto at = [&](float x, float y) {
        // Converts a world point to a texel: columns grow eastward from AreaX0, and rows count
        // down from AreaY1, so the largest y is row 0. Points outside the area are clamped to the
        // edge texels.
        const int col = static_cast<int>((x - AreaX0) / (AreaX1 - AreaX0) * w);
        const int row = static_cast<int>((AreaY1 - y) / (AreaY1 - AreaY0) * h);
        return Dxt1At(image, std::min(std::max(col, 0), w - 1), std::min(std::max(row, 0), h - 1));
    };

    CfoDocument document;
    ASSERT_TRUE(Load("scenes/map.cfo", &document));
    const CfoNode* world = document.FindChild("Scene")->FindChild("WorldGeometry");
    ASSERT_NE(world, nullptr);
    int solids = 0;
    // Only direct children of WorldGeometry are checked, and for each static hull only the texel
    // under its pos.
    for (const CfoNode* n = world->FirstChild(); n; n = n->NextSibling()) {
        if (n->GetName() != "PhysicsStaticGeometry")
            continue;
        KVector2 pos;
        ASSERT_TRUE(n->ReadVector2("pos", &pos));
        ++solids;
        EXPECT_FALSE(IsStreet(at(pos.x, pos.y)))
            << "a hull on a street at " << pos.x << ", " << pos.y;
    }
    EXPECT_GT(solids, 20);

    // The street model's tiles, sampled at their middles.
    CfoDocument streets;
    ASSERT_TRUE(Load("models/map/streets.vxs", &streets));
    std::vector<KVector2> verts;
    // A vertex may be written as a child that holds "x,y" as its name, or as a bare name; both
    // forms are read.
    for (const CfoNode* v = streets.FindChild("verts")->FirstChild(); v; v = v->NextSibling())
        verts.push_back(ParseVector2(v->FirstChild() ? v->FirstChild()->GetName() : v->GetName()));
    ASSERT_GT(verts.size(), 100u);
    int tiles = 0, shown = 0;
    // Vertices come in groups of four per tile. The average of the first and third is taken as the
    // middle, which is the centre when those two are opposite corners. A trailing group of fewer
    // than four is skipped.
    for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
        const KVector2 middle = (verts[i] + verts[i + 2]) * 0.5f;
        ++tiles;
        shown += IsStreet(at(middle.x, middle.y)) ? 1 : 0;
    }
    // More than 90 percent of the tiles must sample as street: with 200 tiles, shown must exceed
    // 180.
    EXPECT_GT(shown, tiles * 9 / 10) << shown << " of " << tiles;
}

TEST_F(LevelData, TheConfigurationsHudHasItsIntroWindow)
{
    // Being a set, it records only whether a name is present, so a duplicated name still counts
    // once.
    for (const char* file : {"scenes/start.cfo"}) {
        CfoDocument document;
        ASSERT_TRUE(Load(file, &document));
        std::set<std::string> windows;
        bool hud = false;
        Walk(&document, [&](const CfoNode* node) {
            std::string name;
            if (node->GetChildCount() > 0 && node->ReadString("name", &name)) {
                // The HUD is recognised by both its type and its exact name.
                if (node->GetName() == "GameGuiLayer" && Unquoted(name) == "GameGUILayer")
                    hud = true;
                windows.insert(Unquoted(name));
            }
        });
        EXPECT_TRUE(hud) << file;
        for (const char* name : {"intro_window", "exit_intro_button", "exit_level_button"})
            EXPECT_EQ(windows.count(name), 1u) << file << ": " << name;
    }
}

} // namespace

// The levels Play reaches in the two configurations. The scene switch deletes
// only "game_scene" and keeps the HUD: a level whose entities lay outside that
// scene would outlive it, and one bringing its own GUI or reusing a HUD name
// would shadow the HUD's intro window, which the new level (paused by the
// switch) needs to be started at all.
TEST_F(LevelData, EveryLevelThePlayButtonReachesKeepsTheHudsIntroWindow)
{
    CfoDocument menu;
    ASSERT_TRUE(Load("scenes/start.cfo", &menu));
    std::set<std::string> hudNames;
    // Collects the names of all entities in the menu scene; the levels may not reuse any of them.
    Walk(&menu, [&](const CfoNode* node) {
        std::string name;
        if (node->GetChildCount() > 0 && node->ReadString("name", &name))
            hudNames.insert(Unquoted(name));
    });
    ASSERT_EQ(hudNames.count("intro_window"), 1u);

    // Pairs each configuration with the level that its Play button is expected to reach.
    const struct
    {
        const char* configuration;
        const char* level;
    } cases[] = {{"conf_pc.cfo", "scenes/map.cfo"}, {"conf_pc_d.cfo", "scenes/enemy_test.cfo"}};
    for (const auto& c : cases) {
        CfoDocument configuration;
        ASSERT_TRUE(Load(c.configuration, &configuration));
        const CfoNode* manager = configuration.FindChild("SceneManager");
        ASSERT_NE(manager, nullptr) << c.configuration;
        std::string required;
        // The SceneManager of each configuration must require the menu scene.
        EXPECT_TRUE(manager->ReadString("require", &required)) << c.configuration;
        EXPECT_EQ(Unquoted(required), "scenes/start.cfo") << c.configuration;

        CfoDocument level;
        ASSERT_TRUE(Load(c.level, &level));
        int scenes = 0;
        // Every top-level node of the level must be a Scene, and exactly one of them may be named
        // game_scene.
        for (const CfoNode* top = level.FirstChild(); top; top = top->NextSibling()) {
            EXPECT_EQ(top->GetName(), "Scene") << c.level << ": " << top->GetName();
            std::string name;
            scenes += top->ReadString("name", &name) && Unquoted(name) == "game_scene" ? 1 : 0;
        }
        EXPECT_EQ(scenes, 1) << c.level;
        Walk(&level, [&](const CfoNode* node) {
            const std::string type = node->GetName();
            // A type containing "Gui" anywhere, or starting with "GUI", is treated as GUI. Because
            // rfind(…, 0) tests only the prefix, "MyGUI" passes while "GUIWindow" and
            // "GameGuiLayer" fail.
            EXPECT_EQ(type.find("Gui"), std::string::npos) << c.level << ": " << type;
            EXPECT_NE(type.rfind("GUI", 0), 0u) << c.level << ": " << type;
            std::string name;
            if (node->GetChildCount() > 0 && node->ReadString("name", &name)) {
                // No named entity of the level may share a name with anything in the menu scene.
                EXPECT_EQ(hudNames.count(Unquoted(name)), 0u) << c.level << ": " << name;
            }
        });
    }
}
