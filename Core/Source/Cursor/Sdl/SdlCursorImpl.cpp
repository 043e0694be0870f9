#include "Cursor/SdlCursorImpl.h"

#include <SDL.h>

#include <algorithm>

namespace ox
{
SdlCursorImpl::SdlCursorImpl() = default;

SdlCursorImpl::~SdlCursorImpl()
{
    // The window is left with the visible system arrow.
    EnterSystemCursor();
    Show();
    for (CursorHandle cursor : m_Created)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    if (m_SystemArrow)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(m_SystemArrow));
}

void SdlCursorImpl::Apply()
{
    if (m_Cursor)
        SDL_SetCursor(static_cast<SDL_Cursor*>(m_Cursor));
}

void SdlCursorImpl::ReapplyCursor()
{
    Apply();
}

void SdlCursorImpl::Show()
{
    m_Hidden = false;
    Apply();
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlCursorImpl::Hide()
{
    m_Hidden = true;
    SDL_ShowCursor(SDL_DISABLE);
}

void SdlCursorImpl::SetSystemCursor()
{
    if (!m_SystemArrow)
        m_SystemArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    m_Cursor = m_SystemArrow;
    Apply();
}

void SdlCursorImpl::SetCursorHandle(CursorHandle handle)
{
    m_Cursor = handle;
    Apply();
}

CursorHandle SdlCursorImpl::CreateCursor(const SCursorImage& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return nullptr;
    // The words hold alpha, blue, green, red from the top bit down: ABGR8888.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return nullptr;
    for (int32_t y = 0; y < image.height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        std::copy_n(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                    image.width, row);
    }
    // SDL refuses a hot spot outside the image.
    const int hotX = std::clamp(image.hotSpotX, 0, image.width - 1);
    const int hotY = std::clamp(image.hotSpotY, 0, image.height - 1);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (cursor)
        m_Created.push_back(cursor);
    return cursor;
}

void ShowSdlSystemHand()
{
    static SDL_Cursor* s_Hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (s_Hand)
        SDL_SetCursor(s_Hand);
}
} // namespace ox
