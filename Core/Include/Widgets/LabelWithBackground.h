#pragma once

// A label drawn over a background image that follows its text, as a whole
// or line by line.

#include "Widgets/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IGfxImage2D;

class CLabelWithBackground : public CLabel
{
    OX_RTTI_CLASS(CLabelWithBackground, CLabel)
public:
    enum : uint32_t
    {
        AdjustBackgroundFlag = 0x100000,
        BackgroundPerLineFlag = 0x200000,
        NoBackgroundInEmptyLineFlag = 0x400000,
    };

    CLabelWithBackground();
    ~CLabelWithBackground() override;

    // Nothing happens when the name is the current one; otherwise the change
    // is reported as an edit of "Background Texture".
    void SetBackgroundTexture(const std::string& name);
    const std::string& GetBackgroundTexture() const { return m_BackgroundTexture; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetBackgrounds() const { return m_Backgrounds; }

    // Sizes and places the backgrounds around the lines (one per line or one
    // for all); removes them without a texture.
    void UpdateBackgrounds();
    // Makes exactly count backgrounds, new ones beneath the text.
    bool PrepareBackgrounds(uint32_t count);

    void TransformColor() override;
    void Deinitialize(uint32_t reason) override;
    void OnPropertyChange(const CClassField& field) override;

protected:
    void OnLinesPositioned() override { UpdateBackgrounds(); }

private:
    // The label's absolute colour with the background's alpha; transparent
    // for an empty line when asked.
    color BackgroundColor(uint32_t line);
    void RemoveBackgrounds();
    bool IsFlagSet(uint32_t flag) const { return (m_BoolFields & flag) != 0; }

    std::vector<std::shared_ptr<IGfxImage2D>> m_Backgrounds;
    std::string m_BackgroundTexture;
    vec2 m_BackgroundOffset{30.0f, 10.0f};
    float m_BackgroundAlphaMultiplier = 0.6f;
};
} // namespace ox
