/*
 * Tests ResourceManager and ResourceHandle with resources that log what happens to them: one
 * shared object per exact name, counted references, deletion at the last release, constructor
 * lookup by lower-cased extension, and refusal of objects whose kind does not fit the handle. Note
 * records loads, unloads and deletions in Log, so tests compare the exact order. OtherNote derives
 * from Note while Unrelated stands apart, which gives a small kind hierarchy. EngineResources
 * repeats the kind checks with the texture and font classes, and GetExtension is tested on its
 * own.
 */
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the test resources did, in order.
std::vector<std::string> Log;

// Loads any name except those containing "missing"; logs loads, unloads and
// deletions.
class Note : public ResourceKindOf<Note, Resource>
{
public:
    // Logs GetName, so an object deleted before it gets a name logs "delete " with nothing after
    // it.
    ~Note() override { Log.push_back("delete " + GetName()); }
    bool Load(std::string fileName) override
    {
        Log.push_back("load " + fileName);
        // Fails only for names containing "missing", which lets tests force a failed load.
        return fileName.find("missing") == std::string::npos;
    }
    void Unload() override { Log.push_back("unload " + GetName()); }
    int value = 0;
};

// Its kind derives from Note's, so an OtherNote can serve a Note handle but a Note cannot serve an
// OtherNote handle.
class OtherNote : public ResourceKindOf<OtherNote, Note>
{};

class Unrelated : public ResourceKindOf<Unrelated, Resource>
{
public:
    bool Load(std::string) override { return true; }
};

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.RegisterConstructor<Note>("note");
        manager.RegisterConstructor<OtherNote>("other");
        manager.RegisterConstructor<Unrelated>("unrelated");
        // The prototypes' deletions are no part of what the tests watch.
        Log.clear();
    }

    ResourceManager manager;
};

TEST_F(ResourceManagerTest, SharesOneObjectPerNameAndDeletesItAtTheLastRelease)
{
    ResourceHandle<Note> a;
    ResourceHandle<Note> b;
    ASSERT_TRUE(manager.Get(a, "x/one.note"));
    ASSERT_TRUE(manager.Get(b, "x/one.note"));
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a.Get()->GetReferenceCount(), 2);
    // Two Gets load the file only once.
    EXPECT_EQ(Log, (std::vector<std::string>{"load x/one.note"}));
    a.Release();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(b.Get()->GetReferenceCount(), 1);
    EXPECT_EQ(manager.GetLoaded().size(), 1u);
    // The last release unloads and then deletes, and the name leaves the loaded list.
    b.Release();
    EXPECT_TRUE(manager.GetLoaded().empty());
    EXPECT_EQ(Log, (std::vector<std::string>{"load x/one.note", "unload x/one.note",
                                             "delete x/one.note"}));
}

TEST_F(ResourceManagerTest, NamesAreCachedExactlyAndExtensionsMatchInLowerCase)
{
    ResourceHandle<Note> a;
    ResourceHandle<Note> b;
    ResourceHandle<Note> c;
    // Cache keys are names exactly as given, case included, so these three names make three
    // objects. Only the extension is lowered, so NOTE still finds the note constructor.
    ASSERT_TRUE(manager.Get(a, "Dir/one.note"));
    ASSERT_TRUE(manager.Get(b, "dir/one.note"));
    ASSERT_TRUE(manager.Get(c, "dir/one.NOTE"));
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_NE(b.Get(), c.Get());
    EXPECT_EQ(c.Get()->GetName(), "dir/one.NOTE");
    EXPECT_EQ(manager.GetLoaded().size(), 3u);
}

TEST_F(ResourceManagerTest, UnknownExtensionsNameTheLowerCasedExtension)
{
    ResourceHandle<Note> h;
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"folder.x/README",
         "Could not find resource constructor associated with 'folder.x/readme'\n"},
        {"file.", "Could not find resource constructor associated with ''\n"},
        {"pic.\xC9XT", "Could not find resource constructor associated with '\xC9xt'\n"},
    };
    // With no dot in the last component the whole name is the extension, so "folder.x/README"
    // looks up 'folder.x/readme'. A trailing dot gives an empty extension, and the byte \xC9
    // passes through the lowering unchanged.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(manager.Get(h, c.name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_FALSE(h.IsValid());
    }
}

