#include "Widgets/WidgetEvents.h"

#include "HierarchyAndObjects/ScriptEvents.h"
#include "Input/GestureTypes.h"
#include "Input/InputKeyCodes.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/ValueText.h"
#include "Widgets/Widget.h"

#include <string>
#include <vector>

namespace ox
{
namespace wsev
{
CScriptEventDefSpawner* g_WidgetEvents = nullptr;
CScriptEventDefSpawner* g_PanelEvents = nullptr;

namespace
{
using Pos = const vec2&;
using Key = EInputKeyCode::Value;
using Pad = EInputGamepadButtonCode::Value;
using WidgetPtr = std::shared_ptr<CWidget>;

// Each list holds its events in the reverse of this order: the spawners put
// themselves at the head.
CScriptEventDefSpawnerImpl<void()> s_Play(&g_PanelEvents, "OnPlay", "Play");
CScriptEventDefSpawnerImpl<void()> s_End(&g_PanelEvents, "OnEnd", "End");
CScriptEventDefSpawnerImpl<void()> s_Loop(&g_PanelEvents, "OnLoop", "Loop");
CScriptEventDefSpawnerImpl<void()> s_Pause(&g_PanelEvents, "OnPause", "Pause");
CScriptEventDefSpawnerImpl<void()> s_Resume(&g_PanelEvents, "OnResume", "Resume");
CScriptEventDefSpawnerImpl<void(bool)> s_Stop(&g_PanelEvents, "OnStop", "Stop");

CScriptEventDefSpawnerImpl<void(WidgetPtr, Pos)> s_MouseEnter(&g_WidgetEvents, "OnMouseEnter", "Mouse Enter");
CScriptEventDefSpawnerImpl<void(WidgetPtr, Pos)> s_MouseLeave(&g_WidgetEvents, "OnMouseLeave", "Mouse Leave");
CScriptEventDefSpawnerImpl<void(Pos)> s_MouseMoveOver(&g_WidgetEvents, "OnMouseMoveOver", "Mouse Move Over");
CScriptEventDefSpawnerImpl<void(Key, Pos)> s_MouseButtonDown(&g_WidgetEvents, "OnMouseButtonDown",
                                                             "Mouse Button Down");
CScriptEventDefSpawnerImpl<void(Pos)> s_LeftMouseButtonDown(&g_WidgetEvents, "OnLeftMouseButtonDown",
                                                            "Left Mouse Button Down");
CScriptEventDefSpawnerImpl<void(Pos)> s_RightMouseButtonDown(&g_WidgetEvents, "OnRightMouseButtonDown",
                                                             "Right Mouse Button Down");
CScriptEventDefSpawnerImpl<void(Pos)> s_MiddleMouseButtonDown(&g_WidgetEvents, "OnMiddleMouseButtonDown",
                                                              "Middle Mouse Button Down");
CScriptEventDefSpawnerImpl<void(Key, Pos)> s_MouseButtonUp(&g_WidgetEvents, "OnMouseButtonUp",
                                                           "Mouse Button Up");
CScriptEventDefSpawnerImpl<void(Pos)> s_LeftMouseButtonUp(&g_WidgetEvents, "OnLeftMouseButtonUp",
                                                          "Left Mouse Button Up");
CScriptEventDefSpawnerImpl<void(Pos)> s_RightMouseButtonUp(&g_WidgetEvents, "OnRightMouseButtonUp",
                                                           "Right Mouse Button Up");
CScriptEventDefSpawnerImpl<void(Pos)> s_MiddleMouseButtonUp(&g_WidgetEvents, "OnMiddleMouseButtonUp",
                                                            "Middle Mouse Button Up");
CScriptEventDefSpawnerImpl<void(EClickType::TYPE, Pos)> s_Click(&g_WidgetEvents, "OnClick", "Click");
CScriptEventDefSpawnerImpl<void(Pos)> s_LeftClick(&g_WidgetEvents, "OnLeftClick", "Left Click");
CScriptEventDefSpawnerImpl<void(Pos)> s_RightClick(&g_WidgetEvents, "OnRightClick", "Right Click");
CScriptEventDefSpawnerImpl<void(Pos)> s_MiddleClick(&g_WidgetEvents, "OnMiddleClick", "Middle Click");
CScriptEventDefSpawnerImpl<void(Pos)> s_Tap(&g_WidgetEvents, "OnTap", "Tap");
CScriptEventDefSpawnerImpl<void(float, unsigned int)> s_MouseWheel(&g_WidgetEvents, "OnMouseWheel",
                                                                   "Mouse Wheel");
CScriptEventDefSpawnerImpl<void(Pos, int, EGestureState)> s_GestureStart(&g_WidgetEvents, "OnGestureStart",
                                                                         "Gesture Start");
CScriptEventDefSpawnerImpl<void(Pos, int, EGestureState)> s_GestureUpdate(&g_WidgetEvents, "OnGestureUpdate",
                                                                          "Gesture Update");
CScriptEventDefSpawnerImpl<void(Pos, int, EGestureState)> s_GestureEnd(&g_WidgetEvents, "OnGestureEnd",
                                                                       "Gesture End");
CScriptEventDefSpawnerImpl<void(Pos, int, EGestureState)> s_GestureCancel(&g_WidgetEvents, "OnGestureCancel",
                                                                          "Gesture Cancel");
CScriptEventDefSpawnerImpl<void(Pos, int, EGestureState)>
    s_GestureRecognized(&g_WidgetEvents, "OnGestureRecognized", "Gesture Recognized");
CScriptEventDefSpawnerImpl<void(int, CWidget*, Pos)>
    s_GamepadCursorEnter(&g_WidgetEvents, "OnGamepadCursorEnter", "Gamepad Cursor Enter");
CScriptEventDefSpawnerImpl<void(int, CWidget*, Pos)>
    s_GamepadCursorLeave(&g_WidgetEvents, "OnGamepadCursorLeave", "Gamepad Cursor Leave");
CScriptEventDefSpawnerImpl<void(int, Pos, Pad, bool)>
    s_GamepadButtonDown(&g_WidgetEvents, "OnGamepadButtonDown", "Gamepad Button Down");
CScriptEventDefSpawnerImpl<void(int, Pos, Pad, bool)> s_GamepadButtonUp(&g_WidgetEvents, "OnGamepadButtonUp",
                                                                        "Gamepad Button Up");
CScriptEventDefSpawnerImpl<void(int, Pos, int, float)>
    s_GamepadTriggerChange(&g_WidgetEvents, "OnGamepadTriggerChange", "Gamepad Trigger Change");
CScriptEventDefSpawnerImpl<void(int, Pos, int, Pos)>
    s_GamepadThumbstickChange(&g_WidgetEvents, "OnGamepadThumbstickChange", "Gamepad Thumbstick Change");

sev::SRaisedEvent s_PlayEvent{"CPanel", "SEV_OnPlay", {}};
sev::SRaisedEvent s_EndEvent{"CPanel", "SEV_OnEnd", {}};
sev::SRaisedEvent s_LoopEvent{"CPanel", "SEV_OnLoop", {}};
sev::SRaisedEvent s_PauseEvent{"CPanel", "SEV_OnPause", {}};
sev::SRaisedEvent s_ResumeEvent{"CPanel", "SEV_OnResume", {}};
sev::SRaisedEvent s_StopEvent{"CPanel", "SEV_OnStop", {}};
sev::SRaisedEvent s_MouseEnterEvent{"CWidget", "SEV_OnMouseEnter", {}};
sev::SRaisedEvent s_MouseLeaveEvent{"CWidget", "SEV_OnMouseLeave", {}};
sev::SRaisedEvent s_MouseMoveOverEvent{"CWidget", "SEV_OnMouseMoveOver", {}};
sev::SRaisedEvent s_MouseButtonEvents[2] = {{"CWidget", "SEV_OnMouseButtonUp", {}},
                                            {"CWidget", "SEV_OnMouseButtonDown", {}}};
// By button 1, 2, 3; up, then down.
sev::SRaisedEvent s_ButtonSideEvents[2][3] = {{{"CWidget", "SEV_OnLeftMouseButtonUp", {}},
                                               {"CWidget", "SEV_OnRightMouseButtonUp", {}},
                                               {"CWidget", "SEV_OnMiddleMouseButtonUp", {}}},
                                              {{"CWidget", "SEV_OnLeftMouseButtonDown", {}},
                                               {"CWidget", "SEV_OnRightMouseButtonDown", {}},
                                               {"CWidget", "SEV_OnMiddleMouseButtonDown", {}}}};
sev::SRaisedEvent s_ClickEvent{"CWidget", "SEV_OnClick", {}};
// By click type 0 to 3.
sev::SRaisedEvent s_ClickSideEvents[4] = {{"CWidget", "SEV_OnLeftClick", {}},
                                          {"CWidget", "SEV_OnRightClick", {}},
                                          {"CWidget", "SEV_OnMiddleClick", {}},
                                          {"CWidget", "SEV_OnTap", {}}};
sev::SRaisedEvent s_MouseWheelEvent{"CWidget", "SEV_OnMouseWheel", {}};
sev::SRaisedEvent s_GestureEvents[5] = {{"CWidget", "SEV_OnGestureStart", {}},
                                        {"CWidget", "SEV_OnGestureUpdate", {}},
                                        {"CWidget", "SEV_OnGestureEnd", {}},
                                        {"CWidget", "SEV_OnGestureCancel", {}},
                                        {"CWidget", "SEV_OnGestureRecognized", {}}};
sev::SRaisedEvent s_GamepadCursorEvents[2] = {{"CWidget", "SEV_OnGamepadCursorLeave", {}},
                                              {"CWidget", "SEV_OnGamepadCursorEnter", {}}};
sev::SRaisedEvent s_GamepadButtonEvents[2] = {{"CWidget", "SEV_OnGamepadButtonUp", {}},
                                              {"CWidget", "SEV_OnGamepadButtonDown", {}}};
sev::SRaisedEvent s_GamepadTriggerEvent{"CWidget", "SEV_OnGamepadTriggerChange", {}};
sev::SRaisedEvent s_GamepadThumbstickEvent{"CWidget", "SEV_OnGamepadThumbstickChange", {}};

std::string ObjectText(const CHierarchyObject* object)
{
    return object ? GuidToString(object->GetGUID()) : std::string();
}
} // namespace

bool OnMouseEnter(CWidget& widget, const std::shared_ptr<CWidget>& from, const vec2& position)
{
    return sev::Raise(s_MouseEnterEvent, widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(ObjectText(from.get()));
                          out.push_back(Vec2ToString(position));
                      });
}

bool OnMouseLeave(CWidget& widget, const std::shared_ptr<CWidget>& to, const vec2& position)
{
    return sev::Raise(s_MouseLeaveEvent, widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(ObjectText(to.get()));
                          out.push_back(Vec2ToString(position));
                      });
}

