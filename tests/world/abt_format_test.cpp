#include "ABTTestSupport.h"

#include "core/CfoDocument.h"
#include "world/ABTFormat.h"
#include "world/ABTTreeBuilder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Printf(const char* format, double value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Fixed(float value)
{
    std::string text;
    ABTFormat::AppendFixed(text, value);
    return text;
}

ABTFileData ReadText(const std::string& text)
{
    CfoDocument document;
    EXPECT_TRUE(document.Parse(text));
    ABTFileData data;
    ABTFormat::Read(document, data);
    return data;
}

} // namespace

// A builder with nothing in it writes the two header lines, the blank line and
// four empty sections; the date has no leading zeros.
TEST(ABTFormat, AnEmptyExportIsTheHeaderAndFourEmptySections)
{
    ABTTreeBuilder builder;
    builder.SetClock(&abttest::FixedClock);
    builder.Build(100, 4);
    EXPECT_EQ(builder.ExportText(), "// Velmiran Adaptive Binary Tree\n"
                                    "// 2026-3-7 9:5:2\n"
                                    "\n"
                                    "verts={\n}\nmat={\n}\nnodes={\n}\nchunks={\n}\n");
    const ABTFileData data = ReadText(builder.ExportText());
    EXPECT_TRUE(data.vertices.empty());
    EXPECT_TRUE(data.nodes.empty());
    EXPECT_TRUE(data.chunks.empty());
}

// The fixed-point writer gives what printf's "%f" gives, digit for digit.
TEST(ABTFormat, NumbersAreWrittenAsPrintfWritesThem)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {-0.5f, "-0.500000"},
        {0.0f, "0.000000"},
        {4e-7f, "0.000000"},
        {-4e-7f, "-0.000000"},
        {0.0078125f, "0.007812"}, // an exact tie rounds to even
        {0.0234375f, "0.023438"},
        {1e10f, "10000000000.000000"},
        {123456.789f, "123456.789062"},
        {3e20f, "300000006012263202816.000000"}, // the float nearest 3e20
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fixed(c.value), c.text) << c.value;
        EXPECT_EQ(Fixed(c.value), Printf("%f", c.value)) << c.value;
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        std::uint32_t b = bits(random);
        float value;
        std::memcpy(&value, &b, sizeof value);
        // Keep to magnitudes a level uses; huge ones go through printf itself.
        if (!(std::fabs(value) < 1e14f))
            continue;
        ASSERT_EQ(Fixed(value), Printf("%f", value)) << value;
    }
}

