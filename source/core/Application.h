#ifndef TARNHAL_CORE_APPLICATION_H
#define TARNHAL_CORE_APPLICATION_H

// The game program's start-up, main loop and shut-down, the type
// registration and the console colours of the start-up banner.

#include <memory>
#include <ostream>
#include <string>

class CfoDocument;
class SceneManager;
class TextureDDS;
class Window;

// The game program: start-up in its fixed order, the main loop, shut-down.
// main() makes one, calls Start and, when that succeeds, Run.
//
// Ownership: the application owns the configuration document (until the
// scene is built), the SceneManager, the Window and the white texture. Its
// destructor releases whatever start-up made, in the order document, window,
// scene manager, whichever step stopped it.
class Application
{
public:
    Application();
    ~Application();

    // Start-up steps 1 to 12: banner, configuration, window, GL checks,
    // system texture and font, shader runtime, sound, loading screen, types,
    // limits, the scene tree, and the first ResumeGameEvent. argv[1], when
    // given, names a configuration to use instead of the built-in one. False
    // after its message when the game cannot run.
    bool Start(int argc, char** argv);

    // Runs frames until a tick ends the game, then destroys the scene tree.
    void Run();

private:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    std::unique_ptr<SceneManager> mSceneManager;
    std::unique_ptr<Window> mWindow;
    std::unique_ptr<CfoDocument> mDocument;
    std::unique_ptr<TextureDDS> mWhite;
};

// Banner colours for std::cout << ConsoleRed; they write colour codes only
// when standard output is a terminal.
std::ostream& ConsoleRed(std::ostream& stream);
std::ostream& ConsoleGreen(std::ostream& stream);
std::ostream& ConsoleNormal(std::ostream& stream);

// One iteration of the main loop: the tick, a FrameEvent (time step, time,
// the manager and window) posted for the tick after next, the render queue
// flushed, then deferred deletions and a pending scene switch. False when the
// tick ended the game; nothing is posted or drawn then.
bool RunFrame(SceneManager* sceneManager, Window* window);

// Registers the entity types and the resource file extensions of the game
// with the manager, in their fixed order.
void RegisterTypes(SceneManager* sceneManager);

// Writes the product name line and "line is directly written to the file"
// into the named file through stream, whose own buffer is swapped out for the
// file's meanwhile and restored afterwards. Nothing calls it.
void RedirectStream(std::ostream& stream, const std::string& fileName);

#endif
