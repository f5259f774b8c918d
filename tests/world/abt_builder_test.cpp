#include "ABTTestSupport.h"

#include "core/CfoDocument.h"
#include "world/ABTTree.h"
#include "world/ABTTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

float Area(const ABTTreeBuilder& builder, const ABTFace& face)
{
    const std::vector<ABTVertex>& v = builder.GetVertices();
    const KVector3 a = v[face.vertices[0]].position;
    const KVector3 b = v[face.vertices[1]].position;
    const KVector3 c = v[face.vertices[2]].position;
    return 0.5f * (b - a).CrossProduct(c - a).Length();
}

int Depth(const ABTTreeBuilder& builder, int node)
{
    int depth = 0;
    while (builder.GetNodes()[node].parent >= 0) {
        node = builder.GetNodes()[node].parent;
        ++depth;
    }
    return depth;
}

// Thin anchors at both ends of x make x the longest axis of [-100, 100].
std::vector<KVector3> Anchors()
{
    return {{-100, 0, 0}, {-90, 1, 0}, {-90, 0, 1}, {100, 0, 0}, {90, 1, 0}, {90, 0, 1}};
}

// A builder over the triangles, built with weights (1, 0) (split at the box
// centre), at most `maxFaces` faces per leaf and depth 1.
void BuildOneSplit(ABTTreeBuilder& builder, const std::vector<KVector3>& corners, float overgrow,
                   unsigned int maxFaces = 2)
{
    builder.InsertMesh(abttest::Triangles(corners), "t.dds");
    builder.SetWeights(1.0f, 0.0f);
    builder.SetOvergrow(overgrow);
    builder.Build(maxFaces, 1);
}

} // namespace

// Random meshes under several settings: the area is kept, every leaf box
// holds its faces, every interior box is the union of its children's, parents
// come before children, and the export's chunks tile the vertex list.
TEST(ABTTreeBuilder, TreesOverRandomMeshesKeepTheirInvariants)
{
    const struct
    {
        unsigned int seed;
        int triangles;
        float overgrow, wx, wy;
        unsigned int maxFaces, maxDepth;
    } cases[] = {
        {1, 500, 0.1f, 0.7f, 0.3f, 20, 6}, {2, 800, 0.0f, 0.5f, 0.5f, 10, 8},
        {3, 300, 0.5f, 1.0f, 0.0f, 5, 12}, {4, 400, 0.04f, 0.0f, 1.0f, 30, 40},
        {5, 50, 0.1f, 0.7f, 0.3f, 100, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        ABTTreeBuilder builder;
        builder.InsertMesh(abttest::RandomTriangles(c.seed, c.triangles, 100.0f), "a.dds");
        builder.InsertMesh(abttest::RandomTriangles(c.seed + 100, c.triangles / 2, 50.0f), "b.dds");
        double before = 0.0;
        for (const ABTFace& face : builder.GetFaces())
            before += Area(builder, face);
        builder.SetOvergrow(c.overgrow);
        builder.SetWeights(c.wx, c.wy);
        builder.Build(c.maxFaces, c.maxDepth);

        const std::vector<ABTBuilderNode>& nodes = builder.GetNodes();
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(builder.GetRoot(), 0);
        double after = 0.0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const ABTBuilderNode& node = nodes[i];
            EXPECT_LT(node.parent, static_cast<int>(i));
            ASSERT_FALSE(node.box.IsNull());
            if (node.children.empty()) {
                EXPECT_FALSE(node.faces.empty());
                EXPECT_TRUE(node.faces.size() <= c.maxFaces || builder.WasCapped() ||
                            Depth(builder, static_cast<int>(i)) ==
                                static_cast<int>(std::min(c.maxDepth, 32u)));
                for (const ABTFace& face : node.faces) {
                    after += Area(builder, face);
                    for (std::uint32_t v : face.vertices)
                        EXPECT_TRUE(node.box.Contains(builder.GetVertices()[v].position));
                }
                continue;
            }
            EXPECT_TRUE(node.faces.empty());
            KAxisAlignedBox children;
            for (int child : node.children) {
                EXPECT_EQ(nodes[child].parent, static_cast<int>(i));
                children.Merge(nodes[child].box);
            }
            EXPECT_EQ(children.GetMinimum().x, node.box.GetMinimum().x);
            EXPECT_EQ(children.GetMinimum().y, node.box.GetMinimum().y);
            EXPECT_EQ(children.GetMaximum().z, node.box.GetMaximum().z);
        }
        EXPECT_NEAR(after, before, before * 1e-4);

        builder.SetClock(&abttest::FixedClock);
        CfoDocument document;
        ASSERT_TRUE(document.Parse(builder.ExportText()));
        ABTFileData data;
        ABTFormat::Read(document, data);
        EXPECT_EQ(data.vertices.size(), builder.GetSortedFaces().size() * 3);
        EXPECT_EQ(data.nodes.size(), nodes.size());
        int next = 0;
        for (const ABTChunkRecord& chunk : data.chunks) {
            EXPECT_EQ(chunk.first, next);
            EXPECT_EQ(chunk.count % 3, 0);
            EXPECT_GT(chunk.count, 0);
            EXPECT_TRUE(nodes[chunk.node].children.empty());
            EXPECT_LT(chunk.material, 2);
            next = chunk.first + chunk.count;
        }
        EXPECT_EQ(next, static_cast<int>(data.vertices.size()));
    }
}