TEST_F(ResourceManagerTest, FailedLoadDeletesWithoutUnloadAndEmptiesTheHandle)
{
    ResourceHandle<Note> h;
    ASSERT_TRUE(manager.Get(h, "first.note"));
    Log.clear();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.Get(h, "missing.note"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load resource 'missing.note'\n");
    EXPECT_FALSE(h.IsValid());
    // A Get on a handle that holds an object first releases it (unload, delete). The failed object
    // is then deleted without Unload, and the handle is left empty.
    EXPECT_EQ(Log, (std::vector<std::string>{"unload first.note", "delete first.note",
                                             "load missing.note", "delete "}));
    EXPECT_TRUE(manager.GetLoaded().empty());
}

TEST_F(ResourceManagerTest, GetAgainOnTheOnlyHandleLoadsTheFileAgain)
{
    ResourceHandle<Note> h;
    ASSERT_TRUE(manager.Get(h, "a.note"));
    ASSERT_TRUE(manager.Get(h, "a.note"));
    // The handle held the only share and releases it first, so the same name is unloaded, deleted
    // and loaded again rather than reused.
    EXPECT_EQ(Log, (std::vector<std::string>{"load a.note", "unload a.note", "delete a.note",
                                             "load a.note"}));
    EXPECT_EQ(h.Get()->GetReferenceCount(), 1);
}

TEST_F(ResourceManagerTest, EmptyHandleYieldsTheDefaultObject)
{
    ResourceHandle<Note> h;
    // An empty handle returns the class's static DefaultResource instead of null. Releasing it
    // again changes nothing and never counts a reference on the default.
    EXPECT_EQ(h.Get(), &ResourceHandle<Note>::DefaultResource);
    h.Release();
    EXPECT_EQ(h.Get(), &ResourceHandle<Note>::DefaultResource);
    EXPECT_EQ(ResourceHandle<Note>::DefaultResource.GetReferenceCount(), 0);
    EXPECT_TRUE(Log.empty());
}

TEST_F(ResourceManagerTest, CachedObjectGoesOnlyToHandlesOfACompatibleClass)
{
    ResourceHandle<OtherNote> other;
    ASSERT_TRUE(manager.Get(other, "a.other"));
    // A derived object serves a handle of its base class...
    ResourceHandle<Note> note;
    EXPECT_TRUE(manager.Get(note, "a.other"));
    EXPECT_EQ(other.Get()->GetReferenceCount(), 2);
    // ...but a base object does not serve a handle of the derived class.
    ResourceHandle<Note> plain;
    ASSERT_TRUE(manager.Get(plain, "b.note"));
    ResourceHandle<OtherNote> wrong;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.Get(wrong, "b.note"));
    // The message is checked only for the file's name.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("'b.note'"), std::string::npos);
    EXPECT_FALSE(wrong.IsValid());
    // The refused Get takes no share of the cached object.
    EXPECT_EQ(plain.Get()->GetReferenceCount(), 1);
}

