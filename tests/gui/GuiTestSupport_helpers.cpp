/*
 * Implements the helpers that the GUI tests share. The probe subscribes its five handlers in its
 * constructor and appends one log line for each event delivered to it. The mouse helpers wrap a
 * zero-filled SDL event in an InputEvent. GuiScene owns a SceneManager with a single holder entity
 * beneath it: Build lets the manager parse entities under the holder and then registers only the
 * new ones, and Deliver advances the scene's own clock so that queued events and their follow-up
 * posts get processed.
 */
#include "GuiTestSupport.h"

#include <SDL.h>

#include "core/CfoDocument.h"
#include "gui/CustomGuiLayer.h"
#include "gui/GUIButton.h"
#include "gui/GUIFileWindow.h"
#include "gui/GUIImage.h"
#include "gui/GUIList.h"
#include "gui/GUIVideo.h"
#include "gui/GUIWindow.h"
#include "gui/GameGuiLayer.h"

// Shared by every Marker and never reset here, so a check must compare against the value read
// before the action.
int Marker::Deleted = 0;

EventProbe::EventProbe(EventManager* eventManager)
{
    eventManager->Subscribe(this, &EventProbe::OnLoadGame);
    eventManager->Subscribe(this, &EventProbe::OnResume);
    eventManager->Subscribe(this, &EventProbe::OnDelete);
    eventManager->Subscribe(this, &EventProbe::OnGui);
    eventManager->Subscribe(this, &EventProbe::OnList);
}

bool EventProbe::OnLoadGame(LoadGameEvent* event)
{
    log.push_back("load " + event->fileName);
    return true;
}

bool EventProbe::OnResume(ResumeGameEvent* event)
{
    log.push_back(std::string("resume ") + (event->resume ? "1" : "0"));
    return true;
}

bool EventProbe::OnDelete(DeleteEntityEvent* event)
{
    // A delete event with a null entity is logged as "delete null" instead of being dereferenced.
    log.push_back("delete " + (event->entity ? event->entity->GetName() : std::string("null")));
    return true;
}

bool EventProbe::OnGui(GUIEvent* event)
{
    // The type is logged as a number; for example, sender "ok" with type 3 gives "gui ok 3".
    log.push_back("gui " + event->sender + " " + std::to_string(event->type));
    return true;
}

bool EventProbe::OnList(GUIListEvent* event)
{
    log.push_back("list " + event->sender + " " + std::to_string(event->row) + " " + event->text);
    return true;
}

std::unique_ptr<InputEvent> Motion(float x, float y)
{
    // Zero-initialised, so only the type is set; the position goes to InputEvent directly in
    // virtual units, not through SDL's motion fields.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    return std::unique_ptr<InputEvent>(new InputEvent(event, x, y));
}

namespace {

std::unique_ptr<InputEvent> MouseButton(Uint8 type, int button)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = static_cast<Uint8>(button);
    // Uses the constructor without coordinates, unlike Motion.
    return std::unique_ptr<InputEvent>(new InputEvent(event));
}

} // namespace

std::unique_ptr<InputEvent> Press(int button)
{
    return MouseButton(SDL_MOUSEBUTTONDOWN, button);
}

std::unique_ptr<InputEvent> Release(int button)
{
    return MouseButton(SDL_MOUSEBUTTONUP, button);
}

GuiScene::GuiScene() : manager(new SceneManager()), holder(new Entity()), now(0.0f)
{
    manager->RegisterType<CustomGuiLayer>();
    manager->RegisterType<GUIWindow>();
    manager->RegisterType<GUIButton>();
    manager->RegisterType<GUIImage>();
    manager->RegisterType<GUIList>();
    manager->RegisterType<GUIVideo>();
    manager->RegisterType<GUIFileWindow>();
    manager->RegisterType<GameGuiLayer>();
    manager->RegisterType<Marker>();
    // The parent link and the child list are set separately, and both are needed to put the holder
    // in the manager's tree.
    holder->SetParent(manager.get());
    manager->AddChild(holder);
}

GuiScene::~GuiScene()
{
    // Built entities are destroyed first; the holder came from new in the constructor, so it is
    // unlinked and then deleted here.
    manager->DestroyTree(0, holder, 0);
    manager->RemoveChild(holder);
    delete holder;
}

void GuiScene::Build(const std::string& text)
{
    CfoDocument document;
    document.Parse(text);
    // Children that existed before this call are skipped. With 2 before and 3 after, only
    // children[2] is registered, so a second Build never registers the first batch twice.
    const size_t before = holder->GetChildren().size();
    manager->ParseSceneNode(&document, holder, 0);
    const std::vector<Entity*> children = holder->GetChildren();
    for (size_t i = before; i < children.size(); ++i)
        manager->RegisterTree(children[i]);
}

bool GuiScene::Visible(const std::string& name) const
{
    Entity* entity = holder->FindEntity(name);
    return entity != nullptr && entity->IsVisible();
}

bool GuiScene::Deliver()
{
    // Three steps of 0.01 s: events queued now go out in the first step, and events their handlers
    // post go out in later ones. A failed update stops the loop and returns false.
    for (int i = 0; i < 3; ++i) {
        now += 0.01f;
        if (!Events()->Update(now))
            return false;
    }
    return true;
}
