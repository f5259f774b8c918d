#include "ABTTestSupport.h"

#include "world/ABTTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ABTVertex Corner(float x, float y)
{
    ABTVertex v;
    v.position = KVector3(x, y, 0);
    v.normal = KVector3(0, 0, 1);
    v.colour = KVector3(1, 1, 1);
    return v;
}

// `triangles` triangles, nodes root -> (1, 2), one material.
ABTFileData ThreeNodes(int triangles)
{
    ABTFileData data;
    for (int i = 0; i < triangles * 3; ++i)
        data.vertices.push_back(Corner(static_cast<float>(i % 7), static_cast<float>(i % 5)));
    data.materials = {"a.dds", "b.dds"};
    data.nodes.push_back(ABTNodeRecord{-1, KVector3(10, 4, 8), KVector3(0, 2, 0)});
    data.nodes.push_back(ABTNodeRecord{0, KVector3(1, 1, 1), KVector3(0, 0, 0)});
    data.nodes.push_back(ABTNodeRecord{0, KVector3(1, 1, 1), KVector3(1, 0, 0)});
    return data;
}

std::string AssembleOutput(ABTTree& tree, const ABTFileData& data, unsigned int limit)
{
    testing::internal::CaptureStdout();
    tree.Assemble(data, "levels/test.abt", limit);
    return testing::internal::GetCapturedStdout();
}

} // namespace

