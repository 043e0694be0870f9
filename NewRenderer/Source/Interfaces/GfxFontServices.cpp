#include "Interfaces/GfxFontServices.h"

#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"

#include <cmath>

namespace ox
{
std::string MakeFontKey(const std::string& source, float genSize, float outlineSize)
{
    std::string key;
    key.reserve(source.size() + 16);
    for (const char c : source)
    {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        key.push_back(upper == '.' ? '_' : upper);
    }
    key += "_" + std::to_string(static_cast<long long>(std::floor(genSize * 64.0f + 0.5f)));
    if (outlineSize != 0.0f)
        key += "_O" + std::to_string(static_cast<long long>(std::floor(outlineSize * 64.0f + 0.5f)));
    return key;
}

std::string SGfxFontServices::GetFontKey(const SGfxFontDescription& description) const
{
    if (m_GetFontKey)
        return m_GetFontKey(description);
    return MakeFontKey(description.m_Source, description.m_GenSize, description.m_OutlineSize);
}

std::shared_ptr<IStream> SGfxFontServices::OpenFile(const std::string& path) const
{
    if (m_OpenFile)
        return m_OpenFile(path);
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    IGfxCore* core = renderer ? renderer->GetCore() : nullptr;
    return core ? core->ReadStream(path) : nullptr;
}

SGfxFontServices& GfxFontServices()
{
    static SGfxFontServices services;
    return services;
}
} // namespace ox
