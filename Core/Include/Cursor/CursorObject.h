#pragma once

// Draws the pointer as an image drawable when the hardware cursor cannot show
// it (scaling, rotation, a failed build). The cursor alone decides when it is
// shown.

#include "HierarchyAndObjects/HierarchyObject2D.h"

#include <map>
#include <string>

namespace ox
{
class IGfxImage2D;

class CCursorObject : public CHierarchyObject2D
{
    OX_RTTI_CLASS(CCursorObject, CHierarchyObject2D)
public:
    CCursorObject();

    void Update(float deltaTime) override;
    void PreRender() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void SetVisible(bool visible) override;
    // Shows the named image with the hot spot (pixels from the image centre)
    // on the pivot; false for an empty name or an image that does not load.
    virtual bool SetCursorImage(const std::string& name, const vec2& hotSpot, const vec2& scale,
                                float rotation, const color& tint);

    const vec2& GetImageSize() const { return m_ImageSize; }
    bool IsCursorVisible() const { return m_Visible; }
    size_t GetLoadedImageCount() const { return m_Images.size(); }

private:
    std::shared_ptr<IGfxImage2D> LoadImage(const std::string& name);
    void FollowPointer();

    std::shared_ptr<IGfxImage2D> m_Image;
    std::map<std::string, std::shared_ptr<IGfxImage2D>> m_Images;
    bool m_Visible = false;
    vec2 m_ImageSize;
};
} // namespace ox