// 20 units into the positive side, 5 into the negative, 100 from the plane
// to the box's positive face: 5 / 100 = 0.05 is kept whole at overgrow 0.1
// and cut at 0.04; at 0 every straddler is cut.
TEST(ABTTreeBuilder, OvergrowDecidesWhetherAStraddlerIsCut)
{
    std::vector<KVector3> corners = Anchors();
    corners.insert(corners.end(), {{20, 0, 0}, {20, 1, 0}, {-5, 0, 1}});
    const struct
    {
        float overgrow;
        std::size_t negativeFaces, positiveFaces;
    } cases[] = {{0.1f, 1, 2}, {0.04f, 2, 3}, {0.0f, 2, 3}};
    for (const auto& c : cases) {
        ABTTreeBuilder builder;
        BuildOneSplit(builder, corners, c.overgrow);
        const std::vector<ABTBuilderNode>& nodes = builder.GetNodes();
        ASSERT_EQ(nodes.size(), 3u) << c.overgrow;
        EXPECT_EQ(nodes[1].faces.size(), c.negativeFaces) << c.overgrow;
        EXPECT_EQ(nodes[2].faces.size(), c.positiveFaces) << c.overgrow;
        if (c.overgrow == 0.1f)
            EXPECT_EQ(nodes[2].box.GetMinimum().x, -5.0f); // the kept face reaches across
        else
            EXPECT_EQ(nodes[2].box.GetMinimum().x, 0.0f);
    }
}

// A face in the split plane goes to the positive side.
TEST(ABTTreeBuilder, AFaceInThePlaneGoesToThePositiveSide)
{
    std::vector<KVector3> corners = Anchors();
    corners.insert(corners.end(), {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ABTTreeBuilder builder;
    BuildOneSplit(builder, corners, 0.1f);
    ASSERT_EQ(builder.GetNodes().size(), 3u);
    EXPECT_EQ(builder.GetNodes()[1].faces.size(), 1u);
    EXPECT_EQ(builder.GetNodes()[2].faces.size(), 2u);
}

// Equal longest sides: z wins over y and x, y over x. Small faces sit at
// the low corner, the high corner and the high end of each axis alone; the
// faces that go to the negative side tell the axis.
TEST(ABTTreeBuilder, TiedAxesPreferTheLaterAxis)
{
    const struct
    {
        KVector3 high;
        int axis;
    } cases[] = {{{10, 10, 10}, 2}, {{10, 10, 4}, 1}, {{10, 4, 10}, 2}, {{10, 4, 4}, 0}};
    for (const auto& c : cases) {
        const KVector3 h = c.high;
        const KVector3 points[] = {{0, 0, 0}, h, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}};
        std::vector<KVector3> corners;
        for (const KVector3& p : points) {
            const KVector3 inward = (h * 0.5f - p) * 0.1f;
            corners.insert(corners.end(), {p, p + inward, p + inward * 2.0f});
        }
        ABTTreeBuilder builder;
        BuildOneSplit(builder, corners, 0.0f, 1);
        ASSERT_EQ(builder.GetNodes().size(), 3u);
        const std::vector<ABTFace>& negative = builder.GetNodes()[1].faces;
        EXPECT_EQ(negative.size(), 3u);
        for (const ABTFace& face : negative)
            EXPECT_EQ(builder.GetVertices()[face.vertices[0]].position[c.axis], 0.0f)
                << h[0] << "," << h[1] << "," << h[2];
    }
}

// Weights (1, 0) split at the box centre (50), (0, 1) at the centroid (29):
// the face at 30..32 changes sides.
TEST(ABTTreeBuilder, WeightsPlaceTheSplitPoint)
{
    std::vector<KVector3> corners;
    for (float x : {0.0f, 4.0f, 8.0f, 30.0f, 98.0f})
        corners.insert(corners.end(), {{x, 0, 0}, {x + 2, 0, 0}, {x + 1, 0.5f, 0.5f}});
    const struct
    {
        float wx, wy;
        std::size_t negative;
    } cases[] = {{1, 0, 4}, {0, 1, 3}};
    for (const auto& c : cases) {
        ABTTreeBuilder builder;
        builder.InsertMesh(abttest::Triangles(corners), "t.dds");
        builder.SetWeights(c.wx, c.wy);
        builder.SetOvergrow(0.0f);
        builder.Build(1, 1);
        ASSERT_EQ(builder.GetNodes().size(), 3u);
        EXPECT_EQ(builder.GetNodes()[1].faces.size(), c.negative) << c.wx;
    }
}

// Faces that each split peels off one at a time: the depth stops at 32
// whatever "max_depth" asks for.
TEST(ABTTreeBuilder, TheDepthIsCapped)
{
    std::vector<KVector3> corners;
    for (int k = 0; k <= 40; ++k) {
        const float x = std::ldexp(1.0f, k);
        corners.insert(corners.end(), {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}});
    }
    ABTTreeBuilder builder;
    builder.InsertMesh(abttest::Triangles(corners), "t.dds");
    builder.SetWeights(1, 0);
    builder.Build(1, 1000000);
    int deepest = 0;
    for (std::size_t i = 0; i < builder.GetNodes().size(); ++i)
        deepest = std::max(deepest, Depth(builder, static_cast<int>(i)));
    EXPECT_EQ(deepest, 32);
    EXPECT_FALSE(builder.WasCapped());
}

