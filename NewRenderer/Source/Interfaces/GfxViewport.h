#pragma once

// The part of a render target a draw request covers, in fractions of the
// target's size, with its clear colour and whether it is cleared.

#include "Utilities/MathTypes.h"

namespace ox
{
class CGfxViewport;

class IGfxViewport
{
public:
    virtual ~IGfxViewport() = default;
    virtual float GetX() const = 0;
    virtual float GetY() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual bool SetRect(float x, float y, float width, float height) = 0;
    virtual bool GetClearEnabled() const = 0;
    virtual bool SetClearEnabled(bool enabled) = 0;
    virtual const color* GetClearColor() const = 0;
    virtual bool SetClearColor(const color& value) = 0;
    virtual const CGfxViewport* AsViewport() const = 0;
    virtual CGfxViewport* AsViewport() = 0;
};

class CGfxViewport final : public IGfxViewport
{
public:
    float GetX() const override { return m_X; }
    float GetY() const override { return m_Y; }
    float GetWidth() const override { return m_Width; }
    float GetHeight() const override { return m_Height; }
    bool SetRect(float x, float y, float width, float height) override
    {
        m_X = x;
        m_Y = y;
        m_Width = width;
        m_Height = height;
        return true;
    }
    bool GetClearEnabled() const override { return m_ClearEnabled; }
    bool SetClearEnabled(bool enabled) override
    {
        m_ClearEnabled = enabled;
        return true;
    }
    const color* GetClearColor() const override { return &m_ClearColor; }
    bool SetClearColor(const color& value) override
    {
        m_ClearColor = value;
        return true;
    }
    const CGfxViewport* AsViewport() const override { return this; }
    CGfxViewport* AsViewport() override { return this; }

private:
    color m_ClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 1.0f;
    float m_Height = 1.0f;
    bool m_ClearEnabled = true;
};
} // namespace ox
