#pragma once

// An editor tool on a widget: its "Generate hitmap" button turns an image
// (a PNG or DDS file, by default the widget's texture) into a one-bit hit map
// written beside the image, and points the widget's "Hitmap file" at it.

#include "Widgets/Components/WidgetComponent.h"

#include <string>

namespace ox
{
class CWidgetHitmapComponent : public CWidgetComponent
{
    OX_RTTI_CLASS(CWidgetHitmapComponent, CWidgetComponent)
public:
    void OnPropertyChange(const CClassField& field) override;

private:
    void Generate();

    int32_t m_GenerationMode = 0;
    int32_t m_GenerationQuality = 0;
    std::string m_GenerationBase;
};
} // namespace ox