// The reader gives what strtof gives, bit for bit: on the writer's plain
// decimals (read without the C library) and on every other spelling.
TEST(ABTFormat, NumbersAreReadAsStrtofReadsThem)
{
    const auto strtofBits = [](const std::string& text, std::uint32_t& bits) {
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        std::memcpy(&bits, &value, sizeof bits);
        return end != text.c_str();
    };
    const auto check = [&](const std::string& text) {
        std::uint32_t expected = 0;
        const bool read = strtofBits(text, expected);
        float value = 0.0f;
        ASSERT_EQ(ABTFormat::ScanFloats(text, &value, 1), read ? 1 : 0) << text;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (read) {
            ASSERT_EQ(bits, expected) << text;
        }
    };
    const char* texts[] = {
        "0.000000",
        "-0.000000",
        "1.000000",
        "-12.500000",
        "123456.789062",
        "0.1",
        "5.",
        "16777217.000000", // halfway between two floats: the tie goes to even
        "16777219",        // the other way
        "1.00000005960464",
        "1.000000059604645", // near the halfway point above 1
        // Not halfway between two floats, but their nearest doubles are.
        "9.71004343032837",
        "93.5509147644043",
        "0.237924225628376",
        "999999999999999",
        "9999999999999999",
        "1234567890123456789.5",
        "0.00000000000000000001",
        "1e3",
        "-1.5E-2",
        "0x1p4",
        ".5",
        "-.5",
        "+2.5",
        " 7.25",
        "inf",
        "-",
        "",
        "x",
        "1.5x",
        "--1",
        "1e39",
        "340282356779733661637539395458142568448",
        // Six decimals with more text after them, as in a record.
        "12.345678,9",
        "-0.000001,5",
        "12.3456789,9",
        "12.34567,99",
        "1.12345:,0",
        "1.1234/6,0",
        "1.123456e1,0",
        "99999999.999999,0",
    };
    for (const char* text : texts)
        check(text);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 17), coin(0, 1);
    for (int i = 0; i < 200000; ++i) {
        std::string text = coin(random) ? "-" : "";
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (coin(random))
            text += ",1.5";
        check(text);
    }
    // The writer's own shape with a record's text after it, around the six
    // decimals read eight bytes at a time.
    std::uniform_int_distribution<int> wholeLength(1, 9), decimalLength(5, 7);
    for (int i = 0; i < 100000; ++i) {
        std::string text = coin(random) ? "-" : "";
        for (int k = wholeLength(random); k > 0; --k)
            text += static_cast<char>('0' + digit(random));
        text += '.';
        for (int k = decimalLength(random); k > 0; --k)
            text += static_cast<char>('0' + digit(random));
        check(text + ",2.500000, 3.250000");
    }
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 100000; ++i) {
        std::uint32_t b = bits(random);
        float value;
        std::memcpy(&value, &b, sizeof value);
        if (std::fabs(value) < 1e9f)
            check(Printf("%f", value));
    }
    // Several numbers, through both readers.
    float f[3] = {};
    EXPECT_EQ(ABTFormat::ScanFloats("1e1,2.500000,-0.25", f, 3), 3);
    EXPECT_EQ(f[0], 10.0f);
    EXPECT_EQ(f[1], 2.5f);
    EXPECT_EQ(f[2], -0.25f);
    EXPECT_EQ(ABTFormat::ScanFloats("1.5,,2", f, 3), 1);
    EXPECT_EQ(ABTFormat::ScanFloats(std::string("1.5\0,2", 6), f, 2), 1);
}

// Each record line is the format string's output, blanks and all.
TEST(ABTFormat, RecordLinesFollowTheirFormats)
{
    ABTWriter writer(nullptr);
    ABTVertex v;
    v.position = KVector3(1.5f, -2.0f, 3.25f);
    v.normal = KVector3(0.0f, 0.6f, 0.8f);
    v.texCoord = KVector2(0.125f, -7.0f);
    v.colour = KVector3(1.0f, 0.5f, 0.0f);
    writer.Vertex(v);
    writer.Material("textures/floor one.dds");
    writer.Node(-1, KVector3(10, 4, 8), KVector3(0, 2, 0));
    writer.Chunk(3, 1, 300, 96);
    char expected[512];
    std::snprintf(expected, sizeof expected, ABTFormat::VertexRecord, 1.5, -2.0, 3.25, 0.0,
                  double(0.6f), double(0.8f), 0.125, -7.0, 1.0, 0.5, 0.0);
    std::string lines = expected;
    std::snprintf(expected, sizeof expected, ABTFormat::MaterialRecord, "textures/floor one.dds");
    lines += expected;
    lines += "\t{-1,10.000000,4.000000,8.000000,0.000000,2.000000,0.000000}\n";
    std::snprintf(expected, sizeof expected, ABTFormat::ChunkRecord, 3, 1, 300, 96);
    lines += expected;
    EXPECT_EQ(writer.GetText(), lines);
    EXPECT_EQ(writer.GetText().substr(0, 52),
              "\t{1.500000,-2.000000,3.250000, 0.000000,0.600000,0.8");
}

// Makes a comma-decimal locale (de_DE.UTF-8) in a folder of this process's
// own and points LOCPATH at it, so nothing system-wide changes; empty when
// localedef or the locale sources (Debian's "locales") are missing.
std::string MakeCommaLocale()
{
    const std::string folder =
        std::string(TARNHAL_TEST_TMP) + "/locale-" + std::to_string(static_cast<long>(getpid()));
    const std::string made = folder + "/de_DE.UTF-8";
    const std::string command =
        "mkdir -p '" + folder + "' && localedef -c -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    // localedef exits non-zero on mere warnings: the folder it writes is the judge.
    (void)std::system(command.c_str());
    struct stat info;
    if (stat((made + "/LC_NUMERIC").c_str(), &info) != 0)
        return std::string();
    setenv("LOCPATH", folder.c_str(), 1);
    return "de_DE.UTF-8";
}

