#pragma once

// A widget that shows one texture through a wide-image drawable (an image
// made of several textures), held while "Texture Name" is not empty.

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
    CWidePanel();

    // Gives the widget the size of its image: the height first, then the width.
    virtual void AdjustToTextureSize();

    const std::string& GetTextureName() const { return m_TextureName; }
    // Stores a different name and reports the change; the same name does nothing.
    void SetTextureName(const std::string& name);
    const std::shared_ptr<IGfxWideImage2D>& GetWideImage() const { return m_WideImage; }

    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;

private:
    // Makes the drawable when there is none and gives it the blend mode,
    // colour, size, texture and visibility.
    void SetUpImage();
    void RemoveImage();

    std::string m_TextureName;
    unsigned char m_AlphaBlendMode = 0;
    std::shared_ptr<IGfxWideImage2D> m_WideImage;
};
} // namespace ox
