#ifndef TARNHAL_TESTS_GL_GLTESTSUPPORT_H
#define TARNHAL_TESTS_GL_GLTESTSUPPORT_H

// Shared by the GL test programs: the data folder on the virtual file system,
// pixel read-back and pictures of what was drawn for a person to look at.

#include <gtest/gtest.h>

#include "core/CfoNode.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/Window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace gltest {

inline void MountData()
{
    static bool mounted = false;
    if (!mounted)
        mounted = VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
}

// One window of the default size for a whole test program: opened before
// its first test, closed after its last. A fixture with more to set up calls
// OpenWindow and CloseWindow from its own suite set-up.
class WindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OpenWindow(); }
    static void TearDownTestSuite() { CloseWindow(); }

    static void OpenWindow()
    {
        window = new Window();
        CfoNode node("Window", "", nullptr);
        ASSERT_TRUE(window->Init(&node));
    }
    static void CloseWindow()
    {
        delete window;
        window = nullptr;
    }

    static inline Window* window = nullptr;
};

struct Rgb
{
    int r, g, b;
};

// The window's pixels of one buffer, bottom row first as GL keeps them.
// Mesa's software renderer under Xvfb swaps by copying, so after a swap the
// back buffer still holds the picture shown (its front buffer reads as black).
class Picture
{
public:
    Picture(GLenum buffer, int width, int height)
        : mWidth(width), mHeight(height), mPixels(width * height * 3)
    {
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, mPixels.data());
    }

    // The pixel at (x, y) counted from the window's top-left corner.
    Rgb At(int x, int y) const
    {
        const unsigned char* p = &mPixels[((mHeight - 1 - y) * mWidth + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    }

    // Writes a binary PPM, top row first.
    void Save(const std::string& path) const
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr)
            return;
        std::fprintf(f, "P6\n%d %d\n255\n", mWidth, mHeight);
        for (int y = 0; y < mHeight; ++y)
            std::fwrite(&mPixels[(mHeight - 1 - y) * mWidth * 3], 1, mWidth * 3, f);
        std::fclose(f);
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

private:
    int mWidth;
    int mHeight;
    std::vector<unsigned char> mPixels;
};

// The smallest box (window pixels, top-left origin, inclusive) around pixels
// whose every channel is above `level`, searched inside the given box.
struct Box
{
    int x0, y0, x1, y1;
    bool empty;
};

inline Box BrightBox(const Picture& picture, int level, int bx0, int by0, int bx1, int by1)
{
    Box box{bx1, by1, bx0, by0, true};
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            const Rgb c = picture.At(x, y);
            if (c.r > level && c.g > level && c.b > level) {
                box.empty = false;
                box.x0 = x < box.x0 ? x : box.x0;
                box.y0 = y < box.y0 ? y : box.y0;
                box.x1 = x > box.x1 ? x : box.x1;
                box.y1 = y > box.y1 ? y : box.y1;
            }
        }
    }
    return box;
}

} // namespace gltest

#endif