TEST_F(ResourceManagerTest, ObjectOfTheWrongClassForTheExtensionIsNotLoaded)
{
    ResourceHandle<Note> h;
    testing::internal::CaptureStdout();
    // The .unrelated constructor makes an object whose kind does not fit a Note handle, so it is
    // refused and never kept.
    EXPECT_FALSE(manager.Get(h, "x.unrelated"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load resource 'x.unrelated': not of the kind this handle holds\n");
    EXPECT_TRUE(manager.GetLoaded().empty());
}

TEST_F(ResourceManagerTest, FirstRegistrationOfAnExtensionWins)
{
    // For an extension already taken, AddConstructor keeps the first class. Create matches the
    // extension exactly, so "DUP" finds nothing, and a manager with no registrations creates
    // nothing.
    manager.AddConstructor<Unrelated>("dup");
    manager.AddConstructor<Note>("dup");
    Resource* made = manager.Create("dup");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKind(Unrelated::Kind()));
    // Create hands ownership of the new object to the caller.
    delete made;
    EXPECT_EQ(manager.Create("DUP"), nullptr);
    ResourceManager empty;
    EXPECT_EQ(empty.Create("note"), nullptr);
}

TEST_F(ResourceManagerTest, CopiedHandlesCountAndReleaseOnce)
{
    {
        ResourceHandle<Note> a;
        ASSERT_TRUE(manager.Get(a, "c.note"));
        ResourceHandle<Note> b(a);
        ResourceHandle<Note> c;
        c = b;
        // Self-assignment must leave the count at 3.
        c = c;
        EXPECT_EQ(a.Get()->GetReferenceCount(), 3);
        a.Release();
        b.Release();
        EXPECT_EQ(c.Get()->GetReferenceCount(), 1);
        // Assigning an empty handle releases the last share.
        c = ResourceHandle<Note>();
        EXPECT_TRUE(manager.GetLoaded().empty());
    }
    EXPECT_EQ(Log, (std::vector<std::string>{"load c.note", "unload c.note", "delete c.note"}));
    // Empty handles copy as empty handles.
    ResourceHandle<Note> empty;
    ResourceHandle<Note> copy(empty);
    EXPECT_FALSE(copy.IsValid());
}

TEST_F(ResourceManagerTest, DumpListsNamesWithCounts)
{
    ResourceHandle<Note> a;
    ResourceHandle<Note> b;
    ASSERT_TRUE(manager.Get(a, "d.note"));
    ASSERT_TRUE(manager.Get(b, "d.note"));
    testing::internal::CaptureStdout();
    manager.Dump();
    // A line of 35 dashes, then one line for each loaded name with its count.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(35, '-') + "\nd.note ref:2\n");
}

TEST(ResourceManager, DestructorDeletesWhatIsLeftWithoutUnloading)
{
    {
        ResourceManager manager;
        manager.RegisterConstructor<Note>("note");
        Log.clear();
        ResourceHandle<Note> h;
        ASSERT_TRUE(manager.Get(h, "left.note"));
        // The handle outlives nothing: it is let go as the scene would, by
        // forgetting it without a release.
        h.Set(nullptr, nullptr);
    }
    // The manager's destructor deletes the object that is left without calling Unload.
    EXPECT_EQ(Log, (std::vector<std::string>{"load left.note", "delete left.note"}));
}

TEST(GetExtension, TakesThePartAfterTheLastDotOfTheLastComponent)
{
    const struct
    {
        const char* name;
        const char* extension;
    } cases[] = {
        {"", ""},
        {"noext", "noext"},
        {"ends.", ""},
        {"a.tar.gz", "gz"},
        {"Textures/Wall.DDS", "DDS"},
        {"v1.2/readme", "v1.2/readme"},
        {"dir.d\\file", "dir.d\\file"},
        {"fonts/arial", "fonts/arial"},
        {".hidden", "hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetExtension(c.name), c.extension) << c.name;
}

class EngineResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application's order for the classes that exist.
        manager.RegisterConstructor<TextureDDS>("dds");
        manager.RegisterConstructor<TextureTGA>("tga");
        manager.RegisterConstructor<FontResource>("glf");
    }
    ResourceManager manager;
};

TEST_F(EngineResources, ExtensionsMakeTheirClasses)
{
    const struct
    {
        const char* extension;
        ResourceKind kind;
    } cases[] = {
        {"dds", TextureDDS::Kind()}, {"tga", TextureTGA::Kind()}, {"glf", FontResource::Kind()}};
    for (const auto& c : cases) {
        Resource* made = manager.Create(c.extension);
        ASSERT_NE(made, nullptr) << c.extension;
        EXPECT_TRUE(made->IsKind(c.kind)) << c.extension;
        delete made;
    }
    // vxs has no constructor in this manager.
    EXPECT_EQ(manager.Create("vxs"), nullptr);
}

TEST_F(EngineResources, BothTextureClassesAreTextures)
{
    TextureDDS dds;
    TextureTGA tga;
    FontResource font;
    EXPECT_TRUE(dds.IsKind(Texture::Kind()));
    EXPECT_TRUE(tga.IsKind(Texture::Kind()));
    EXPECT_FALSE(dds.IsKind(TextureTGA::Kind()));
    EXPECT_FALSE(font.IsKind(Texture::Kind()));
    // Texture handles hand out the shared base, so either format fits.
    ResourceHandle<TextureDDS> handle;
    Texture* texture = handle.Get();
    // The default object behind an empty handle holds texture id 0.
    EXPECT_EQ(texture->GetTexture(), 0u);
}

// Stands for a mesh: a resource class of its own beside the textures.
class Shape : public ResourceKindOf<Shape, Resource>
{
public:
    bool Load(std::string) override { return true; }
};

TEST_F(EngineResources, FileOfAnotherClassIsRefusedBeforeLoading)
{
    manager.RegisterConstructor<Shape>("vxs");
    const std::string refused = "': not of the kind this handle holds\n";
    ResourceHandle<TextureDDS> texture;
    ResourceHandle<Shape> shape;
    ResourceHandle<FontResource> font;
    const struct
    {
        std::function<bool()> get;
        std::string name;
    } cases[] = {
        {[&] { return manager.Get(texture, "resources/fonts/arial.glf"); },
         "resources/fonts/arial.glf"},
        {[&] { return manager.Get(shape, "textures/wall.dds"); }, "textures/wall.dds"},
        {[&] { return manager.Get(shape, "textures/wall.TGA"); }, "textures/wall.TGA"},
        {[&] { return manager.Get(font, "meshes/crate.vxs"); }, "meshes/crate.vxs"},
    };
    // Each extension maps to a class that does not fit the handle, so each Get is refused before
    // loading, nothing is kept, and the handles stay on their defaults.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.get()) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Could not load resource '" + c.name + refused);
    }
    EXPECT_EQ(texture.Get(), &ResourceHandle<TextureDDS>::DefaultResource);
    EXPECT_EQ(shape.Get(), &ResourceHandle<Shape>::DefaultResource);
    EXPECT_TRUE(manager.GetLoaded().empty());
}

TEST_F(EngineResources, MissingTextureLeavesTheHandleEmpty)
{
    ResourceHandle<TextureDDS> handle;
    testing::internal::CaptureStdout();
    // A .tga name passes the kind check of a TextureDDS handle, since texture handles take either
    // format. The failure is the missing file, so the message has no reason.
    EXPECT_FALSE(manager.Get(handle, "no/such/file.tga"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load resource 'no/such/file.tga'\n");
    EXPECT_FALSE(handle.IsValid());
}

} // namespace
