#pragma once

// The engine's single mouse-pointer manager. Requests live by layer and the
// highest is shown: as the system arrow (an empty name or "system"), as a
// hardware cursor built by the platform implementation, or as a software
// cursor drawn by the cursor object when scaling or rotation asks for it or
// the hardware build fails.

#include "Cursor/ICursor.h"

#include <map>

namespace ox
{
class ICursorImpl;

class CCursor final : public ICursor
{
public:
    CCursor();
    ~CCursor() override;

    void SetCursorVisible(int32_t layer, bool visible) override;
    void SetCursorShown(bool shown) override;
    bool IsCursorVisible(int32_t layer) override;
    void ResetCursor(int32_t layer) override;
    SCursorInfo GetCurrentCursor() override;
    SCursorInfo GetCursor(int32_t layer) override;
    bool SetCursor(const SCursorInfo& info) override;
    bool SetCursorTransformed(int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                              float rotation) override;
    bool SetCursorScaled(int32_t layer, const std::string& name, const vec2& scale) override;
    bool SetCursorByName(int32_t layer, const std::string& name) override;
    bool SetCursorType(int32_t layer, ECursorType::TYPE type) override;
    void SetCursorPreset(const std::shared_ptr<CCursorPreset>& preset) override;
    void SetCustomCursorPreset(const std::shared_ptr<CCursorPreset>& preset) override;
    void SetCursorObject(const std::shared_ptr<CCursorObject>& object) override;
    std::string GetCursorImageFile(const std::string& name, bool custom) override;
    vec2 GetCursorSize() override;
    bool IsCustomPresetUsed() override { return m_UseCustomPreset; }
    void SetUseCustomPreset(bool use) override;
    void ReapplyCursor() override;
    bool IsHardwareCursor() override;
    void CallPlatformHook() override;
    void Refresh() override { DoSetCursor(); }
    void HideCursorObject() override;
    int32_t QueryPlatformHook();
    SCursorInfo& GetTopCursor();

    // Once a frame: steps an animated hardware cursor.
    void Update(float delta);
    const std::shared_ptr<ICursorImpl>& GetImplementation() const { return m_Impl; }

private:
    bool DoSetCursor();
    vec2 CalculateHotSpot(const SCursorInfo& info) const;
    void UpdateCursorVisibility();
    void RefreshCursorInfo(SCursorInfo& info);
    void RefreshAllCursorInfos();
    void CreateImplementation();
    std::shared_ptr<CCursorPreset> GetActivePreset() const;
    void StorePreset(std::weak_ptr<CCursorPreset>& slot, const std::shared_ptr<CCursorPreset>& preset,
                     bool custom, const char* function, const char* warning);
    void ShowSystemArrow(SCursorInfo& top);

    std::shared_ptr<ICursorImpl> m_Impl;
    std::weak_ptr<CCursorObject> m_CursorObject;
    std::weak_ptr<CCursorPreset> m_Preset;
    std::weak_ptr<CCursorPreset> m_CustomPreset;
    std::map<int32_t, SCursorInfo> m_Cursors;
    bool m_UseCustomPreset = true;
    bool m_Shown = true;
    bool m_Streaming = false;
};
} // namespace ox
