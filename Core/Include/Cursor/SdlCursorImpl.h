#pragma once

// The desktop cursor on SDL2: hardware cursors from images, the system arrow,
// and showing and hiding the pointer.

#include "Cursor/CursorImpl.h"

#include <vector>

namespace ox
{
class SdlCursorImpl final : public ICursorImpl
{
public:
    // The largest cursor side accepted (the usual system size at 96 dpi);
    // larger images take the software path.
    static constexpr int32_t kMaxCursorSide = 32;

    SdlCursorImpl();
    ~SdlCursorImpl() override;

    void ReapplyCursor() override;
    void Show() override;
    void Hide() override;
    bool IsVisible() override { return !m_Hidden; }
    int32_t GetMaxCursorWidth() override { return kMaxCursorSide; }
    int32_t GetMaxCursorHeight() override { return kMaxCursorSide; }
    void SetSystemCursor() override;
    void SetCursorHandle(CursorHandle handle) override;
    CursorHandle CreateCursor(const SCursorImage& image) override;

private:
    void Apply();

    CursorHandle m_Cursor = nullptr;
    CursorHandle m_SystemArrow = nullptr;
    bool m_Hidden = false;
    // Every cursor built, freed with the implementation.
    std::vector<CursorHandle> m_Created;
};

// The simulator's stand-in pointer: the system hand on the window.
void ShowSdlSystemHand();
} // namespace ox
