#include "Widgets/WidgetServices.h"

#include "Input/IInput.h"
#include "Input/IWidgetsInputManager.h"
#include "Interfaces/Resources/IGfxFont.h"

namespace ox
{
SWidgetServices& WidgetServices()
{
    static SWidgetServices services;
    return services;
}

std::shared_ptr<IGfxFont> WidgetFont(const std::string& name)
{
    const auto& getFont = WidgetServices().m_GetFont;
    return getFont ? getFont(name) : nullptr;
}

bool WidgetTranslate(const std::string& key, std::string& result)
{
    const auto& translate = WidgetServices().m_Translate;
    if (translate)
        return translate(key, result);
    result = key;
    return false;
}

bool WidgetIsDictionaryText(const std::string& text)
{
    const auto& test = WidgetServices().m_IsDictionaryText;
    return test ? test(text) : HasTextReference(text);
}

bool HasTextReference(const std::string& text)
{
    const size_t open = text.find("$(");
    return open != std::string::npos && text.find(')', open + 2) != std::string::npos;
}

int32_t WidgetPlatformCode()
{
    const auto& platform = WidgetServices().m_PlatformCode;
    return platform ? platform() : 0;
}

vec2 WidgetWindowSize()
{
    const auto& size = WidgetServices().m_WindowSize;
    return size ? size() : vec2{1024.0f, 768.0f};
}

float WidgetDpi()
{
    const auto& dpi = WidgetServices().m_Dpi;
    return dpi ? dpi() : 96.0f;
}

std::string WidgetLanguage()
{
    const auto& language = WidgetServices().m_Language;
    return language ? language() : std::string();
}

std::string WidgetResolveImageName(const std::string& name)
{
    const auto& resolve = WidgetServices().m_ResolveImageName;
    std::string file;
    if (resolve && !name.empty() && resolve(name, file))
        return file;
    return name;
}

std::shared_ptr<IInput> WidgetEngineInput()
{
    const auto& input = WidgetServices().m_Input;
    return input ? input() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> WidgetInputManager()
{
    const std::shared_ptr<IInput> input = WidgetEngineInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}

bool WidgetEditingMode()
{
    const auto& editing = WidgetServices().m_EditingMode;
    return editing && editing();
}
} // namespace ox
