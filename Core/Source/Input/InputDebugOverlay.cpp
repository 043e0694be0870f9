// The input debug overlay: what the input system believes, printed every
// frame to the renderer's debug text for developers.

#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/IHierarchy.h"
#include "Input/IInput.h"
#include "Input/InputDebugText.h"
#include "Input/InputEventsProxy.h"
#include "Input/InputServices.h"
#include "Input/WidgetsInputManager.h"
#include "Interfaces/IGfxRenderer.h"
#include "Interfaces/Resources/GfxFont.h"
#include "Widgets/Widget.h"

#include <cstdio>
#include <vector>

namespace ox
{
namespace
{
constexpr uint32_t kOverlayFlags = 5;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const color kGrey{0.2f, 0.2f, 0.2f, 1.0f};
const color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

void Print(const std::string& text, const color& lineColor)
{
    if (const auto& print = InputServices().m_PrintDebugText)
        print(text, lineColor, 1.0f);
}

std::string PositionText(const vec2& position)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g:%g", position.x, position.y);
    return text;
}

} // namespace

// The width of a text in the debug font: the start of its last glyph plus
// that glyph's extent; 0 for an empty text or without the font.
float MeasureDebugText(const std::string& text)
{
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    if (text.empty() || !renderer)
        return 0.0f;
    const std::shared_ptr<IGfxFont> font = renderer->GetFont("OstraDebugFont");
    const auto* measured = dynamic_cast<const CGfxFont*>(font.get());
    if (!measured)
        return 0.0f;
    std::vector<float> positions(text.size()), widths(text.size());
    measured->MeasureGlyphsRaw(text, text.size(), positions.data(), widths.data());
    return positions.back() + widths.back();
}

// Drops the name's leading dotted parts until the line fits the width.
std::string FitDottedName(const std::string& label, std::string name, float width)
{
    while (MeasureDebugText(label + name) > width)
    {
        const size_t dot = name.find('.');
        if (dot == std::string::npos)
            break;
        name.erase(0, dot + 1);
    }
    return label + name;
}

bool CWidgetsInputManager::DrawDebugInfo()
{
    const auto& hasFlags = InputServices().m_HasDebugFlags;
    if (!hasFlags || !hasFlags(kOverlayFlags) || !HierarchyServices().m_Renderer)
        return false;
    const std::shared_ptr<IInput> input = InputObject();

    std::string line;
    if (input)
    {
        if (const std::shared_ptr<CWidget> under = WidgetAt(input->GetLastInputPosition()))
        {
            const auto& screen = InputServices().m_ScreenSize;
            const float width = screen ? static_cast<float>(screen().x) : 0.0f;
            line = FitDottedName("Last input pos widget: ", under->GetNameAbsolute(), width);
        }
    }
    Print(line, kWhite);
    Print("", kWhite);

    Print("Input filter: " + m_filter.GetDescription(), kWhite);
    for (const std::weak_ptr<CHierarchyObject>& used : m_filter.GetUsedWidgets())
    {
        const std::shared_ptr<CHierarchyObject> widget = used.lock();
        std::string text = "Input filter used widget: " + (widget ? widget->GetNameAbsolute() : "empty ptr");
        if (m_filter.IsForceNoFilter())
            text += "(force no filter)";
        Print(text, kGrey);
    }
    if (m_activeWidgetProxy)
        DrawProxyLines(*m_activeWidgetProxy, MOUSE_SEQUENCE_ID);
    for (const auto& [id, proxy] : m_sequenceProxies)
        if (proxy)
            DrawProxyLines(*proxy, id);
    return true;
}

void CWidgetsInputManager::DrawProxyLines(CInputEventsProxy& proxy, int32_t sequenceId)
{
    const std::shared_ptr<CWidget> widget = proxy.GetWidget();
    if (!widget)
        return;
    const std::string name = widget->GetNameAbsolute();
    const std::string where = PositionText(widget->GetPositionAbsolute());
    if (proxy.IsOver())
        Print("Mouse over: " + name + " " + where, kGreen);
    if (proxy.IsDragOver())
        Print(std::string(GestureTypeName(static_cast<EGestureType>(proxy.GetDragOverKind()))) +
                  " over: " + name + " " + where,
              kWhite);
    const std::shared_ptr<IInput> input = InputObject();
    for (int32_t button = 0; button < 3; ++button)
    {
        if (!proxy.IsButtonDown(button))
            continue;
        const std::string key = input ? input->GetKeyName(input->MouseButtonToKey(button)) : std::string();
        Print(key + " down: " + name, kGreen);
    }
    for (int32_t kind = 0; kind < CInputEventsProxy::kGestureKinds; ++kind)
    {
        const auto type = static_cast<EGestureType>(kind);
        if (!proxy.IsGestureActive(type))
            continue;
        std::string text = GestureTypeName(type);
        if (type == EGestureType::Grab && proxy.GetLastGrabInfo().fastGrab)
            text += "-fast";
        text += " (sequence: " + std::to_string(sequenceId) + ") gesture on: " + name;
        Print(text, kBlue);
    }
    if (const std::shared_ptr<CInputEventsProxy> over = proxy.GetDragOverProxy())
        DrawProxyLines(*over, sequenceId);
}
} // namespace ox