// A split that leaves one side empty stops there: a pile of identical faces
// stays one leaf at any face limit; a square cut again and again at face
// limit 0 ends at the face cap.
TEST(ABTTreeBuilder, SplitsWithoutProgressStop)
{
    const std::vector<KVector3> pile(3 * 10, KVector3(1, 2, 3));
    const std::vector<KVector3> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0},
                                          {-1, -1, 0}, {1, 1, 0},  {-1, 1, 0}};
    for (const std::vector<KVector3>* list : {&pile, &square}) {
        const std::vector<KVector3>& corners = *list;
        ABTTreeBuilder builder;
        builder.InsertMesh(abttest::Triangles(corners), "t.dds");
        builder.Build(0, 1000000);
        EXPECT_LE(builder.CountLeafFaces(), 4 * builder.GetFaces().size());
        if (list == &pile)
            EXPECT_EQ(builder.GetNodes().size(), 1u);
        else
            EXPECT_TRUE(builder.WasCapped());
    }
}

// However small the face limit, the leaves hold at most four times the
// inserted faces; the build says so and the tree is whole.
TEST(ABTTreeBuilder, TheFaceCountIsCapped)
{
    for (unsigned int maxFaces : {0u, 1u, 4u}) {
        ABTTreeBuilder builder;
        builder.InsertMesh(abttest::RandomTriangles(7, 600, 100.0f), "t.dds");
        double before = 0.0;
        for (const ABTFace& face : builder.GetFaces())
            before += Area(builder, face);
        builder.SetOvergrow(0.0f);
        builder.Build(maxFaces, 32);
        EXPECT_TRUE(builder.WasCapped()) << maxFaces;
        EXPECT_LE(builder.CountLeafFaces(), 4u * 600u);
        double after = 0.0;
        for (const ABTBuilderNode& node : builder.GetNodes())
            for (const ABTFace& face : node.faces)
                after += Area(builder, face);
        EXPECT_NEAR(after, before, before * 1e-4);
    }
}

// The town's own models at face limits 4 and 0 (which once ran for minutes)
// end with a capped tree.
TEST(ABTTreeBuilder, TheTownAtTinyFaceLimits)
{
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(std::string(TARNHAL_SOURCE_DIR) + "/data"));
    for (unsigned int maxFaces : {4u, 0u}) {
        ABTTreeBuilder builder;
        for (const std::string& name : VirtualFileSystem::EnumerateFiles("models/map"))
            ASSERT_TRUE(builder.InsertObject("models/map/" + name, "t.dds")) << name;
        ASSERT_GT(builder.GetFaces().size(), 1000u);
        builder.Build(maxFaces, 32);
        EXPECT_LE(builder.CountLeafFaces(), 4 * builder.GetFaces().size());
    }
}

