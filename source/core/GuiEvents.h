#ifndef TARNHAL_CORE_GUIEVENTS_H
#define TARNHAL_CORE_GUIEVENTS_H

// The events of the GUI: widget notifications and the heads-up display's
// messages, gauges and minimap symbols.

#include <string>
#include <utility>

#include "core/BaseEvent.h"
#include "core/TypeId.h"
#include "math/kvector2.h"

// A line for the heads-up display's message area.
class GameGUIMessageEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(GameGUIMessageEvent)

    GameGUIMessageEvent(std::string text, int flag) : flag(flag), text(std::move(text)) {}

    int flag; // 0 from every poster; other values are ignored by the display
    std::string text;
};

// A gauge value for the heads-up display.
class HUDEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(HUDEvent)

    HUDEvent(int kind, float value) : kind(kind), value(value) {}

    int kind; // 0 run stamina, 1 health
    float value;
};

// One symbol for the minimap.
class MiniMapObjectEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(MiniMapObjectEvent)

    MiniMapObjectEvent(int typeId, const KVector2& position, float angle, float size, int kind)
        : typeId(typeId), position(position), angle(angle), size(size), kind(kind)
    {}

    int typeId;        // type id of the sender's class
    KVector2 position; // on the ground plane
    float angle;       // degrees
    float size;
    int kind; // symbol kind
};

// A widget notification.
class GUIEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(GUIEvent)

    GUIEvent(std::string sender, int type) : type(type), sender(std::move(sender)) {}

    int type;           // 1 clicked, 2 hide the cursor, 3 show the cursor
    std::string sender; // name of the sending element
};

// A row was chosen in a list.
class GUIListEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(GUIListEvent)

    GUIListEvent(std::string sender, int row, std::string text)
        : sender(std::move(sender)), row(row), text(std::move(text))
    {}

    std::string sender; // the list's name
    int row;            // index of the chosen row
    std::string text;   // the row's text
};

// A file was chosen in the file window.
class GUIFileWindowEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(GUIFileWindowEvent)

    GUIFileWindowEvent(std::string sender, std::string fileName, std::string path)
        : sender(std::move(sender)), fileName(std::move(fileName)), path(std::move(path))
    {}

    std::string sender; // the window's name
    std::string fileName;
    std::string path; // directory followed by file name
};

// A video element's state changed.
class GUIVideoEvent : public BaseEvent
{
public:
    TARNHAL_TYPE(GUIVideoEvent)

    GUIVideoEvent(std::string sender, int status) : sender(std::move(sender)), status(status) {}

    std::string sender; // the video element's name
    int status;         // 1: the stream ended
};

#endif