bool OnMouseMoveOver(CWidget& widget, const vec2& position)
{
    return sev::Raise(s_MouseMoveOverEvent, widget, false,
                      [&](std::vector<std::string>& out) { out.push_back(Vec2ToString(position)); });
}

bool OnMouseButton(CWidget& widget, bool down, int32_t button, const vec2& position)
{
    return sev::Raise(s_MouseButtonEvents[down ? 1 : 0], widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(IntToString(button));
                          out.push_back(Vec2ToString(position));
                      });
}

bool OnButtonSide(CWidget& widget, bool down, int32_t button, const vec2& position)
{
    if (button < 1 || button > 3)
        return false;
    return sev::Raise(s_ButtonSideEvents[down ? 1 : 0][button - 1], widget, false,
                      [&](std::vector<std::string>& out) { out.push_back(Vec2ToString(position)); });
}

bool OnClick(CWidget& widget, int32_t type, const vec2& position)
{
    return sev::Raise(s_ClickEvent, widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(IntToString(type));
                          out.push_back(Vec2ToString(position));
                      });
}

bool OnClickSide(CWidget& widget, int32_t type, const vec2& position)
{
    if (type < 0 || type > 3)
        return false;
    return sev::Raise(s_ClickSideEvents[type], widget, false,
                      [&](std::vector<std::string>& out) { out.push_back(Vec2ToString(position)); });
}

