#pragma once

// A 2-D scene: the root of what a map draws. Minimal: only its class, which
// the project looks for to place tap indicators; the scene-object subsystem
// completes it.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CBaseScene2D : public CHierarchyObject
{
    OX_RTTI_CLASS(CBaseScene2D, CHierarchyObject)
public:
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
    float m_SceneRect[4] = {0.0f, 0.0f, 1024.0f, 768.0f};
};
} // namespace ox
