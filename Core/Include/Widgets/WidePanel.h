#pragma once

// A widget that shows one wide image (an image made of several textures).

#include "Widgets/Widget.h"

#include <memory>
#include <string>

namespace ox
{
class IGfxWideImage2D;

class CWidePanel : public CWidget
{
    OX_RTTI_CLASS(CWidePanel, CWidget)
public:
    // Gives the widget the size of its image: the height first, then the width.
    virtual void AdjustToTextureSize();

    const std::string& GetTextureName() const { return m_TextureName; }
    void SetWideImage(std::shared_ptr<IGfxWideImage2D> image) { m_WideImage = std::move(image); }

private:
    std::string m_TextureName;
    unsigned char m_AlphaBlendMode = 0;
    std::shared_ptr<IGfxWideImage2D> m_WideImage;
};
} // namespace ox
