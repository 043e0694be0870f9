// The declarations of the 2-D scene classes and of the tap indicator.

#include "Objects/Scene2D.h"
#include "Objects/TapIndicator.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"

#include <cstddef>

// A field of a zooming description held by the class.
#define OX_SCENE_DESC_FIELD(type, Class, desc, member, group, name)                                          \
    ::ox::rtti::MakeMemberField<decltype(::ox::SZoomingDesc::member)>(                                       \
        ::ox::MakeFieldKey((type)->GetName(), group, name),                                                  \
        offsetof(Class, desc) + offsetof(::ox::SZoomingDesc, member))

namespace ox
{
OX_RTTI_IMPLEMENT(CBaseScene2D, "CBaseScene2D", 0)
OX_RTTI_IMPLEMENT(CScene2D, "CScene2D", 0)
OX_RTTI_IMPLEMENT(CNonWideScene2D, "CNonWideScene2D", 0)
OX_RTTI_IMPLEMENT(CWideScene2D, "CWideScene2D", 0)
OX_RTTI_IMPLEMENT(CTapIndicator, "CTapIndicator", 0)

namespace
{
constexpr const char* kSceneImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; VELL image "
                                          "(*.vellimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
} // namespace

bool CBaseScene2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBaseScene2D;
    type->AddField(OX_RTTI_FIELD(type, C, m_SceneType, "Atlas", "Scene Type")) << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_TextureDownscalePolicy, "Atlas", "Texture Downscale Policy"))
        << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_RenderTextureName, "", "Render Texture Name"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShaderMod, "", "Scene Shader Modifier")) << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_RenderTextureDownscale, "", "Render Texture Downscale"));
    type->AddFunction(MakeFunctionDef("SetShaderMod", &C::SetShaderMod));
    type->AddFunction(MakeFunctionDef("GetShaderMod", &C::GetShaderMod));
    type->AddField(OX_RTTI_FIELD(type, C, m_SceneSize, "", "Scene Size"));
    type->AddTriggerDef(MakeTriggerDef<void()>("AnimEnded"));
    return true;
}

bool CScene2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScene2D;
    type->AddField(OX_RTTI_FIELD(type, C, m_Size, "", "Size"));
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &C::OnWindowChanged));
    return true;
}

bool CNonWideScene2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CNonWideScene2D;
    type->AddField(OX_SCENE_DESC_FIELD(type, C, m_Desc, m_TopLeft, "Visible rect", "Top left"));
    type->AddField(OX_SCENE_DESC_FIELD(type, C, m_Desc, m_BottomRight, "Visible rect", "Bottom right"));
    type->AddField(
        OX_SCENE_DESC_FIELD(type, C, m_Desc, m_AllowDeformation, "Visible rect", "Allow deformation"));
    type->AddField(
        OX_SCENE_DESC_FIELD(type, C, m_Desc, m_StartPositionAlign, "Visible rect", "Start position align"));
    type->AddField(OX_SCENE_DESC_FIELD(type, C, m_Desc, m_MaxZoom, "Zooming options", "Max zoom"))
        << FieldFlags{0x40};
    type->AddField(
        OX_SCENE_DESC_FIELD(type, C, m_Desc, m_MaxZoomFactor, "Zooming options", "Max zoom factor"));
    type->AddField(
        OX_SCENE_DESC_FIELD(type, C, m_Desc, m_AllowUserDragging, "Zooming options", "Allow user dragging"));
    type->AddField(
        OX_SCENE_DESC_FIELD(type, C, m_Desc, m_AllowUserZooming, "Zooming options", "Allow user zooming"));
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &C::OnWindowChanged));
    return true;
}

bool CWideScene2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWideScene2D;
    type->AddField(OX_SCENE_DESC_FIELD(type, C, m_DesignDesc, m_MaxZoom, "Zooming options", "Max zoom"))
        << FieldFlags{0x40};
    type->AddField(
        OX_SCENE_DESC_FIELD(type, C, m_DesignDesc, m_MaxZoomFactor, "Zooming options", "Max zoom factor"));
    type->AddField(OX_SCENE_DESC_FIELD(type, C, m_DesignDesc, m_AllowUserDragging, "Zooming options",
                                       "Allow user dragging"));
    type->AddField(OX_SCENE_DESC_FIELD(type, C, m_DesignDesc, m_AllowUserZooming, "Zooming options",
                                       "Allow user zooming"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BackgroundTexture, "", "Background Texture"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{kSceneImageFilter}
        << FieldDescription{"A filename of the texture to use as the scene's background."};
    type->AddField(OX_RTTI_FIELD(type, C, m_AlternativeBackground, "", "Alternative Background"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{kSceneImageFilter}
        << FieldDescription{"A filename of the texture to use as the scene's alternative background."};
    type->AddField(OX_RTTI_FIELD(type, C, m_CurrentBackground, "", "Current Background"));
    // Saved data of the dialogs scene carries the scene type under this key.
    type->AddField(OX_RTTI_FIELD(type, C, m_SceneType, "", "Scene Type"));
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &C::OnWindowChanged));
    return true;
}

bool CTapIndicator::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "Events", "OnPlay")) << FieldFlags{CFF_LIST});
    return true;
}

void CTapIndicator::Play()
{
    m_Played = true;
    FireActions("OnPlay");
}
} // namespace ox
