#include "Widgets/ProgressBars.h"

#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProgressBar, "CProgressBar", 0)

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
} // namespace ox