// Whatever the process's numeric locale, numbers are written with "." and read
// back the same.
TEST(ABTFormat, TheProcessLocaleChangesNothing)
{
    const std::string name = MakeCommaLocale();
    ASSERT_FALSE(name.empty()) << "could not make de_DE.UTF-8 with localedef (tools/install-deps installs it)";
    ASSERT_NE(std::setlocale(LC_NUMERIC, name.c_str()), nullptr);
    // The locale really reads and writes a comma, or this test proves nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(Printf("%.1f", 2.5), "2,5");
    EXPECT_EQ(Fixed(3e20f), "300000006012263202816.000000");
    EXPECT_EQ(Fixed(-0.75f), "-0.750000");
    EXPECT_EQ(Vector3ToString(KVector3(-0.5f, 1.25f, 2)), "-0.500000,1.250000,2.000000");
    float f[3] = {};
    EXPECT_EQ(ABTFormat::ScanFloats("1.5,2.25,-1e3", f, 3), 3);
    EXPECT_EQ(f[0], 1.5f);
    EXPECT_EQ(f[1], 2.25f);
    EXPECT_EQ(f[2], -1000.0f);
    // A whole vertex record, written and read back.
    ABTWriter writer(nullptr);
    writer.OpenSection("verts");
    ABTVertex v;
    v.position = KVector3(1.5f, -2.25f, 3.0f);
    v.normal = KVector3(0.0f, 0.5f, 1.0f);
    v.texCoord = KVector2(0.125f, 4.0f);
    v.colour = KVector3(1.0f, 0.75f, 0.0f);
    writer.Vertex(v);
    writer.CloseSection();
    ASSERT_TRUE(writer.Finish());
    EXPECT_NE(writer.GetText().find("{1.500000,-2.250000,3.000000, 0.000000,0.500000,1.000000, "
                                    "0.125000,4.000000, 1.000000,0.750000,0.000000}"),
              std::string::npos)
        << writer.GetText();
    const ABTFileData data = ReadText(writer.GetText());
    ASSERT_EQ(data.vertices.size(), 1u);
    EXPECT_EQ(data.vertices[0].position.y, -2.25f);
    EXPECT_EQ(data.vertices[0].texCoord.x, 0.125f);
    EXPECT_EQ(data.vertices[0].colour.y, 0.75f);
    std::setlocale(LC_NUMERIC, "C");
}

