/*
 * Runs GUIVideo widgets built from scene text in a GuiScene against short MPEG test clips. Tests
 * check the status events the widgets post, their stream's buffer settings, and the picture they
 * draw. A VideoProbe made after each Build logs every GUIVideoEvent. Play feeds millisecond frame
 * events and updates the scene's event manager so that posts reach the probe.
 */
#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "core/EngineSettings.h"
#include "core/VirtualFileSystem.h"
#include "gl/Window.h"
#include "gui/GUIVideo.h"

namespace {

using gltest::Picture;
using gltest::Rgb;

// Counts the GUIVideoEvents of each sender.
class VideoProbe : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(VideoProbe)

    explicit VideoProbe(EventManager* events) { events->Subscribe(this, &VideoProbe::OnVideo); }
    // Logs sender and status; for example, "clip 1" means the widget named clip posted status 1.
    bool OnVideo(GUIVideoEvent* event)
    {
        log.push_back(event->sender + " " + std::to_string(event->status));
        return true;
    }

    std::vector<std::string> log;
};

// Videos from the stream's test clips (solid.m1v: 12 solid 64 x 48 frames).
class VideoWidget : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        // Adds the render fixtures to the search path, so the clips are found by file name alone.
        VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/tests/render/fixtures");
    }
    void SetUp() override { r_debug = false; }

    GUIVideo* Build(const std::string& keys)
    {
        scene.Build("GUIVideo={ name=\"clip\"; pos=512,384; size=320,240; " + keys + " }");
        // A fresh probe replaces the previous one, so the log holds only posts made after this
        // Build.
        probe.reset(new VideoProbe(scene.Events()));
        return scene.Find<GUIVideo>("clip");
    }
    // A game at 1000 frames/s for `seconds`, with the posts delivered.
    void Play(GUIVideo* video, float seconds)
    {
        // Three seconds is 3000 steps of 0.001 s, and 0.5 s is 500. Every step updates the event
        // manager, and the final Deliver flushes posts from the last step.
        for (int i = 0; i < static_cast<int>(seconds * 1000.0f); ++i) {
            now += 0.001f;
            FrameEvent frame(0.001f, now, nullptr, nullptr);
            video->OnFrameEvent(&frame);
            scene.Events()->Update(now);
        }
        scene.Deliver();
    }
    void TearDown() override { probe.reset(); }

    GuiScene scene;
    std::unique_ptr<VideoProbe> probe;
    float now = 0.0f;
};

TEST_F(VideoWidget, AnEndedVideoPostsOnceAlsoWhileHidden)
{
    // Runs once visible and once hidden. Each widget is then destroyed, unlinked and deleted, so
    // the next Build starts with an empty holder.
    for (bool visible : {true, false}) {
        GUIVideo* video =
            Build(std::string("file=\"solid.m1v\"; visible=") + (visible ? "1" : "0") + ";");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->IsVisible(), visible);
        EXPECT_EQ(video->GetStream().GetWidth(), 64);
        Play(video, 3.0f);
        // Twelve frames end long before three seconds. Exactly one status-1 post is expected
        // whether or not the widget is shown.
        EXPECT_EQ(probe->log, std::vector<std::string>{"clip 1"}) << "visible " << visible;
        EXPECT_EQ(video->GetStream().GetState(), VideoStream::StateStopped);
        scene.manager->DestroyTree(0, video, 0);
        scene.holder->RemoveChild(video);
        delete video;
    }
}

TEST_F(VideoWidget, BufferFramesSetsThePoolAndStreamBufferSizeTheReads)
{
    GUIVideo* two = Build("file=\"solid.m1v\"; buffer_frames=2; stream_buffer_size=1000;");
    const VideoStream& stream = two->GetStream();
    // The pool size is free plus ready frames, whichever list each frame is in after loading.
    EXPECT_EQ(stream.GetFreeList().size() + stream.GetReadyList().size(), 2u);
    EXPECT_EQ(stream.GetReadBufferSize(), 1000);
    {
        // A separate scene without the keys: the pool holds 5 frames and reads use the stream's
        // default size.
        GuiScene other;
        other.Build("GUIVideo={ name=\"plain\"; file=\"solid.m1v\"; }");
        GUIVideo* plain = other.Find<GUIVideo>("plain");
        EXPECT_EQ(
            plain->GetStream().GetFreeList().size() + plain->GetStream().GetReadyList().size(), 5u);
        EXPECT_EQ(plain->GetStream().GetReadBufferSize(), int{VideoStream::DefaultReadSize});
    }
}

TEST_F(VideoWidget, CutAndEndlessFilesEndAndAMissingOneNeverDoes)
{
    const struct
    {
        const char* file;
        std::vector<std::string> posts;
    } cases[] = {
        {"solid_truncated.m1v", {"clip 1"}},
        {"solid_noend.m1v", {"clip 1"}},
    };
    // A truncated clip and one without an end marker must each post exactly one status-1 event,
    // the same as a complete clip.
    for (const auto& c : cases) {
        GUIVideo* video = Build(std::string("file=\"") + c.file + "\";");
        Play(video, 3.0f);
        EXPECT_EQ(probe->log, c.posts) << c.file;
        scene.manager->DestroyTree(0, video, 0);
        scene.holder->RemoveChild(video);
        delete video;
    }
    // Empty keys mean no file, so nothing plays, no event is posted, and the stream reports width
    // 0.
    GUIVideo* none = Build("");
    Play(none, 0.5f);
    EXPECT_TRUE(probe->log.empty());
    EXPECT_EQ(none->GetStream().GetWidth(), 0);
}

TEST_F(VideoWidget, DrawsTheCurrentPictureOnItsRectangle)
{
    GUIVideo* video = Build("file=\"solid.m1v\";");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The widget is rendered without a layer, so this sets up the top-left-origin projection over
    // the virtual screen directly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, VirtualWidth, VirtualHeight, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    video->Render(nullptr);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    // The first frame (200, 40, 40) fills 320 x 240 units around the centre:
    // pixels 275..524 x 206..393.
    const Rgb centre = picture.At(400, 300);
    EXPECT_NEAR(centre.r, 200, 14);
    EXPECT_NEAR(centre.g, 40, 14);
    EXPECT_NEAR(centre.b, 40, 14);
    // (280, 210) lies just inside the top-left corner at (275, 206); (270, 300) and (400, 398) lie
    // just outside the left and bottom edges.
    EXPECT_GT(picture.At(280, 210).r, 150);
    EXPECT_EQ(picture.At(270, 300).r, 0);
    EXPECT_EQ(picture.At(400, 398).r, 0);
}

} // namespace
