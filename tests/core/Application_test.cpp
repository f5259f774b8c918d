/*
 * Exercises the application's start-up helpers with no GL context: Cg set-up and its error
 * callback, the console colour manipulators, stream redirection into a file, the default GL
 * limits, and registration of entity types and resource extensions in a SceneManager. Globals set
 * by a test, such as CgContext, are torn down by that test.
 */
#include "core/Application.h"
#include "render/CgRuntime.h"

#include <gtest/gtest.h>

#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "platform/ShaderContext.h"
#include "render/CgProgram.h"
#include "render/FontResource.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/Sound.h"

#include <fstream>
#include <sstream>
#include <string>

TEST(Application, InitCgWithoutGLFallsBackAndSaysSo)
{
    testing::internal::CaptureStdout();
    // InitCg still returns true. Each refused profile gives a runtime error line and a "not
    // supported" line, and the summary line ends right after its first quote.
    EXPECT_TRUE(InitCg("arbvp1", "arbfp1"));
    std::string out = testing::internal::GetCapturedStdout();
    // No GL context: neither profile is supported, no stage has a profile, and
    // preparing the missing profile is reported through the callback.
    EXPECT_EQ(out, "Cg error: Invalid profile.\narbvp1 not supported\n"
                   "Cg error: Invalid profile.\narbfp1 not supported\nUsing '\n");
    EXPECT_TRUE(ShaderRuntime::IsContext(CgContext));
    EXPECT_EQ(VertexProfile, SHADER_PROFILE_UNKNOWN);

    // The installed callback prints the runtime's error text.
    testing::internal::CaptureStdout();
    ShaderRuntime::ReportError(SHADER_INVALID_PROGRAM, "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cg error: Invalid program handle.\n");
    // CgContext is a global left by InitCg; deleting and nulling it keeps this context out of
    // later tests.
    delete CgContext;
    CgContext = nullptr;
}

TEST(Application, ColourManipulatorsLeaveOtherStreamsPlain)
{
    std::ostringstream out;
    // The target is a string stream, not the console, so the manipulators write nothing and only
    // the text remains.
    out << ConsoleRed << "Tarnhal" << ConsoleGreen << "==" << ConsoleNormal;
    EXPECT_EQ(out.str(), "Tarnhal==");
}

TEST(Application, RedirectStreamWritesTheFileAndRestoresTheStream)
{
    std::string path = std::string(TARNHAL_TEST_TMP) + "/redirect.txt";
    std::ostringstream stream;
    // The file ends up holding two lines of RedirectStream's own text, while "after" lands in the
    // stream's own buffer, not in the file.
    RedirectStream(stream, path);
    stream << "after";
    EXPECT_EQ(stream.str(), "after");
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "Tarnhal\nline is directly written to the file\n");
}

TEST(Application, LimitsStartAtTheirDefaults)
{
    EXPECT_EQ(MaxAnisotropy, 1.0f);
    EXPECT_EQ(MaxTextureUnits, 1);
    EXPECT_EQ(MaxElementsVertices, 0);
    EXPECT_EQ(MaxElementsIndices, 0);
}

TEST(Application, RegistersTheEngineTypesAndResourceExtensions)
{
    SceneManager manager;
    RegisterTypes(&manager);
    // The entity factory is keyed by type name, and SceneManager is itself one of the registered
    // types.
    Entity* made = manager.GetEntityFactory()->Create("SceneManager");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeName(), "SceneManager");
    delete made;
    struct Case
    {
        const char* extension;
        ResourceKind kind;
    } cases[] = {
        {"dds", TextureDDS::Kind()}, {"tga", TextureTGA::Kind()}, {"glf", FontResource::Kind()},
        {"wav", Sound::Kind()},      {"ogg", Sound::Kind()},      {"cg", CgProgram::Kind()},
        {"vxs", Mesh::Kind()},
    };
    for (const Case& c : cases) {
        Resource* resource = manager.GetResourceManager()->Create(c.extension);
        ASSERT_NE(resource, nullptr) << c.extension;
        EXPECT_TRUE(resource->IsKind(c.kind)) << c.extension;
        delete resource;
    }
    // An extension with no registration yields null rather than some default resource.
    EXPECT_EQ(manager.GetResourceManager()->Create("obj"), nullptr);
}