// Written records read back to the same numbers, names and indices.
TEST(ABTFormat, WrittenRecordsReadBack)
{
    ABTWriter writer(nullptr);
    writer.Header(abttest::FixedClock());
    std::mt19937 random(5);
    std::uniform_int_distribution<int> n(-4000, 4000);
    std::vector<ABTVertex> vertices;
    writer.OpenSection("verts");
    for (int i = 0; i < 300; ++i) {
        ABTVertex v;
        // Multiples of 1/64 are exact in six decimals.
        v.position = KVector3(n(random) / 64.0f, n(random) / 64.0f, n(random) / 64.0f);
        v.normal = KVector3(n(random) / 64.0f, 0, 1);
        v.texCoord = KVector2(n(random) / 64.0f, 0.5f);
        v.colour = KVector3(1, 0.25f, 0);
        vertices.push_back(v);
        writer.Vertex(v);
    }
    writer.CloseSection();
    writer.OpenSection("mat");
    writer.Material("a b\\c.dds");
    writer.Material("plain.dds");
    writer.CloseSection();
    writer.OpenSection("nodes");
    writer.Node(-1, KVector3(10, 4, 8), KVector3(0, 2, 0));
    writer.Node(0, KVector3(1, 1, 1), KVector3(-0.5f, 0, 0));
    writer.CloseSection();
    writer.OpenSection("chunks");
    writer.Chunk(1, 1, 0, 300);
    writer.CloseSection();
    ASSERT_TRUE(writer.Finish());

    const ABTFileData data = ReadText(writer.GetText());
    ASSERT_EQ(data.vertices.size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(data.vertices[i].position.x, vertices[i].position.x);
        EXPECT_EQ(data.vertices[i].position.z, vertices[i].position.z);
        EXPECT_EQ(data.vertices[i].normal.x, vertices[i].normal.x);
        EXPECT_EQ(data.vertices[i].texCoord.x, vertices[i].texCoord.x);
        EXPECT_EQ(data.vertices[i].colour.y, 0.25f);
    }
    ASSERT_EQ(data.materials.size(), 2u);
    EXPECT_EQ(data.materials[0], "a b\\c.dds");
    ASSERT_EQ(data.nodes.size(), 2u);
    EXPECT_EQ(data.nodes[0].parent, -1);
    EXPECT_EQ(data.nodes[0].size.y, 4.0f);
    EXPECT_EQ(data.nodes[1].centre.x, -0.5f);
    ASSERT_EQ(data.chunks.size(), 1u);
    EXPECT_EQ(data.chunks[0].material, 1);
    EXPECT_EQ(data.chunks[0].count, 300);
    EXPECT_EQ(data.shortRecords, 0u);
}

// CR LF line ends, sections in another order, and a second section of a name
// that is ignored.
TEST(ABTFormat, LineEndsAndSectionOrderDoNotMatter)
{
    const std::string text = "// Velmiran Adaptive Binary Tree\r\n// 2026-3-7 9:5:2\r\n\r\n"
                             "chunks={\r\n\t{0,0,0,3}\r\n}\r\n"
                             "nodes={\r\n\t{-1,1.000000,1.000000,1.000000,0.5,0.5,0.5}\r\n}\r\n"
                             "mat={\r\n\t{\"t.dds\"}\r\n}\r\n"
                             "verts={\r\n"
                             "\t{0,0,0, 0,0,1, 0,0, 1,1,1}\r\n"
                             "\t{1,0,0, 0,0,1, 1,0, 1,1,1}\r\n"
                             "\t{0,1,0, 0,0,1, 0,1, 1,1,1}\r\n}\r\n"
                             "verts={\r\n\t{9,9,9, 0,0,1, 0,0, 1,1,1}\r\n}\r\n";
    const ABTFileData data = ReadText(text);
    ASSERT_EQ(data.vertices.size(), 3u);
    EXPECT_EQ(data.vertices[1].position.x, 1.0f);
    EXPECT_EQ(data.vertices[2].texCoord.y, 1.0f);
    ASSERT_EQ(data.materials.size(), 1u);
    EXPECT_EQ(data.materials[0], "t.dds");
    EXPECT_EQ(data.nodes.size(), 1u);
    EXPECT_EQ(data.chunks.size(), 1u);
}

// Short records are counted and left out; an empty material keeps its slot.
TEST(ABTFormat, ShortRecordsAreDroppedAndEmptyMaterialsKeepTheirSlot)
{
    const ABTFileData data = ReadText("verts={{1,2,3}{0,0,0,0,0,1,0,0,1,1,1}{}}"
                                      "mat={{}{b.dds}}"
                                      "nodes={{-1,1,1,1}{x,1,1,1,0,0,0}{-1,1,1,1,0,0,0}}"
                                      "chunks={{0,0,0}{0,1,0,3}{0x10,0,0,3}}");
    EXPECT_EQ(data.vertices.size(), 1u);
    ASSERT_EQ(data.materials.size(), 2u);
    EXPECT_EQ(data.materials[0], "");
    EXPECT_EQ(data.materials[1], "b.dds");
    EXPECT_EQ(data.nodes.size(), 1u);
    ASSERT_EQ(data.chunks.size(), 2u);
    EXPECT_EQ(data.chunks[1].node, 16); // "%i" reads hexadecimal
    EXPECT_EQ(data.shortRecords, 4u);
}

