/*
 * Checks the file dialog against a real folder tree mounted into the virtual file system. Before
 * the suite runs, the fixture creates the tree. Each test then builds a scene holding the dialog,
 * an optional list, the open and cancel buttons, and a probe that records what the dialog posts.
 * Choose and Click stand in for the list and the buttons: they post an event and deliver it at
 * once, so the dialog's reaction can be checked on the next line. ParentFolder and TitleLine are
 * static and are tested with no scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GuiTestSupport.h"
#include "core/VirtualFileSystem.h"
#include "gui/GUIFileWindow.h"
#include "gui/GUIList.h"

namespace {

namespace fs = std::filesystem;

// Logs the dialog's posts as "file <sender> <file> <path>".
class FileProbe : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(FileProbe)

    explicit FileProbe(EventManager* eventManager)
    {
        // Each GUIFileWindowEvent this manager delivers reaches OnFile, which records the sender,
        // file name and path in that order.
        eventManager->Subscribe(this, &FileProbe::OnFile);
    }
    bool OnFile(GUIFileWindowEvent* event)
    {
        log.push_back("file " + event->sender + " " + event->fileName + " " + event->path);
        return true;
    }

    std::vector<std::string> log;
};

// Only the last folder is cut. "scenes/test/" loses "test/"; "a/b" has no trailing slash yet still
// loses "b"; a name without any slash gives ""; "a//" loses only its last, empty segment and keeps
// "a/".
TEST(ParentFolder, CutsTheLastFolder)
{
    const struct
    {
        const char* path;
        const char* parent;
    } cases[] = {
        {"", ""},          {"scenes/test/", "scenes/"},
        {"scenes/", ""},   {"a/b", "a/"},
        {"a/b/c", "a/b/"}, {"map.cfo", ""},
        {"/", ""},         {"a//", "a/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUIFileWindow::ParentFolder(c.path), c.parent) << c.path;
}

TEST(FileWindowTitle, ShortensToTheFileWhenTooWide)
{
    // Seven units a character.
    const auto width = [](const std::string& text) { return 7.0f * text.size(); };
    const struct
    {
        const char* folder;
        const char* file;
        float maxWidth;
        const char* line;
    } cases[] = {
        {"scenes/", "map.cfo", 400.0f, "Files: scenes/map.cfo"},
        {"", "", 400.0f, "Files: "},
        // 21 characters: 147 units, exactly the width, stays whole.
        {"scenes/", "map.cfo", 147.0f, "Files: scenes/map.cfo"},
        {"scenes/", "map.cfo", 146.0f, "Files: .../map.cfo"},
        {"a/very/deep/folder/", "", 100.0f, "Files: .../"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUIFileWindow::TitleLine("Files", c.folder, c.file, c.maxWidth, width), c.line)
            << c.folder << c.file << " in " << c.maxWidth;
}

// A folder of this process mounted as a root of the virtual file system:
//   <top>/scenes/{map.cfo, notes.txt, test/, levels/{one.cfo}}, <top>/readme.txt,
//   and beside it <odd>/{a:b/, c:d.cfo, ok.cfo}
// where <top> is unique to the process, so several mounts never mix.
class DialogFolder : public ::testing::Test
{
protected:
    // The process id in every name keeps test processes that run at the same time apart.
    // remove_all clears anything left behind by an earlier run that had the same id.
    static void SetUpTestSuite()
    {
        top = "dialog_" + std::to_string(getpid()) + "/";
        odd = "dialog_odd_" + std::to_string(getpid()) + "/";
        // The mounted folder is root, so top and odd show up as folders at the top of the virtual
        // tree.
        const fs::path root =
            fs::path(TARNHAL_TEST_TMP) / ("dialog_root_" + std::to_string(getpid()));
        const fs::path base = root / top;
        fs::remove_all(root);
        fs::create_directories(base / "scenes/test");
        fs::create_directories(base / "scenes/levels");
        // A folder and a file whose names hold ":" sit next to ok.cfo, so a test can check that
        // they are left out.
        fs::create_directories(root / odd / "a:b");
        for (const char* file : {"c:d.cfo", "ok.cfo"})
            std::ofstream(root / odd / file) << "x";
        for (const char* file :
             {"scenes/map.cfo", "scenes/notes.txt", "scenes/levels/one.cfo", "readme.txt"})
            std::ofstream(base / file) << "x";
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(root.string()));
    }

    // The list part is passed in so that derived fixtures can leave the list out or use another
    // widget in its place.
    void Build(const std::string& lists)
    {
        scene.Build(
            "GUIFileWindow={ name=\"file_open_scene\"; pos=512,384; size=400,300; visible=1;" +
            lists +
            "  GUIButton={ name=\"open_file_button\"; }"
            "  GUIButton={ name=\"cancel_file_button\"; } }");
        window = scene.Find<GUIFileWindow>("file_open_scene");
        ASSERT_NE(window, nullptr);
        // Each built scene gets a new probe, subscribed to that scene's own event manager.
        probe.reset(new FileProbe(scene.Events()));
    }
    void SetUp() override { Build("GUIList={ name=\"file_list\"; size=300,200; }"); }
    void TearDown() override { probe.reset(); }

    // A row chosen in the list, as the list reports it.
    void Choose(const std::string& text, int row = 1, const std::string& sender = "file_list")
    {
        // The sender defaults to "file_list" and the row to 1. Tests pass "other_list" or row 0 to
        // check how the dialog filters what it receives.
        scene.Events()->Post(new GUIListEvent(sender, row, text));
        scene.Deliver();
    }
    void Click(const std::string& sender, int type = 1)
    {
        // Type 1 is the type the dialog acts on. Tests send type 2 to show that other types are
        // ignored.
        scene.Events()->Post(new GUIEvent(sender, type));
        scene.Deliver();
    }
    const std::vector<std::string>& Rows() const { return window->GetFileList()->GetItems(); }

    static std::string top;
    static std::string odd;
    GuiScene scene;
    GUIFileWindow* window = nullptr;
    std::unique_ptr<FileProbe> probe;
};

std::string DialogFolder::top;
std::string DialogFolder::odd;

TEST_F(DialogFolder, ListsFoldersReversedInFrontAndFilesInTheFileSystemsOrder)
{
    // Reaches top + "scenes/" in two steps from the root, one folder per chosen row.
    Choose(top);
    Choose("scenes/");
    ASSERT_EQ(window->GetCurrentDir(), top + "scenes/");
    std::vector<std::string> folders, files;
    // The expected rows are rebuilt from the file system's own listing. Each folder is inserted at
    // the front, so folders come out reversed, while files keep their order.
    for (const std::string& name : VirtualFileSystem::EnumerateFiles(top + "scenes/")) {
        if (VirtualFileSystem::IsDirectory(top + "scenes/" + name))
            folders.insert(folders.begin(), name + "/");
        else
            files.push_back(name);
    }
    std::vector<std::string> expected{"../"};
    expected.insert(expected.end(), folders.begin(), folders.end());
    expected.insert(expected.end(), files.begin(), files.end());
    EXPECT_EQ(Rows(), expected);
    ASSERT_EQ(Rows().size(), 5u);
    // Rows 1 and 2 must be the two folders, in either order. Rows 3 and 4 must be the two files.
    EXPECT_EQ(std::count(Rows().begin() + 1, Rows().begin() + 3, "test/"), 1);
    EXPECT_EQ(std::count(Rows().begin() + 1, Rows().begin() + 3, "levels/"), 1);
    EXPECT_EQ(std::count(Rows().begin() + 3, Rows().end(), "map.cfo"), 1);
    EXPECT_EQ(std::count(Rows().begin() + 3, Rows().end(), "notes.txt"), 1);
}

// The virtual file system opens no name with a ":" in it.
TEST_F(DialogFolder, ListsOnlyNamesTheFileSystemCanOpen)
{
    Choose(odd);
    ASSERT_EQ(window->GetCurrentDir(), odd);
    // odd holds "a:b/", "c:d.cfo" and "ok.cfo". Only ok.cfo is listed, after the "../" row.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"../", "ok.cfo"}));
}

TEST_F(DialogFolder, UpAtTheRootStaysAtTheRoot)
{
    ASSERT_NE(window->GetFileList(), nullptr);
    EXPECT_EQ(window->GetCurrentDir(), "");
    const std::vector<std::string> before = Rows();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front(), "../");
    // At the root the mounted top folder appears as a row, and "../" is still the first row.
    EXPECT_NE(std::find(before.begin(), before.end(), top), before.end());
    // Going up from the root changes neither the folder nor the rows.
    Choose("../", 0);
    EXPECT_EQ(window->GetCurrentDir(), "");
    EXPECT_EQ(Rows(), before);
}

TEST_F(DialogFolder, EntersAndLeavesFoldersAndForgetsTheSelection)
{
    Choose(top);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"../", "scenes/", "readme.txt"}));
    Choose("readme.txt");
    EXPECT_EQ(window->GetSelectedFile(), "readme.txt");
    // Entering a folder clears the file chosen in the previous one.
    Choose("scenes/");
    EXPECT_EQ(window->GetSelectedFile(), "");
    Choose("levels/");
    EXPECT_EQ(window->GetCurrentDir(), top + "scenes/levels/");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"../", "one.cfo"}));
    Choose("../", 0);
    EXPECT_EQ(window->GetCurrentDir(), top + "scenes/");
    // Two more steps up go from top + "scenes/" to top and then to "".
    Choose("../", 0);
    Choose("../", 0);
    EXPECT_EQ(window->GetCurrentDir(), "");
}

TEST_F(DialogFolder, SelectsOnlyFilesThatExist)
{
    Choose(top);
    Choose("scenes/");
    Choose("map.cfo", 4);
    EXPECT_EQ(window->GetSelectedFile(), "map.cfo");
    // A name that is not in the current folder leaves the earlier choice in place.
    Choose("gone.cfo", 4);
    EXPECT_EQ(window->GetSelectedFile(), "map.cfo");
    // Another list's rows are not the dialog's.
    Choose("notes.txt", 3, "other_list");
    EXPECT_EQ(window->GetSelectedFile(), "map.cfo");
    // A click on rows that were replaced: row 0 without text.
    Choose("", 0);
    // An empty row 0 is not taken as "../": both the folder and the chosen file stay.
    EXPECT_EQ(window->GetCurrentDir(), top + "scenes/");
    EXPECT_EQ(window->GetSelectedFile(), "map.cfo");
}

TEST_F(DialogFolder, OpenPostsThePathAndHidesCancelKeepsTheState)
{
    // With no file chosen, open posts nothing and the dialog stays shown.
    Click("open_file_button");
    EXPECT_TRUE(probe->log.empty());
    EXPECT_TRUE(window->Entity::IsVisible());

    Choose(top);
    Choose("scenes/");
    Choose("map.cfo");
    Click("open_file_button");
    // The post names the dialog, the bare file name and the current folder joined with the file.
    EXPECT_EQ(probe->log,
              (std::vector<std::string>{"file file_open_scene map.cfo " + top + "scenes/map.cfo"}));
    EXPECT_FALSE(window->Entity::IsVisible());
    EXPECT_EQ(window->GetSelectedFile(), "map.cfo");

    window->SetVisible(true);
    probe->log.clear();
    // A cancel click of type 2 is ignored. Type 1 hides the dialog, posts nothing, and keeps both
    // the folder and the chosen file.
    Click("cancel_file_button", 2);
    EXPECT_TRUE(window->Entity::IsVisible());
    Click("cancel_file_button");
    EXPECT_FALSE(window->Entity::IsVisible());
    EXPECT_EQ(window->GetCurrentDir(), top + "scenes/");
    EXPECT_EQ(window->GetSelectedFile(), "map.cfo");
    EXPECT_EQ(probe->log, std::vector<std::string>{});
}

TEST_F(DialogFolder, OpensAFileAtTheRootOfTheSearchPath)
{
    // The game's own case: "scenes/map.cfo" from the data root.
    const fs::path root = fs::path(TARNHAL_TEST_TMP) / ("dialog_root2_" + std::to_string(getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes/map.cfo") << "x";
    // A second mount puts "scenes/" directly at the virtual root, so the path carries no
    // top-folder prefix.
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(root.string()));
    Choose("scenes/");
    Choose("map.cfo");
    Click("open_file_button");
    // back() is the post made by this click.
    EXPECT_EQ(probe->log.back(), "file file_open_scene map.cfo scenes/map.cfo");
}

class DialogWithoutList : public DialogFolder
{
protected:
    // Builds nothing, so each test calls Build with its own list part.
    void SetUp() override {}
};

TEST_F(DialogWithoutList, NoListListsNothingAndSelectsNothing)
{
    // An empty list part gives a dialog with only the two buttons.
    Build("");
    EXPECT_EQ(window->GetFileList(), nullptr);
    Choose(top);
    Choose("readme.txt");
    // Without a list, choosing rows neither changes folder nor chooses a file, and open does not
    // hide the dialog. Cancel still does.
    EXPECT_EQ(window->GetCurrentDir(), "");
    EXPECT_EQ(window->GetSelectedFile(), "");
    Click("open_file_button");
    EXPECT_TRUE(window->Entity::IsVisible());
    Click("cancel_file_button");
    EXPECT_FALSE(window->Entity::IsVisible());
}

TEST_F(DialogWithoutList, AnotherKindOfWidgetNamedFileListIsNotUsed)
{
    // A widget named "file_list" exists, but it is not a GUIList, so the dialog has no list.
    Build("GUIWindow={ name=\"file_list\"; size=300,200; }");
    EXPECT_NE(scene.Find<Entity>("file_list"), nullptr);
    EXPECT_EQ(window->GetFileList(), nullptr);
}

} // namespace
