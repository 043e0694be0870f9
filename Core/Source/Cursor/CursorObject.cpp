#include "Cursor/CursorObject.h"

#include "Cursor/CursorServices.h"
#include "Cursor/ICursor.h"
#include "FileSystem/IFileSystem.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Utilities/Log.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CCursorObject, "CCursorObject", 0)

namespace
{
constexpr int32_t kCursorRenderGroup = 14;

void SetOverlaySource(const std::shared_ptr<IGfxImage2D>& image)
{
    if (const auto& set = CursorServices().m_SetOverlaySource)
        set(image);
}
} // namespace

bool CCursorObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

CCursorObject::CCursorObject()
{
    SetRenderGroup(static_cast<EVellRenderGroup::TYPE>(kCursorRenderGroup));
}

std::shared_ptr<IGfxImage2D> CCursorObject::LoadImage(const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (const auto found = m_Images.find(name); found != m_Images.end())
        return found->second;
    const SCursorServices& services = CursorServices();
    const std::shared_ptr<IFileSystem> fileSystem = services.m_FileSystem ? services.m_FileSystem() : nullptr;
    const bool exists = (fileSystem && fileSystem->FileExists(name)) ||
                        (services.m_AtlasHasTexture && services.m_AtlasHasTexture(name));
    if (!exists)
    {
        OX_LOG_ERROR("ox::CCursorObject::LoadImage", 1, "Failed to load cursor image: %s", name.c_str());
        return nullptr;
    }
    const auto image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!image)
        return nullptr;
    image->Load();
    m_Images[name] = image;
    image->SetImageName(name);
    image->SetVisible(false);
    return image;
}

bool CCursorObject::SetCursorImage(const std::string& name, const vec2& hotSpot, const vec2& scale,
                                   float rotation, const color& tint)
{
    if (name.empty())
    {
        SetOverlaySource(nullptr);
        return false;
    }
    if (m_Image)
        m_Image->SetVisible(false);
    m_Image = LoadImage(name);
    SetOverlaySource(m_Image);
    if (!m_Image)
        return false;
    m_ImageSize = vec2{m_Image->GetTextureWidth(), m_Image->GetTextureHeight()};
    m_Image->SetSize(m_ImageSize.x, m_ImageSize.y);
    m_Image->SetVisible(m_Visible);
    m_Image->SetColor(tint);
    // The hot spot is an offset from the image centre; the pivot, which the
    // position moves, sits on it.
    SetPivot(vec2{static_cast<float>(static_cast<int32_t>(m_ImageSize.x / 2.0f + hotSpot.x + 0.5f)),
                  static_cast<float>(static_cast<int32_t>(hotSpot.y + m_ImageSize.y / 2.0f + 0.5f))});
    SetScale(scale);
    SetRotationAbsolute(rotation);
    return true;
}

void CCursorObject::SetVisible(bool visible)
{
    m_Visible = visible;
    if (m_Image)
        m_Image->SetVisible(visible);
    if (visible)
        FollowPointer();
}

void CCursorObject::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
    if (const auto& getCursor = CursorServices().m_Cursor)
        if (const std::shared_ptr<ICursor> cursor = getCursor())
            cursor->SetCursorByName(-1, "Default");
}

void CCursorObject::Update(float deltaTime)
{
    CHierarchyObject2D::Update(deltaTime);
    if (const auto& offset = CursorServices().m_SetOverlayOffset)
        offset(GetPivot());
}

void CCursorObject::PreRender()
{
    CHierarchyObject2D::PreRender();
    if (m_Visible)
        SetOverlaySource(m_Image);
    FollowPointer();
}

void CCursorObject::FollowPointer()
{
    vec2 position;
    if (const auto& pointer = CursorServices().m_PointerPosition; pointer && pointer(position))
        SetPositionAbsolute(position);
}
} // namespace ox