TEST(ABTFormat, NamesThatCannotBeWrittenAreRecognised)
{
    const struct
    {
        const char* name;
        bool writable;
    } cases[] = {
        {"textures/wall.dds", true},
        {"with blank.dds", true},
        {"back\\slash.dds", true},
        {"", true},
        {"a{b", false},
        {"a}b", false},
        {"a=b", false},
        {"a;b", false},
        {"a\"b", false},
        {"a//b", false},
        {"a/*b", false},
        {"a/b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ABTFormat::IsWritableName(c.name), c.writable) << c.name;
}

namespace {

// Everything the two readers fill, as text, so two results compare whole.
std::string Describe(const ABTFileData& data)
{
    std::string text;
    for (const ABTVertex& v : data.vertices)
        for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                        v.normal.z, v.texCoord.x, v.texCoord.y, v.colour.x, v.colour.y,
                        v.colour.z}) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            text += std::to_string(bits) + ",";
        }
    for (const std::string& m : data.materials)
        text += "m[" + m + "]";
    for (const ABTNodeRecord& n : data.nodes)
        text += "n" + std::to_string(n.parent) + Vector3ToString(n.size) +
                Vector3ToString(n.centre);
    for (const ABTChunkRecord& c : data.chunks)
        text += "c" + std::to_string(c.node) + "," + std::to_string(c.material) + "," +
                std::to_string(c.first) + "," + std::to_string(c.count);
    return text + "s" + std::to_string(data.shortRecords) + "i" +
           std::to_string(data.invalidRecords);
}

} // namespace