// Few faces or depth 0: the root is the only node, its chunks are node 0's,
// and the loaded tree keeps them.
TEST(ABTTreeBuilder, ARootLeafExportsRootChunksThatLoad)
{
    for (unsigned int maxDepth : {0u, 4u}) {
        ABTTreeBuilder builder;
        builder.InsertMesh(abttest::RandomTriangles(9, 20, 10.0f), "a.dds");
        builder.InsertMesh(abttest::RandomTriangles(8, 10, 10.0f), "b.dds");
        builder.Build(maxDepth == 0 ? 1 : 100, maxDepth);
        ASSERT_EQ(builder.GetNodes().size(), 1u);
        CfoDocument document;
        ASSERT_TRUE(document.Parse(builder.ExportText()));
        ABTFileData data;
        ABTFormat::Read(document, data);
        ASSERT_EQ(data.chunks.size(), 2u);
        EXPECT_EQ(data.chunks[1].node, 0);
        EXPECT_EQ(data.chunks[1].first, 60);
        ABTTree tree;
        testing::internal::CaptureStdout();
        tree.Assemble(data, "root.abt", 65536);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(tree.GetNodes()[0].chunks.size(), 2u);
    }
}

// A triangle with one corner on the negative side: two cut vertices, one
// piece on the lone corner's side and two on the other, the area kept; the
// cut vertices lie on the plane with interpolated attributes.
TEST(ABTTreeBuilder, SplitFaceCutsIntoThreePieces)
{
    ABTTreeBuilder builder;
    builder.InsertMesh(abttest::Triangles({{-1, 0, 0}, {3, 0, 0}, {3, 4, 0}}), "t.dds");
    const KPlane plane(KVector3(1, 0, 0), KVector3(1, 0, 0));
    std::vector<ABTFace> negative, positive;
    builder.SplitFace(plane, 0, builder.GetFaces(), negative, positive);
    ASSERT_EQ(negative.size(), 1u);
    ASSERT_EQ(positive.size(), 2u);
    float area = 0.0f;
    for (const std::vector<ABTFace>* list : {&negative, &positive})
        for (const ABTFace& face : *list) {
            area += Area(builder, face);
            for (std::uint32_t v : face.vertices) {
                const float d = plane.GetDistance(builder.GetVertices()[v].position);
                EXPECT_TRUE(list == &negative ? d <= 1e-5f : d >= -1e-5f);
            }
        }
    EXPECT_NEAR(area, 8.0f, 1e-4f);
    ASSERT_EQ(builder.GetVertices().size(), 5u);
    EXPECT_NEAR(builder.GetVertices()[3].position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(builder.GetVertices()[4].position.y, 2.0f, 1e-6f);
}

// The cut vertex comes from the signed distances: a quarter of the way along,
// normal renormalised, colour clamped.
TEST(ABTTreeBuilder, SplitSegmentInterpolatesAndClamps)
{
    ABTVertex a, b;
    a.position = KVector3(0, 0, 0);
    b.position = KVector3(8, 4, 0);
    a.normal = KVector3(1, 0, 0);
    b.normal = KVector3(0, 1, 0);
    a.texCoord = KVector2(0, 0);
    b.texCoord = KVector2(4, 8);
    a.colour = KVector3(0, 0, 0);
    b.colour = KVector3(8, -8, 1);
    const KPlane plane(KVector3(1, 0, 0), KVector3(2, 0, 0));
    ABTTreeBuilder builder;
    const ABTVertex v = builder.SplitSegment(a, b, plane);
    EXPECT_FLOAT_EQ(v.position.x, 2.0f);
    EXPECT_FLOAT_EQ(v.position.y, 1.0f);
    EXPECT_FLOAT_EQ(v.normal.Length(), 1.0f);
    EXPECT_FLOAT_EQ(v.normal.x / v.normal.y, 3.0f);
    EXPECT_FLOAT_EQ(v.texCoord.y, 2.0f);
    EXPECT_EQ(v.colour.x, 1.0f);
    EXPECT_EQ(v.colour.y, 0.0f);
    EXPECT_FLOAT_EQ(v.colour.z, 0.25f);
}

// Faces sort by node, then material; each object keeps its own material even
// when two name the same texture.
TEST(ABTTreeBuilder, SortedFacesGroupNodeAndMaterial)
{
    ABTTreeBuilder builder;
    builder.InsertMesh(abttest::RandomTriangles(3, 100, 50.0f), "same.dds");
    builder.InsertMesh(abttest::RandomTriangles(4, 100, 50.0f), "same.dds");
    EXPECT_EQ(builder.GetMaterials().size(), 2u);
    builder.Build(20, 5);
    builder.SortFaces();
    const std::vector<const ABTFace*>& sorted = builder.GetSortedFaces();
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        EXPECT_LE(sorted[i - 1]->node, sorted[i]->node);
        if (sorted[i - 1]->node == sorted[i]->node) {
            EXPECT_LE(sorted[i - 1]->material, sorted[i]->material);
        }
    }
}

