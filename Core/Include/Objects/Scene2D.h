#pragma once

// A 2-D scene: the root of what a map draws. Minimal: its class, which the
// project looks for to place tap indicators, the mapping of screen points
// into the scene (the identity until scenes scroll and zoom) and the visible
// rectangle (the design rectangle until then); the scene-object subsystem
// completes it.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "Utilities/MathTypes.h"

#include <cstdint>

namespace ox
{
class CBaseScene2D : public CHierarchyObject
{
    OX_RTTI_CLASS(CBaseScene2D, CHierarchyObject)
public:
    // The design rectangle the scenes show until they scroll and zoom.
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;

    virtual vec2 ScreenToScene(const vec2& point) const { return point; }
    // Left, top, right, bottom in scene coordinates: the stand-in shows the
    // whole rectangle it covers.
    virtual void GetVisibleRect(float& left, float& top, float& right, float& bottom) const
    {
        CBaseScene2D::GetSceneRect(left, top, right, bottom);
    }
    // The rectangle the scene covers (x0, y0) to (x1, y1); full-screen panels
    // cover it. The stand-in keeps the default game window.
    virtual void GetSceneRect(float& x0, float& y0, float& x1, float& y1) const
    {
        x0 = m_SceneRect[0];
        y0 = m_SceneRect[1];
        x1 = m_SceneRect[2];
        y1 = m_SceneRect[3];
    }
    void SetSceneRect(float x0, float y0, float x1, float y1)
    {
        m_SceneRect[0] = x0;
        m_SceneRect[1] = y0;
        m_SceneRect[2] = x1;
        m_SceneRect[3] = y1;
    }

private:
    float m_SceneRect[4] = {0.0f, 0.0f, kDesignWidth, kDesignHeight};
};

// A scene that fits wide screens; its "Scene Type" tells its use (7: the
// dialogs scene).
class CWideScene2D : public CBaseScene2D
{
    OX_RTTI_CLASS(CWideScene2D, CBaseScene2D)
public:
    int32_t GetSceneType() const { return m_SceneType; }
    void SetSceneType(int32_t type) { m_SceneType = type; }

private:
    int32_t m_SceneType = 0;
};
} // namespace ox