bool OnMouseWheel(CWidget& widget, float delta, uint32_t value)
{
    return sev::Raise(s_MouseWheelEvent, widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(FloatToString(delta));
                          out.push_back(Int64ToString(value));
                      });
}

bool OnGesture(CWidget& widget, int32_t phase, const vec2& position, int32_t kind, int32_t state)
{
    if (phase < 0 || phase > 4)
        return false;
    return sev::Raise(s_GestureEvents[phase], widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(Vec2ToString(position));
                          out.push_back(IntToString(kind));
                          out.push_back(IntToString(state));
                      });
}

bool OnGamepadCursor(CWidget& widget, bool enter, int32_t pad, const vec2& position)
{
    return sev::Raise(s_GamepadCursorEvents[enter ? 1 : 0], widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(IntToString(pad));
                          out.push_back(ObjectText(&widget));
                          out.push_back(Vec2ToString(position));
                      });
}

bool OnGamepadButton(CWidget& widget, bool down, int32_t pad, const vec2& position, int32_t button,
                     bool handled)
{
    return sev::Raise(s_GamepadButtonEvents[down ? 1 : 0], widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(IntToString(pad));
                          out.push_back(Vec2ToString(position));
                          out.push_back(IntToString(button));
                          out.push_back(BoolToString(handled));
                      });
}

bool OnGamepadTriggerChange(CWidget& widget, int32_t pad, const vec2& position, int32_t trigger, float value)
{
    return sev::Raise(s_GamepadTriggerEvent, widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(IntToString(pad));
                          out.push_back(Vec2ToString(position));
                          out.push_back(IntToString(trigger));
                          out.push_back(FloatToString(value));
                      });
}

bool OnGamepadThumbstickChange(CWidget& widget, int32_t pad, const vec2& position, int32_t stick,
                               const vec2& value)
{
    return sev::Raise(s_GamepadThumbstickEvent, widget, false,
                      [&](std::vector<std::string>& out)
                      {
                          out.push_back(IntToString(pad));
                          out.push_back(Vec2ToString(position));
                          out.push_back(IntToString(stick));
                          out.push_back(Vec2ToString(value));
                      });
}

bool OnPlay(CHierarchyObject& panel)
{
    return sev::Raise(s_PlayEvent, panel);
}

bool OnEnd(CHierarchyObject& panel)
{
    return sev::Raise(s_EndEvent, panel);
}

bool OnLoop(CHierarchyObject& panel)
{
    return sev::Raise(s_LoopEvent, panel);
}

bool OnPause(CHierarchyObject& panel)
{
    return sev::Raise(s_PauseEvent, panel);
}

bool OnResume(CHierarchyObject& panel)
{
    return sev::Raise(s_ResumeEvent, panel);
}

bool OnStop(CHierarchyObject& panel, bool atEnd)
{
    return sev::Raise(s_StopEvent, panel, false,
                      [atEnd](std::vector<std::string>& out) { out.push_back(BoolToString(atEnd)); });
}
} // namespace wsev
} // namespace ox