// Size and centre become the box: (10, 4, 8) around (0, 2, 0) spans
// (-5, 0, -4) to (5, 4, 4). Children are listed under their parents.
TEST(ABTTree, NodesGetTheirBoxesChildrenAndRoot)
{
    ABTTree tree;
    AssembleOutput(tree, ThreeNodes(0), 65536);
    ASSERT_EQ(tree.GetNodes().size(), 3u);
    const KAxisAlignedBox& box = tree.GetNodes()[0].box;
    EXPECT_EQ(box.GetMinimum().x, -5.0f);
    EXPECT_EQ(box.GetMinimum().y, 0.0f);
    EXPECT_EQ(box.GetMinimum().z, -4.0f);
    EXPECT_EQ(box.GetMaximum().x, 5.0f);
    EXPECT_EQ(box.GetMaximum().z, 4.0f);
    EXPECT_EQ(tree.GetNodes()[0].children, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(tree.GetRoot(), 0);
}

// Of several parentless nodes the last is the root.
TEST(ABTTree, TheLastParentlessNodeIsTheRoot)
{
    ABTFileData data = ThreeNodes(0);
    data.nodes[2].parent = -1;
    ABTTree tree;
    AssembleOutput(tree, data, 65536);
    EXPECT_EQ(tree.GetRoot(), 2);
    EXPECT_EQ(tree.GetNodes()[0].children, (std::vector<std::int32_t>{1}));
}

// Chunks go to their nodes, root chunks included, and each gets its buffer
// and its base inside it.
TEST(ABTTree, ChunksAreAttachedAndGroupedIntoBuffers)
{
    ABTFileData data = ThreeNodes(4);
    data.chunks = {{0, 0, 0, 3}, {2, 1, 3, 6}, {1, 0, 9, 3}};
    ABTTree tree;
    const std::string out = AssembleOutput(tree, data, 65536);
    EXPECT_EQ(out, "vertex buffer: 0\nvertex array 0 12\n");
    const std::vector<ABTNode>& nodes = tree.GetNodes();
    ASSERT_EQ(nodes[0].chunks.size(), 1u);
    ASSERT_EQ(nodes[1].chunks.size(), 1u);
    ASSERT_EQ(nodes[2].chunks.size(), 1u);
    // Buffers are filled node by node: node 0's, node 1's, then node 2's chunk.
    EXPECT_EQ(nodes[1].chunks[0].base, 3);
    EXPECT_EQ(nodes[2].chunks[0].base, 6);
    EXPECT_EQ(nodes[2].chunks[0].material, 1);
    const ABTVertexBuffer& buffer = tree.GetVertexBuffers()[0];
    ASSERT_EQ(buffer.vertexCount, 12u);
    EXPECT_EQ(buffer.indices[11], 11);
    // Node 2's chunk holds vertices 3..8 of the file at 6..11 of the buffer.
    EXPECT_EQ(buffer.vertices[6].position.x, tree.GetVertices()[3].position.x);
    EXPECT_EQ(buffer.vertices[11].position.y, tree.GetVertices()[8].position.y);
}

// Two chunks that together pass the limit land in two buffers; with limit 0
// every chunk has a buffer of its own.
TEST(ABTTree, TheLimitStartsNewBuffers)
{
    ABTFileData data = ThreeNodes(4);
    data.chunks = {{1, 0, 0, 6}, {2, 0, 6, 6}};
    const struct
    {
        unsigned int limit;
        const char* output;
    } cases[] = {
        {12, "vertex buffer: 0\nvertex array 0 12\n"},
        {11, "vertex buffer: 0\nvertex buffer: 1\nvertex array 0 6\nvertex array 1 6\n"},
        {0, "vertex buffer: 0\nvertex buffer: 1\nvertex array 0 6\nvertex array 1 6\n"},
        {1000000, "vertex buffer: 0\nvertex array 0 12\n"},
    };
    for (const auto& c : cases) {
        ABTTree tree;
        EXPECT_EQ(AssembleOutput(tree, data, c.limit), c.output) << c.limit;
    }
}

// Records that do not fit the rest of the file are dropped with one line.
TEST(ABTTree, InvalidChunksAndParentsAreDropped)
{
    const struct
    {
        ABTChunkRecord chunk;
        bool kept;
    } cases[] = {
        {{1, 0, 0, 6}, true},   {{1, 0, 6, 6}, true},   {{1, 0, 9, 6}, false}, // past the end
        {{1, 0, 1, 3}, false},  {{1, 0, 0, 4}, false}, // not whole triangles
        {{1, 0, 0, 0}, false},  {{1, 0, -3, 6}, false}, {{1, 2, 0, 3}, false},  // material
        {{1, -1, 0, 3}, false}, {{3, 0, 0, 3}, false},  {{-1, 0, 0, 3}, false}, // node
        {{0, 1, 0, 3}, true},
    };
    for (const auto& c : cases) {
        ABTFileData data = ThreeNodes(4);
        data.chunks.push_back(c.chunk);
        ABTTree tree;
        const std::string out = AssembleOutput(tree, data, 65536);
        std::size_t chunks = 0;
        for (const ABTNode& node : tree.GetNodes())
            chunks += node.chunks.size();
        EXPECT_EQ(chunks, c.kept ? 1u : 0u) << c.chunk.first << " " << c.chunk.count;
        EXPECT_EQ(out.find("'levels/test.abt': dropped 0 short records, 0 invalid records and "
                           "1 invalid chunks") != std::string::npos,
                  !c.kept)
            << out;
    }
    // A parent at or after its own node is detached, and its chunks go.
    ABTFileData data = ThreeNodes(4);
    data.nodes[1].parent = 2;
    data.chunks.push_back({1, 0, 0, 3});
    ABTTree tree;
    const std::string out = AssembleOutput(tree, data, 65536);
    EXPECT_NE(out.find("1 invalid chunks; 1 nodes with a bad parent detached"), std::string::npos)
        << out;
    EXPECT_EQ(tree.GetNodes()[0].children, (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(tree.GetNodes()[2].children.empty());
    EXPECT_TRUE(tree.GetNodes()[1].chunks.empty());
}

// A chunk past what 16-bit indices reach is cut at triangle boundaries.
TEST(ABTTree, ALargeChunkIsSplitAtTriangles)
{
    ABTFileData data = ThreeNodes(50000);
    data.chunks = {{1, 0, 0, 150000}};
    ABTTree tree;
    AssembleOutput(tree, data, 65536);
    const std::vector<ABTChunk>& chunks = tree.GetNodes()[1].chunks;
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].vertexCount, 65535);
    EXPECT_EQ(chunks[1].first, 65535);
    EXPECT_EQ(chunks[2].vertexCount, 150000 - 2 * 65535);
    ASSERT_EQ(tree.GetVertexBuffers().size(), 3u);
    for (const ABTVertexBuffer& buffer : tree.GetVertexBuffers())
        EXPECT_LE(buffer.vertexCount, 65536u);
}

// A file that is not there leaves an empty tree, which renders nothing and
// is safe to destroy; so is a tree never loaded.
TEST(ABTTree, AMissingFileGivesAnEmptyTree)
{
    abttest::MountScratch("missing");
    ABTTree tree;
    testing::internal::CaptureStdout();
    tree.Load("no/such/level.abt");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no/such/level.abt"), std::string::npos);
    EXPECT_TRUE(tree.GetNodes().empty());
    tree.BuildVertexBuffers();
    tree.LoadTextures(nullptr);
    tree.Render(nullptr, 1);
    ABTTree never;
    never.Render(nullptr, 7);
}

// A file read from the virtual file system: the loader's lines and a root
// that is a leaf keeping its chunk.
TEST(ABTTree, LoadReadsAFileAndKeepsRootChunks)
{
    const std::string folder = abttest::MountScratch("load");
    ASSERT_TRUE(abttest::WriteText(folder + "/leaf.abt",
                                   "// Velmiran Adaptive Binary Tree\n// 2026-3-7 9:5:2\n\n"
                                   "verts={\n\t{0,0,0, 0,0,1, 0,0, 1,1,1}\n"
                                   "\t{1,0,0, 0,0,1, 1,0, 1,1,1}\n\t{0,1,0, 0,0,1, 0,1, 1,1,1}\n}\n"
                                   "mat={\n\t{\"t.dds\"}\n}\n"
                                   "nodes={\n\t{-1,1.0,1.0,0.0,0.5,0.5,0.0}\n}\n"
                                   "chunks={\n\t{0,0,0,3}\n}\n"));
    ABTTree tree;
    testing::internal::CaptureStdout();
    tree.Load("leaf.abt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vertex buffer: 0\nvertex array 0 3\n");
    ASSERT_EQ(tree.GetNodes().size(), 1u);
    EXPECT_EQ(tree.GetNodes()[0].chunks.size(), 1u);
    EXPECT_EQ(tree.GetVertexCount(), 3u);
    ABTTree plain;
    testing::internal::CaptureStdout();
    plain.LoadPlain("leaf.abt");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(plain.GetVertexBuffers().size(), 1u);
}

// A chain of nodes one below the other: 32 levels below the root load, one
// more is refused whole with one line (no walk over it can run deep).
TEST(ABTTree, TreesDeeperThanTheBuildersCapAreRefused)
{
    for (int depth : {32, 33, 200000}) {
        ABTFileData data = ThreeNodes(1);
        data.nodes.resize(1);
        for (int i = 1; i <= depth; ++i)
            data.nodes.push_back(ABTNodeRecord{i - 1, KVector3(1, 1, 1), KVector3(0, 0, 0)});
        data.chunks.push_back(ABTChunkRecord{depth, 0, 0, 3});
        ABTTree tree;
        const std::string out = AssembleOutput(tree, data, 65536);
        if (depth == 32) {
            EXPECT_EQ(tree.GetNodes().size(), 33u);
            EXPECT_EQ(tree.GetNodes()[32].chunks.size(), 1u);
        } else {
            EXPECT_TRUE(tree.GetNodes().empty());
            EXPECT_EQ(out, "ABTTree: 'levels/test.abt' refused: its tree is deeper than 32 "
                           "levels\n");
        }
    }
}

// Chunks that each lie inside the vertex list but together name some vertices
// more than once would have the buffers copy them without bound: the tree is
// refused whole, with one line, before anything is copied.
TEST(ABTTree, OverlappingChunksAreRefused)
{
    const struct
    {
        std::vector<ABTChunkRecord> chunks;
        const char* output;
    } cases[] = {
        {std::vector<ABTChunkRecord>(1000, ABTChunkRecord{1, 0, 0, 12}),
         "ABTTree: 'levels/test.abt' refused: its chunks name 12000 vertices, more than its 12\n"},
        {{{1, 0, 0, 6}, {2, 0, 3, 3}},
         "ABTTree: 'levels/test.abt' refused: its chunks overlap at vertex 3\n"},
        {{{2, 0, 6, 6}, {1, 1, 3, 6}},
         "ABTTree: 'levels/test.abt' refused: its chunks overlap at vertex 6\n"},
        {{{2, 0, 6, 6}, {1, 1, 0, 6}}, "vertex buffer: 0\nvertex array 0 12\n"},
    };
    for (const auto& c : cases) {
        ABTFileData data = ThreeNodes(4);
        data.chunks = c.chunks;
        ABTTree tree;
        EXPECT_EQ(AssembleOutput(tree, data, 65536), c.output);
        const bool refused = std::string(c.output).find("refused") != std::string::npos;
        EXPECT_EQ(tree.GetNodes().empty(), refused);
        EXPECT_EQ(tree.GetVertexBuffers().empty(), refused);
        EXPECT_EQ(tree.GetVertexCount(), refused ? 0u : 12u);
    }
}

// A file of one triangle whose many chunks all name it, loaded as the game
// loads it.
TEST(ABTTree, AFileOfChunksNamingTheSameVerticesIsRefused)
{
    const std::string folder = abttest::MountScratch("overlap");
    std::string text = "// Velmiran Adaptive Binary Tree\n// 2026-3-7 9:5:2\n\n"
                       "verts={\n\t{0,0,0, 0,0,1, 0,0, 1,1,1}\n"
                       "\t{1,0,0, 0,0,1, 1,0, 1,1,1}\n\t{0,1,0, 0,0,1, 0,1, 1,1,1}\n}\n"
                       "mat={\n\t{\"t.dds\"}\n}\n"
                       "nodes={\n\t{-1,1.0,1.0,0.0,0.5,0.5,0.0}\n}\nchunks={\n";
    for (int i = 0; i < 3000; ++i)
        text += "\t{0,0,0,3}\n";
    ASSERT_TRUE(abttest::WriteText(folder + "/same.abt", text + "}\n"));
    ABTTree tree;
    testing::internal::CaptureStdout();
    tree.Load("same.abt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ABTTree: 'same.abt' refused: its chunks name 9000 vertices, more than its 3\n");
    EXPECT_TRUE(tree.GetNodes().empty());
    EXPECT_TRUE(tree.GetVertexBuffers().empty());
}

// A damaged file never empties the world without a word: numbers that are
// not finite drop their record, counted in the line, and a file that yields
// no node or no chunk under the root says so in one line.
TEST(ABTTree, DamagedFilesSayWhatIsLeft)
{
    const std::string folder = abttest::MountScratch("damaged");
    const std::string title = "// Velmiran Adaptive Binary Tree\n// 2026-3-7 9:5:2\n\n";
    const std::string verts = "verts={\n\t{0,0,0, 0,0,1, 0,0, 1,1,1}\n"
                              "\t{1,0,0, 0,0,1, 1,0, 1,1,1}\n\t{0,1,0, 0,0,1, 0,1, 1,1,1}\n}\n";
    const std::string mat = "mat={\n\t{\"t.dds\"}\n}\n";
    const std::string root = "\t{-1,2.0,2.0,2.0,0.5,0.5,0.0}\n";
    const std::string leaf = "\t{0,1.0,1.0,1.0,0.5,0.5,0.0}\n";
    const std::string nodes = "nodes={\n" + root + leaf + "}\n";
    const std::string chunks = "chunks={\n\t{1,0,0,3}\n}\n";
    const std::string body = verts + mat + nodes + chunks;
    std::string crOnly = title + body;
    for (char& c : crOnly)
        if (c == '\n')
            c = '\r';
    // The three vertices and more records after them.
    const auto vertsAnd = [&](const std::string& records) {
        return verts.substr(0, verts.size() - 2) + records + "}\n";
    };
    const std::string good = "vertex buffer: 0\nvertex array 0 3\n";
    const std::string noNodes = ": no nodes, the world is empty\n";
    const std::string noChunks = ": no valid chunks, the world is empty\n";
    const struct
    {
        const char* name;
        std::string text;
        std::string output; // after "ABTTree: 'NAME.abt'"; empty: only the buffer lines
    } cases[] = {
        {"whole", title + body, ""},
        {"title", "// Velmiran Adaptive Binary Tree\n", noNodes},
        {"unterminated", title + "/* note\n" + body, noNodes},
        {"comment_in_title", "// Velmiran /* Adaptive Binary Tree\n// 2026-3-7 9:5:2\n\n" + body,
         noNodes},
        {"cr_only", crOnly, noNodes},
        {"blanks", " \n\t\n\n   ", noNodes},
        {"nodes_without_equals", title + verts + mat + "nodes{\n" + root + leaf + "}\n" + chunks,
         noNodes},
        {"no_chunks", title + verts + mat + nodes, noChunks},
        {"all_roots",
         title + verts + mat + "nodes={\n" + root + root + root + "}\n" +
             "chunks={\n\t{0,0,0,3}\n}\n",
         ": dropped 0 short records, 0 invalid records and 1 invalid chunks; 0 nodes with a bad "
         "parent detached; no valid chunks, the world is empty\n"},
        {"nan_in_root",
         title + verts + mat + "nodes={\n\t{-1,2.0,nan,2.0,0.5,0.5,0.0}\n" + leaf + "}\n" + chunks,
         ": dropped 0 short records, 1 invalid records and 1 invalid chunks; 1 nodes with a bad "
         "parent detached; no valid chunks, the world is empty\n"},
        {"overflowing_box",
         title + verts + mat + "nodes={\n" + root + "\t{0,3e38,1.0,1.0,3e38,0.5,0.0}\n}\n" + chunks,
         ": dropped 0 short records, 1 invalid records and 1 invalid chunks; 0 nodes with a bad "
         "parent detached; no valid chunks, the world is empty\n"},
        {"inf_vertex", title + vertsAnd("\t{inf,0,0, 0,0,1, 0,0, 1,1,1}\n") + mat + nodes + chunks,
         ": dropped 0 short records, 1 invalid records and 0 invalid chunks; 0 nodes with a bad "
         "parent detached\n" +
             good},
        {"overflowing_vertex",
         title + vertsAnd("\t{0,0,0, 0,0,1, 0,1e39, 1,1,1}\n\t{0,0,0, 0,0,-nan, 0,0, 1,1,1}\n") +
             mat + nodes + chunks,
         ": dropped 0 short records, 2 invalid records and 0 invalid chunks; 0 nodes with a bad "
         "parent detached\n" +
             good},
        // A comment the one-pass reader leaves to the CFO document.
        {"document_nan",
         title + "/* note */" + vertsAnd("\t{nan,0,0, 0,0,1, 0,0, 1,1,1}\n") + mat + nodes + chunks,
         ": dropped 0 short records, 1 invalid records and 0 invalid chunks; 0 nodes with a bad "
         "parent detached\n" +
             good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".abt";
        ASSERT_TRUE(abttest::WriteText(folder + "/" + name, c.text));
        ABTTree tree;
        testing::internal::CaptureStdout();
        tree.Load(name);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.output.empty() ? good : "ABTTree: '" + name + "'" + c.output);
    }
}
