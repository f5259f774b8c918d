#include "core/CfoDocument.h"
#include "core/VirtualFileSystem.h"
#include "render/Mesh.h"
#include "render/MeshData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A VXS text of two triangles over a unit square sharing the edge 1-2.
const char* const twoFaces = "verts={{0,0,0}{1,0,0}{0,1,0}{1,1,0}}\n"
                             "texcoords={{0,0}{1,0}{0,1}{1,1,9}}\n"
                             "normals={{0,0,1}{0,0,-1}}\n"
                             "faces={{{0,1,2}{0,1,2}{0,0,0}}{{1,3,2}{1,3,2}{1,1,1}}}\n";

// Parses VXS text into a mesh; the record is left unbuilt.
bool ReadVxs(Mesh& mesh, const std::string& text, std::string* out = nullptr)
{
    CfoDocument document;
    EXPECT_TRUE(document.Parse(text)) << text;
    testing::internal::CaptureStdout();
    const bool ok = mesh.ReadVXS(document, "test.vxs");
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out != nullptr)
        *out = printed;
    return ok;
}

bool ReadObj(MeshData& data, const std::string& text, std::string* out = nullptr)
{
    testing::internal::CaptureStdout();
    const bool ok = data.ReadOBJ(text.data(), text.size(), "test.obj");
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out != nullptr)
        *out = printed;
    return ok;
}

void ExpectVector(const KVector3& got, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
    EXPECT_FLOAT_EQ(got.z, z);
}

}