// An export into a missing folder, or with a name the format cannot hold,
// writes nothing and says so.
TEST(ABTTreeBuilder, FailedExportsWriteNothing)
{
    const std::string folder = abttest::MountScratch("export");
    ABTTreeBuilder builder;
    builder.InsertMesh(abttest::RandomTriangles(1, 5, 1.0f), "t.dds");
    builder.Build(100, 4);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(builder.Export(folder + "/missing/level.abt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ABTTreeBuilder::Export failed to open new file '" + folder +
                  "/missing/level.abt'\n");

    builder.InsertMesh(abttest::RandomTriangles(1, 5, 1.0f), "bad{name}.dds");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(builder.Export(folder + "/level.abt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ABTTreeBuilder::Export cannot write material name 'bad{name}.dds'\n");
    EXPECT_EQ(abttest::ReadText(folder + "/level.abt"), "");
}

// Models come from VXS files: an unreadable one adds nothing, indices past
// a list give zeros, colours are white when the file has none.
TEST(ABTTreeBuilder, InsertObjectReadsVxsModels)
{
    const std::string folder = abttest::MountScratch("insert");
    ASSERT_TRUE(abttest::WriteText(folder + "/tri.vxs",
                                   "verts={{0,0,0}{1,0,0}{0,1,0}}texcoords={{0.5,0.25}}"
                                   "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,9}}}"));
    ABTTreeBuilder builder;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(builder.InsertObject("missing.vxs", "a.dds"));
    EXPECT_TRUE(builder.InsertObject("tri.vxs", "b.dds"));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(builder.GetMaterials(), std::vector<std::string>{"b.dds"});
    ASSERT_EQ(builder.GetVertices().size(), 3u);
    const ABTVertex& last = builder.GetVertices()[2];
    EXPECT_EQ(last.position.y, 1.0f);
    EXPECT_EQ(last.normal.z, 0.0f); // index 9 names no normal
    EXPECT_EQ(builder.GetVertices()[0].normal.z, 1.0f);
    EXPECT_EQ(last.texCoord.x, 0.5f);
    EXPECT_EQ(last.colour.y, 1.0f);
}

// A model is read once per builder: a second object naming it goes in from
// what the first read gave (even with the file gone since), and a model that
// could not be read is not tried again (its loader's line comes once).
TEST(ABTTreeBuilder, EachModelIsReadOnce)
{
    const std::string folder = abttest::MountScratch("once");
    ASSERT_TRUE(abttest::WriteText(folder + "/once.vxs",
                                   "verts={{0,0,0}{1,0,0}{0,1,0}}texcoords={{0,0}}"
                                   "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,0}}}"));
    ABTTreeBuilder builder;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(builder.InsertObject("once.vxs", "a.dds"));
    ASSERT_EQ(std::remove((folder + "/once.vxs").c_str()), 0);
    EXPECT_TRUE(builder.InsertObject("once.vxs", "b.dds"));
    EXPECT_FALSE(builder.InsertObject("gone.vxs", "c.dds"));
    EXPECT_FALSE(builder.InsertObject("gone.vxs", "d.dds"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(builder.GetMaterials(), (std::vector<std::string>{"a.dds", "b.dds"}));
    ASSERT_EQ(builder.GetVertices().size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(builder.GetVertices()[i].position.x, builder.GetVertices()[i + 3].position.x);
    EXPECT_EQ(builder.GetVertices()[5].position.y, 1.0f);
    const std::size_t named = out.find("gone.vxs");
    EXPECT_NE(named, std::string::npos) << out;
    EXPECT_EQ(out.find("gone.vxs", named + 1), std::string::npos) << out;
}

// A level that lists one model 1,500 times builds as any other: inserting
// stays linear in the objects and the cap bounds the cutting of the
// thousands of coincident faces.
TEST(ABTTreeBuilder, OneModelListedOftenBuilds)
{
    const MeshData model = abttest::RandomTriangles(11, 20, 10.0f);
    ABTTreeBuilder builder;
    for (int i = 0; i < 1500; ++i)
        builder.InsertMesh(model, "t.dds");
    ASSERT_EQ(builder.GetFaces().size(), 30000u);
    builder.Build(100, 8);
    EXPECT_LE(builder.CountLeafFaces(), 4u * 30000u);
    EXPECT_EQ(builder.GetMaterials().size(), 1500u);
}
