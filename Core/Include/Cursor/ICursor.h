#pragma once

// The engine's mouse-pointer manager: requests by layer, the highest shown.

#include "Cursor/CursorInfo.h"
#include "Cursor/CursorType.h"

#include <memory>
#include <string>

namespace ox
{
class CCursorObject;
class CCursorPreset;

class ICursor
{
public:
    virtual ~ICursor() = default;

    virtual void SetCursorVisible(int32_t layer, bool visible) = 0;
    virtual void SetCursorShown(bool shown) = 0;
    virtual bool IsCursorVisible(int32_t layer) = 0;
    virtual void ResetCursor(int32_t layer) = 0;
    virtual SCursorInfo GetCurrentCursor() = 0;
    virtual SCursorInfo GetCursor(int32_t layer) = 0;
    virtual bool SetCursor(const SCursorInfo& info) = 0;
    virtual bool SetCursorTransformed(int32_t layer, const std::string& name, const vec2& scale,
                                      const vec2& hotSpot, float rotation) = 0;
    virtual bool SetCursorScaled(int32_t layer, const std::string& name, const vec2& scale) = 0;
    virtual bool SetCursorByName(int32_t layer, const std::string& name) = 0;
    virtual bool SetCursorType(int32_t layer, ECursorType::TYPE type) = 0;
    virtual void SetCursorPreset(const std::shared_ptr<CCursorPreset>& preset) = 0;
    virtual void SetCustomCursorPreset(const std::shared_ptr<CCursorPreset>& preset) = 0;
    virtual void SetCursorObject(const std::shared_ptr<CCursorObject>& object) = 0;
    virtual std::string GetCursorImageFile(const std::string& name, bool custom) = 0;
    virtual vec2 GetCursorSize() = 0;
    virtual bool IsCustomPresetUsed() = 0;
    virtual void SetUseCustomPreset(bool use) = 0;
    virtual void ReapplyCursor() = 0;
    virtual bool IsHardwareCursor() = 0;
    virtual void CallPlatformHook() = 0;

    // What the input state asks when the pointer's device changes: show the
    // current cursor again, hide the software cursor.
    virtual void Refresh() = 0;
    virtual void HideCursorObject() = 0;
};
} // namespace ox
