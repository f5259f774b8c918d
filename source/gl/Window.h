#ifndef TARNHAL_GL_WINDOW_H
#define TARNHAL_GL_WINDOW_H

class CfoNode;

// Window pixel size, set from the configuration and then from the surface SDL
// opened; always positive once a window is open.
extern int ScreenWidth;
extern int ScreenHeight;
// The 2D virtual screen of the loading screen, the GUI and mouse positions:
// 1024 x 768 once Window::Init has succeeded.
extern int VirtualWidth;
extern int VirtualHeight;

// The game's one window with its GL context, over SDL 1.2. Owns SDL's lifetime:
// the destructor shuts SDL down (harmless when it is down already).
class Window
{
public:
    // Defaults only: windowed, 32 bits per pixel, no multisampling. Touches
    // neither SDL nor GL.
    Window();
    virtual ~Window();

    // Reads "fullscreen", "width", "height" and "multisample" from the
    // "Window" node, opens the window, sets the viewport and the 1024 x 768
    // virtual screen. A null node or a failed open prints one line and
    // returns false.
    bool Init(const CfoNode* node);

    // Starts SDL (timer, video, and the joystick event state when `joystick`
    // is set) and opens the GL window. Returns 1 on success and -1 on failure,
    // after printing why. A mode refused with multisampling is tried once more
    // without it.
    int Create(int width, int height, int bitsPerPixel, bool fullscreen, bool joystick);

    // Turns vertical synchronisation off where the window system allows it,
    // sets the GL viewport and enables multisampling when it was asked for.
    void SetViewport(int x, int y, int width, int height);

    // Prints the GL vendor, renderer and version, one line each.
    void PrintInfo() const;

    // Clears colour and depth and loads a centred orthographic projection of
    // the virtual screen with an identity modelview matrix.
    void SetOrtho2D();

    void SwapBuffers();

    bool IsFullscreen() const { return mFullscreen; }
    int GetBitsPerPixel() const { return mBitsPerPixel; }
    // Samples per pixel in force; 0 when multisampling is off.
    unsigned int GetMultisample() const { return mMultisample; }

private:
    void SetAttributes() const;

    bool mFullscreen;
    int mBitsPerPixel;
    unsigned int mMultisample;
};

#endif