// The one-pass reader gets from a file laid out as the writer lays it exactly
// what the CFO document gives, and leaves any other text to the document.
TEST(ABTFormat, TheLaidOutReaderReadsWhatTheDocumentReads)
{
    ABTTreeBuilder builder;
    builder.SetClock(&abttest::FixedClock);
    builder.InsertMesh(abttest::RandomTriangles(3, 40, 50.0f), "textures/a b\\c.dds");
    builder.InsertMesh(abttest::RandomTriangles(4, 20, 50.0f), "");
    builder.Build(8, 4);
    std::string crlf;
    for (char c : builder.ExportText())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Long lines first, then short ones: more vertices than the list's
    // room guessed from the first few thousand.
    std::string many = "verts={\n";
    for (int i = 0; i < 9000; ++i)
        many += i < 5000 ? "\t{-1234.500000,2.250000,3.000000, 0.000000,0.000000,1.000000, "
                           "0.500000,0.250000, 1.000000,1.000000," + std::to_string(i) + ".5}\n"
                         : "{0,0,0,0,0,0,0,0,0,0," + std::to_string(i) + "}";
    many += "}";
    const struct
    {
        std::string text;
        bool laidOut;
    } cases[] = {
        {builder.ExportText(), true},
        {crlf, true},
        {"chunks={{1,0,0,3}}// end\nmat = {\n{\"a.dds\"}{}{\"\"}{b.dds}}\nnodes={{-1,2,2,2,1,1,1}"
         "\n{0, 1,1,1, 0,0,0}}verts={{1,2,3,4,5,6,7,8,9,10,11}{}{1,2}{0x1p3,1e2,-0,nan,inf,5,"
         "6,7,8,9,10}}",
         true},
        {"verts={\t{1,2,3,\n4,5,6,7,8,9,10,11}\n}\n", true},
        // Blanks inside a number join its pieces; halfway values, long
        // digit runs and extra numbers take the general reading.
        {"verts={{1 .5,1. 5,1 2,- 4,5,6,7,8,9,10,11}{ 1 , 2 ,3,4,5,6,7,8,9,10,11 }}", true},
        {"verts={{16777217,0.1234567890123456,3,4,5,6,7,8,9,10,11,12}{1,2,3,4,5,6,7,8,9,10}}",
         true},
        {"verts={{1,2,3,4,5,6,7,8,9,10,11\"\"}{1,2,3,4,5,6,7,8,9,10,\"11\"}}", true},
        {many, true},
        {"", true},
        {"// only a comment", true},
        {"mat={{a.dds}}mat={{b.dds}}", false},
        {"other={{1}}mat={{b.dds}}", false},
        {"mat={{a.dds}}/* note */", false},
        {"// a /* b\nmat={{a.dds}}*/mat={{b.dds}}", false},
        {"mat={{\"a\\\"b\"}}", false},
        {"mat={{\"a\\b\"}}", true},
        {"mat={{\"a=b\"}}", false},
        {"mat={{a\\b.dds}}", false},
        {"verts={{1,2,3}", false},
        {"verts={{1,{2},3}}", false},
        {"nodes={{-1,1,1,1,0,0,0};}", false},
        {"verts={1,2,3}", false},
        {std::string("mat={{a\0b}}", 11), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        ABTFileData fast;
        EXPECT_EQ(ABTFormat::ReadLaidOut(c.text, fast, nullptr), c.laidOut);
        if (!c.laidOut) {
            EXPECT_EQ(Describe(fast), Describe(ABTFileData()));
            continue;
        }
        CfoDocument document;
        testing::internal::CaptureStdout();
        const bool parsed = document.Parse(c.text);
        testing::internal::GetCapturedStdout();
        ABTFileData full;
        if (parsed)
            ABTFormat::Read(document, full);
        EXPECT_EQ(Describe(fast), Describe(full));
    }
}

// A vertex or node record with a number that is not finite, or a node whose
// box is not, is counted and left out by both readers; the plain numbers of
// the writer's layout stay.
TEST(ABTFormat, RecordsWithNumbersThatAreNotFiniteAreDropped)
{
    const struct
    {
        const char* record;
        bool kept;
    } verts[] = {
        {"1.000000,2.000000,3.000000, 0.000000,0.000000,1.000000, 0.5,0.5, 1,1,1", true},
        {"999999999999999,2,3,4,5,6,7,8,9,10,11", true},
        {"nan,2,3,4,5,6,7,8,9,10,11", false},
        {"1,2,3,4,5,6,7,8,9,10,-nan", false},
        {"1,inf,3,4,5,6,7,8,9,10,11", false},
        {"1,2,3,-infinity,5,6,7,8,9,10,11", false},
        {"1,2,3,4,5,6,1e39,8,9,10,11", false},
        {"1,2,3,4,5,6,7,8,9,10,340282356779733661637539395458142568448", false},
        {"1,2,3,4,5,6,7,8,9,10,0x1p200", false},
        {"1,2,3,4,5,6,7,8,9,10,3.4e38", true},
    };
    const struct
    {
        const char* record;
        bool kept;
    } nodes[] = {
        {"-1,10.000000,4.000000,8.000000,0.000000,2.000000,0.000000", true},
        {"-1,nan,4,8,0,2,0", false},
        {"-1,10,4,8,0,2,inf", false},
        {"0,10,4,8,0,1e39,0", false},
        {"0,3e38,4,8,3e38,2,0", false}, // the box's maximum overflows
        {"0,4e38,4,8,0,2,0", false},
        {"0,3e38,4,8,0,2,0", true},
    };
    for (const auto& v : verts)
        for (const auto& n : nodes) {
            const std::string text =
                std::string("verts={\n\t{") + v.record + "}\n}\nnodes={\n\t{" + n.record + "}\n}\n";
            SCOPED_TRACE(text);
            ABTFileData fast;
            ASSERT_TRUE(ABTFormat::ReadLaidOut(text, fast, nullptr));
            const ABTFileData full = ReadText(text);
            EXPECT_EQ(Describe(fast), Describe(full));
            EXPECT_EQ(full.vertices.size(), v.kept ? 1u : 0u);
            EXPECT_EQ(full.nodes.size(), n.kept ? 1u : 0u);
            EXPECT_EQ(full.invalidRecords, (v.kept ? 0u : 1u) + (n.kept ? 0u : 1u));
            EXPECT_EQ(full.shortRecords, 0u);
        }
}
