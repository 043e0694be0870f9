#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "RTTI/ClassField.h"
#include "WidgetDeclare.h"
#include "Widgets/ProgressBars.h"
#include "Widgets/WidgetServices.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProgressBar, "CProgressBar", 0)

namespace
{
constexpr float kProgressBarWidth = 212.0f;
constexpr float kProgressBarHeight = 33.0f;

// The fields whose change lays the bar's images out again.
bool ShapesProgressBar(const std::string& name)
{
    return name == "Height" || name == "Width" || name == "Horizontal Mode" || name == "Wrap Bar UV" ||
           name == "Top Margin" || name == "Bottom Margin" || name == "Left Margin" || name == "Right Margin";
}

void GiveTexture(const std::shared_ptr<IGfxImage2D>& image, const std::string& source)
{
    if (image)
        image->SetImageName(WidgetResolveImageName(source));
}
} // namespace

bool CProgressBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProgressBar;
    using widgets::AsImageFile;
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalMode, "", "Horizontal Mode"));
    type->AddField(OX_RTTI_FIELD(type, C, m_WrapBarUV, "", "Wrap Bar UV"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TopMargin, "", "Top Margin"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BottomMargin, "", "Bottom Margin"));
    type->AddField(OX_RTTI_FIELD(type, C, m_LeftMargin, "", "Left Margin"));
    type->AddField(OX_RTTI_FIELD(type, C, m_RightMargin, "", "Right Margin"));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BackgroundSource, "", "Background Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the background of the progress "
               "bar."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BarSource, "", "Bar Source"))) << FieldDescription{
        "Name of the image file to be used as a texture for the bar of the progress bar."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_ForegroundSource, "", "Foreground Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the foreground of the progress "
               "bar."};
    return true;
}

void CProgressBar::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseProgressBar::Initialize(hierarchy);
    m_Background = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    m_Foreground = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    m_Bar = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    for (const std::shared_ptr<IGfxImage2D>& image : {m_Background, m_Foreground, m_Bar})
        if (image)
            image->SetAlphaMode(EGfxAlphaMode::DEFAULT);
    ApplyTextures();
    SetWidth(kProgressBarWidth);
    SetHeight(kProgressBarHeight);
}

void CProgressBar::ApplyTextures()
{
    GiveTexture(m_Background, m_BackgroundSource);
    GiveTexture(m_Foreground, m_ForegroundSource);
    GiveTexture(m_Bar, m_BarSource);
}

void CProgressBar::UpdateLayerVisibility()
{
    const bool visible = IsVisible();
    const std::pair<const std::shared_ptr<IGfxImage2D>*, const std::string*> layers[] = {
        {&m_Background, &m_BackgroundSource}, {&m_Foreground, &m_ForegroundSource}, {&m_Bar, &m_BarSource}};
    for (const auto& [image, source] : layers)
        if (*image)
            (*image)->SetVisible(visible && !source->empty());
}

void CProgressBar::OnCreate(bool loaded)
{
    CBaseProgressBar::OnCreate(loaded);
    if (!loaded)
        UpdateLayerVisibility();
}

void CProgressBar::OnLoad()
{
    CBaseProgressBar::OnLoad();
    ApplyTextures();
    UpdateLayerVisibility();
    m_GeometryDirty = true;
}

void CProgressBar::OnVisibilityChange()
{
    CBaseProgressBar::OnVisibilityChange();
    UpdateLayerVisibility();
}

void CProgressBar::OnPropertyChange(const CClassField& field)
{
    CBaseProgressBar::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (ShapesProgressBar(name))
    {
        m_GeometryDirty = true;
        return;
    }
    if (name == "Background Source")
        GiveTexture(m_Background, m_BackgroundSource);
    else if (name == "Bar Source")
        GiveTexture(m_Bar, m_BarSource);
    else if (name == "Foreground Source")
        GiveTexture(m_Foreground, m_ForegroundSource);
    else
        return;
    UpdateLayerVisibility();
}

void CProgressBar::Update(float deltaTime)
{
    CBaseProgressBar::Update(deltaTime);
    if (m_GeometryDirty)
        UpdateGeometry();
}

void CProgressBar::UpdateGeometry()
{
    const float width = CWidget::GetWidth();
    const float height = CWidget::GetHeight();
    if (m_Background)
        m_Background->SetSize(width, height);
    if (m_Foreground)
        m_Foreground->SetSize(width, height);
    if (m_Bar)
    {
        const float value = GetProgress();
        float innerWidth = width - m_LeftMargin - m_RightMargin;
        float innerHeight = height - m_TopMargin - m_BottomMargin;
        if (m_HorizontalMode)
            innerWidth *= value;
        else
            innerHeight *= value;
        m_Bar->SetSize(innerWidth, innerHeight);
        // Revealed from the top-left corner, or the whole texture stretched.
        if (m_WrapBarUV)
            m_Bar->SetTextureRect(0.0f, 0.0f, 1.0f, 1.0f);
        else if (m_HorizontalMode)
            m_Bar->SetTextureRect(0.0f, 0.0f, value, 1.0f);
        else
            m_Bar->SetTextureRect(0.0f, 0.0f, 1.0f, value);
        matrix4 transform;
        transform.m[12] = m_LeftMargin;
        transform.m[13] = m_TopMargin;
        m_Bar->SetTransform(transform);
    }
    m_GeometryDirty = false;
}

void CProgressBar::AssignRenderPriorities(bool)
{
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    if (!renderer)
        return;
    for (const std::shared_ptr<IGfxImage2D>& image : {m_Background, m_Bar, m_Foreground})
        if (image)
            image->SetRenderPriority(static_cast<uint32_t>(renderer->NextId()));
}
} // namespace ox
