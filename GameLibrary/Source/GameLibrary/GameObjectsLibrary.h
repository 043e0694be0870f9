#pragma once

// The game's own reflected classes (the device condition, the overlay button
// over a switcher), registered with the core through the objects-library
// factory that the application lists last.

#include "Core/ObjectLibrary.h"

#include <memory>
#include <string>

namespace ox
{
class IVell;
class CVell;

class CGameObjectsLibrary final : public IObjectLibrary
{
public:
    explicit CGameObjectsLibrary(IVell* core);
    std::string GetName() const override { return m_Name; }
    IVell* GetCore() const { return m_Core; }

    // The library while one lives, else null.
    static std::shared_ptr<CGameObjectsLibrary> GetInstance();

private:
    std::string m_Name = "Game";
    IVell* m_Core = nullptr;
};

// The factory: a library when none lives yet; otherwise the pointer stays
// empty and the core registers nothing for the call.
void GameObjectsLibrary(IVell* core, std::shared_ptr<IObjectLibrary>& library);
} // namespace ox
