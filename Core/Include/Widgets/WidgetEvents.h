#pragma once

// The script events the widget base and the panel raise: hooks a
// visual-script subclass may implement. For an object of a native class
// nothing happens and no argument is turned into text. Each answers whether
// a script handled the event.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>

namespace ox
{
class CHierarchyObject;
class CScriptEventDefSpawner;
class CWidget;

namespace wsev
{
// The spawner lists of the two declaring classes.
extern CScriptEventDefSpawner* g_WidgetEvents;
extern CScriptEventDefSpawner* g_PanelEvents;

bool OnMouseEnter(CWidget& widget, const std::shared_ptr<CWidget>& from, const vec2& position);
bool OnMouseLeave(CWidget& widget, const std::shared_ptr<CWidget>& to, const vec2& position);
bool OnMouseMoveOver(CWidget& widget, const vec2& position);
// By name: "OnMouseButtonDown" and the like with the button, the per-button
// events without it.
bool OnMouseButton(CWidget& widget, bool down, int32_t button, const vec2& position);
bool OnButtonSide(CWidget& widget, bool down, int32_t button, const vec2& position);
bool OnClick(CWidget& widget, int32_t type, const vec2& position);
// "OnLeftClick", "OnRightClick", "OnMiddleClick" or "OnTap" by click type.
bool OnClickSide(CWidget& widget, int32_t type, const vec2& position);
bool OnMouseWheel(CWidget& widget, float delta, uint32_t value);
// phase 0 start, 1 update, 2 end, 3 cancel, 4 recognized.
bool OnGesture(CWidget& widget, int32_t phase, const vec2& position, int32_t kind, int32_t state);
bool OnGamepadCursor(CWidget& widget, bool enter, int32_t pad, const vec2& position);
bool OnGamepadButton(CWidget& widget, bool down, int32_t pad, const vec2& position, int32_t button,
                     bool handled);
bool OnGamepadTriggerChange(CWidget& widget, int32_t pad, const vec2& position, int32_t trigger, float value);
bool OnGamepadThumbstickChange(CWidget& widget, int32_t pad, const vec2& position, int32_t stick,
                               const vec2& value);

bool OnPlay(CHierarchyObject& panel);
bool OnEnd(CHierarchyObject& panel);
bool OnLoop(CHierarchyObject& panel);
bool OnPause(CHierarchyObject& panel);
bool OnResume(CHierarchyObject& panel);
bool OnStop(CHierarchyObject& panel, bool atEnd);
} // namespace wsev
} // namespace ox
