#include "LowLevel/RendererCommon.h"
#include "LowLevel/Shader.h"

#include "Utilities/Log.h"

#include <cstdio>
#include <sstream>

namespace ox
{
namespace CommonHelpers
{
void BindStandardVariables(sCachedShader& entry)
{
    for (int i = 0; i < 8; ++i)
    {
        entry.m_TextureHandles[i] = 0;
        entry.m_ReservedHandles[i] = 0;
        entry.m_StageColorHandles[i] = 0;
    }
    cShader* shader = entry.m_Shader.get();
    if (!shader)
        return;
    for (int i = 0; i < 8; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "StageColor%d", i);
        entry.m_StageColorHandles[i] = shader->GetVariableHandle(name);
    }
    entry.m_World = shader->GetVariableHandle("World");
    entry.m_View = shader->GetVariableHandle("View");
    entry.m_Proj = shader->GetVariableHandle("Proj");
    entry.m_WorldView = shader->GetVariableHandle("WorldView");
    entry.m_WorldViewProj = shader->GetVariableHandle("WorldViewProj");
    entry.m_GammaCorrection = shader->GetVariableHandle("GammaCorrection");
    entry.m_InvRTSize = shader->GetVariableHandle("InvRTSize");
}
} // namespace CommonHelpers

void cRendererCommon::SetActiveShader(const std::shared_ptr<cShader>& shader)
{
    if (m_ActiveShader.lock() == shader)
        return;
    m_ActiveShader = shader;
    m_DirtyFlags |= RD_SHADER;
}

bool cRendererCommon::SelectAndSetStateShader(const CommonHelpers::sShaderStateDesc& desc)
{
    using CommonHelpers::sCachedShader;
    bool result = true;
    std::shared_ptr<sCachedShader> entry;
    for (const std::shared_ptr<sCachedShader>& cached : m_StateShaderCache)
        if (cached && cached->m_Desc.m_Hash == desc.m_Hash)
        {
            entry = cached;
            break;
        }
    if (!entry)
    {
        OX_LOG_INFO("cRendererCommon::SelectAndSetStateShader", 0,
                    "There is no cached shader for following state:");
        std::istringstream lines(desc.Describe());
        for (std::string line; std::getline(lines, line);)
            OX_LOG_INFO("cRendererCommon::SelectAndSetStateShader", 0, "%s", line.c_str());
        entry = std::make_shared<sCachedShader>();
        bool built = false;
        if (IsShaderCompilerAvailable())
        {
            OX_LOG_WARNING("cRendererCommon::SelectAndSetStateShader", 0, "Creating new shader");
            built = BuildStateShader(desc, *entry);
            if (!built)
                OX_LOG_ERROR("cRendererCommon::SelectAndSetStateShader", 0,
                             "Failed to create new shader - creating cached shader from default template");
        }
        else
        {
            OX_LOG_ERROR("cRendererCommon::SelectAndSetStateShader", 0,
                         "Shader compiler is not available - creating cached shader from default template");
        }
        if (!built)
        {
            result = false;
            if (m_DefaultTemplateShader)
                *entry = *m_DefaultTemplateShader;
            entry->m_Desc = desc;
        }
        m_StateShaderCache.push_back(entry);
    }
    m_CurrentStateShader = entry;
    SetActiveShader(entry->m_Shader);
    return result;
}
} // namespace ox