TEST(MeshVxs, TwoFacesGiveSixVerticesInOrder)
{
    Mesh mesh;
    ASSERT_TRUE(ReadVxs(mesh, twoFaces));
    ASSERT_NE(mesh.GetData(), nullptr);
    EXPECT_EQ(mesh.GetData()->texCoords.size(), 4u);
    mesh.BuildArrays();
    EXPECT_EQ(mesh.GetData(), nullptr);
    ASSERT_EQ(mesh.GetIndexCount(), 6u);
    EXPECT_EQ(mesh.GetIndices(), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(mesh.HasWideIndices());
    EXPECT_FALSE(mesh.HasColours());
    const float expected[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; ++i)
        ExpectVector(mesh.GetPositions()[i], expected[i][0], expected[i][1], expected[i][2]);
    ExpectVector(mesh.GetNormals()[0], 0, 0, 1);
    ExpectVector(mesh.GetNormals()[5], 0, 0, -1);
    EXPECT_FLOAT_EQ(mesh.GetTexCoords()[4].x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetTexCoords()[4].y, 1.0f);
}

TEST(MeshVxs, BlocksAndRows)
{
    const struct
    {
        const char* text;
        bool loads;
        size_t faces;
        bool colours;
        const char* message;
    } cases[] = {
        // No "normals" block, or no "texcoords" block.
        {"verts={{0,0,0}}texcoords={}faces={{{0,0,0}}}", false, 1, false,
         "VXS loader: texcoords and normals required\n"},
        {"verts={{0,0,0}}normals={}", false, 0, false,
         "VXS loader: texcoords and normals required\n"},
        // Empty but present blocks load; the faces then name nothing.
        {"verts={{0,0,0}}texcoords={}normals={}faces={{{0,0,0}{0,0,0}{0,0,0}}}", true, 1, false,
         "VXS loader: 6 face indices out of range in 'test.vxs', drawn as zero\n"},
        // An empty colour block: three rows, no colours.
        {"verts={{0,0,0}}texcoords={{0,0}}normals={{0,0,1}}color={}faces={{{0,0,0}{0,0,0}{0,0,0}}}",
         true, 1, false, ""},
        // Colours: a fourth row per face.
        {"verts={{0,0,0}}texcoords={{0,0}}normals={{0,0,1}}color={{1,0,0}}"
         "faces={{{0,0,0}{0,0,0}{0,0,0}{0,0,0}}}",
         true, 1, true, ""},
        // A face without rows uses index 0 everywhere.
        {"verts={{0,0,0}}texcoords={{0,0}}normals={{0,0,1}}faces={{}}", true, 1, false, ""},
        // No faces at all.
        {"verts={{0,0,0}}texcoords={}normals={}", true, 0, false, ""},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        std::string printed;
        EXPECT_EQ(ReadVxs(mesh, c.text, &printed), c.loads) << c.text;
        EXPECT_EQ(printed, c.message) << c.text;
        if (!c.loads) {
            EXPECT_EQ(mesh.GetData(), nullptr) << c.text;
            continue;
        }
        ASSERT_NE(mesh.GetData(), nullptr) << c.text;
        EXPECT_EQ(mesh.GetData()->faces.size(), c.faces) << c.text;
        EXPECT_EQ(mesh.HasColours(), c.colours) << c.text;
        mesh.BuildArrays();
        EXPECT_EQ(mesh.GetIndexCount(), c.faces * 3) << c.text;
        EXPECT_EQ(mesh.GetColours().size(), c.colours ? c.faces * 3 : 0u) << c.text;
        EXPECT_EQ(mesh.GetData() != nullptr, c.faces == 0) << c.text;
    }
}

TEST(MeshVxs, ListEntriesAndFaceNumbers)
{
    Mesh mesh;
    // The entry without a child adds nothing; missing numbers are 0; rows past
    // the third are ignored without colours; a short row leaves zeros.
    ASSERT_TRUE(ReadVxs(mesh, "verts={{1,2}{}{4,5,6}}texcoords={{0.5,0.25,7}}normals={{0,1,0}}"
                              "faces={{{1,0}{0,0,0}{0,0,0}{9,9,9}}}"));
    const MeshData& data = *mesh.GetData();
    ASSERT_EQ(data.positions.size(), 2u);
    ExpectVector(data.positions[0], 1, 2, 0);
    ExpectVector(data.positions[1], 4, 5, 6);
    ExpectVector(data.texCoords[0], 0.5f, 0.25f, 7);
    ASSERT_EQ(data.faces.size(), 1u);
    EXPECT_EQ(data.faces[0].positions[0], 1);
    EXPECT_EQ(data.faces[0].positions[1], 0);
    EXPECT_EQ(data.faces[0].positions[2], 0);
    mesh.BuildArrays();
    ExpectVector(mesh.GetPositions()[0], 4, 5, 6);
}

// Indices that name nothing draw as zero vectors and print one line.
TEST(MeshVxs, OutOfRangeIndicesUseZero)
{
    Mesh mesh;
    std::string printed;
    ASSERT_TRUE(ReadVxs(mesh,
                        "verts={{1,1,1}}texcoords={{1,1}}normals={{0,0,1}}"
                        "faces={{{0,-1,7}{0,0,0}{0,0,2147483647}}{{0,0,0}{0,0,0}{-5,0,0}}}",
                        &printed));
    EXPECT_EQ(printed, "VXS loader: 4 face indices out of range in 'test.vxs', drawn as zero\n");
    mesh.BuildArrays();
    ExpectVector(mesh.GetPositions()[0], 1, 1, 1);
    ExpectVector(mesh.GetPositions()[1], 0, 0, 0);
    ExpectVector(mesh.GetPositions()[2], 0, 0, 0);
    ExpectVector(mesh.GetNormals()[2], 0, 0, 0);
    ExpectVector(mesh.GetNormals()[3], 0, 0, 0);
}

// Past 65,536 corners the indices are 32-bit instead of wrapping.
TEST(MeshBuild, LargeMeshesUseWideIndices)
{
    for (int faces : {21845, 21846}) {
        Mesh mesh;
        ASSERT_TRUE(ReadVxs(mesh, "verts={{0,0,0}}texcoords={{0,0}}normals={{0,0,1}}"));
        mesh.GetData()->faces.resize(faces);
        for (MeshFace& face : mesh.GetData()->faces)
            face.corners = 3;
        mesh.BuildArrays();
        const unsigned corners = static_cast<unsigned>(faces) * 3;
        ASSERT_EQ(mesh.GetIndexCount(), corners);
        if (corners <= 65536) {
            EXPECT_FALSE(mesh.HasWideIndices());
            EXPECT_EQ(mesh.GetIndices().back(), corners - 1);
        } else {
            EXPECT_TRUE(mesh.HasWideIndices());
            EXPECT_TRUE(mesh.GetIndices().empty());
            EXPECT_EQ(mesh.GetWideIndices().back(), corners - 1);
        }
    }
}

TEST(MeshBuild, NoRecordDoesNothing)
{
    Mesh mesh;
    mesh.BuildArrays();
    EXPECT_EQ(mesh.GetIndexCount(), 0u);
}

// Relative indices: -1 names the last entry read so far.
TEST(MeshObj, RelativeIndicesNameEarlierEntries)
{
    MeshData data;
    ASSERT_TRUE(ReadObj(data, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                              "vn 0 0 2\nvn 0 0 2\nvn 0 0 2\nf -3/-3/-3 -2/-2/-2 -1/-1/-1\n"));
    ASSERT_EQ(data.faces.size(), 1u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(data.faces[0].positions[k], k);
        EXPECT_EQ(data.faces[0].texCoords[k], k);
        EXPECT_EQ(data.faces[0].normals[k], k);
    }
    ExpectVector(data.normals[0], 0, 0, 1); // normalised
    ExpectVector(data.texCoords[2], 0, 1, 0);
}

TEST(MeshObj, Records)
{
    const struct
    {
        const char* text;
        bool loads;
        size_t positions;
        size_t faces;
        const char* message;
    } cases[] = {
        {"", false, 0, 0, ""},
        {"v 1 2 3\nvt 0 0\n", false, 1, 0, "OBJ loader: texcoords and normals required\n"},
        // Faces before both "vt" and "vn" are passed over.
        {"v 1 2 3\nf -1/-1/-1 -1/-1/-1 -1/-1/-1\nvt 0 0\nvn 0 0 1\n", true, 1, 0, ""},
        // Eight numbers: the face is skipped and reported.
        {"v 1 2 3\nvt 0 0\nvn 0 0 1\nf -1/-1/-1 -1/-1/-1 -1/-1\n", true, 1, 0,
         "OBJ loader: 1 faces without nine indices skipped in 'test.obj'\n"},
        // A positive index names nothing yet.
        {"v 1 2 3\nvt 0 0\nvn 0 0 1\nf 1/1/1 -1/-1/-1 -1/-1/-1\n", true, 1, 1,
         "OBJ loader: 3 face indices out of range in 'test.obj', drawn as zero\n"},
        // Records are found anywhere, comments included; the scan ends with
        // the text, even on a "v" or "f" as its last character.
        {"# v 1 1 1\nvt 0 0\nvn 0 0 1\nv", true, 1, 0, ""},
        {"vt 0 0\nvn 0 0 1\nf", true, 0, 0, ""},
        // Records on one line: each reads its own numbers up to the next word.
        {"v 1 2 3 v 4 5 6 vt 0 0 vn 0 0 1 f -2/-1/-1 -1/-1/-1 -1/-1/-1 v 7", true, 3, 1, ""},
        // Numbers never come from the next line.
        {"v \n1 2 3\nvt 0 0\nvn 0 0 1\nf -1/-1/-1 -1/-1/-1\n-1/-1/-1\n", true, 1, 0,
         "OBJ loader: 1 faces without nine indices skipped in 'test.obj'\n"},
        // Tabs are blanks.
        {"v\t1 2 3\nvt\t0 0\nvn\t0 0 1\nf\t-1/-1/-1 -1/-1/-1 -1/-1/-1", true, 1, 1, ""},
        // Index sums past int name nothing.
        {"v 1 2 3\nvt 0 0\nvn 0 0 1\nf 2147483647/-1/-1 -1/-1/-1 -1/-1/-1\n", true, 1, 1,
         "OBJ loader: 1 face indices out of range in 'test.obj', drawn as zero\n"},
    };
    for (const auto& c : cases) {
        MeshData data;
        std::string printed;
        EXPECT_EQ(ReadObj(data, c.text, &printed), c.loads) << c.text;
        EXPECT_EQ(printed, c.message) << c.text;
        EXPECT_EQ(data.positions.size(), c.positions) << c.text;
        EXPECT_EQ(data.faces.size(), c.faces) << c.text;
    }
}

TEST(MeshObj, GetLine)
{
    EXPECT_EQ(GetLine("", 0), "");
    EXPECT_EQ(GetLine("abc", 3), "");
    EXPECT_EQ(GetLine("abc", 9), "");
    EXPECT_EQ(GetLine("ab\ncd", 0), "ab");
    EXPECT_EQ(GetLine("ab\ncd", 1), "b");
    EXPECT_EQ(GetLine("ab\ncd", 3), "cd");
    EXPECT_EQ(GetLine("ab\n", 2), "");
}

// Files through the virtual file system: the extension picks the reader
// whatever its case; other extensions give an empty mesh.
TEST(MeshLoad, ExtensionsInAnyCase)
{
    const std::string folder = TARNHAL_TEST_TMP "/mesh_vfs";
    std::system(("mkdir -p " + folder).c_str());
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
                            "f -3/-1/-1 -2/-1/-1 -1/-1/-1\n";
    const struct
    {
        const char* name;
        const std::string text;
        bool loads;
        unsigned corners;
    } files[] = {
        {"a.vxs", twoFaces, true, 6}, {"b.VXS", twoFaces, true, 6},    {"c.Vxs", twoFaces, true, 6},
        {"d.obj", obj, true, 3},      {"e.OBJ", obj, true, 3},         {"f.oBj", obj, true, 3},
        {"g.txt", obj, true, 0},      {"h.vxs", "verts={}", false, 0},
    };
    for (const auto& f : files) {
        std::FILE* out = std::fopen((folder + "/" + f.name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(f.text.data(), 1, f.text.size(), out);
        std::fclose(out);
    }
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
    for (const auto& f : files) {
        Mesh mesh;
        testing::internal::CaptureStdout();
        EXPECT_EQ(mesh.Load(f.name), f.loads) << f.name;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(mesh.GetIndexCount(), f.corners) << f.name;
    }
    // A mesh read again forgets the first file: colours included.
    const std::string coloured = "verts={{0,0,0}{1,0,0}{0,1,0}}\ntexcoords={{0,0}}\n"
                                 "normals={{0,0,1}}\ncolor={{1,0,0}}\n"
                                 "faces={{{0,1,2}{0,0,0}{0,0,0}{0,0,0}}}\n";
    std::FILE* out = std::fopen((folder + "/coloured.vxs").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(coloured.data(), 1, coloured.size(), out);
    std::fclose(out);
    Mesh again;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(again.Load("coloured.vxs"));
    ASSERT_TRUE(again.HasColours());
    ASSERT_EQ(again.GetColours().size(), 3u);
    EXPECT_TRUE(again.Load("d.obj"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(again.HasColours());
    EXPECT_TRUE(again.GetColours().empty());
    EXPECT_EQ(again.GetIndexCount(), 3u);

    Mesh missing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(missing.Load("nothing.obj"));
    EXPECT_FALSE(missing.Load("nothing.vxs"));
    testing::internal::GetCapturedStdout();
}
