#include "LowLevel/RendererCommon.h"
#include "LowLevel/Shader.h"
#include "LowLevel/ShaderVariables.h"

#include <algorithm>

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

std::shared_ptr<IShaderVarsSet> cRendererCommon::CreateShaderVarsSet()
{
    return std::make_shared<cShaderVarsSet>();
}

void cRendererCommon::SetCustomShader(const char* name, const std::shared_ptr<IShaderVarsSet>&)
{
    using CommonHelpers::sCachedCustomShader;
    if (!name || !*name)
    {
        m_CurrentCustomShader.reset();
        return;
    }
    if (m_CurrentCustomShader && m_CurrentCustomShader->m_Name == name)
        return;
    for (const std::shared_ptr<sCachedCustomShader>& cached : m_CustomShaderCache)
        if (cached && cached->m_Name == name)
        {
            m_CurrentCustomShader = cached;
            return;
        }
    for (const std::shared_ptr<CommonHelpers::sCustomShaderSource>& source : m_CustomShaderSources)
    {
        if (!source || source->m_Name != name)
            continue;
        OX_LOG_INFO("cRendererCommon::SetCustomShader", 0, "Create cached custom shader '%s'", name);
        auto entry = std::make_shared<sCachedCustomShader>();
        if (CreateCustomShader(source->m_Name, source->m_VertexText.c_str(), source->m_PixelText.c_str(),
                               *entry))
        {
            m_CustomShaderCache.push_back(entry);
            m_CurrentCustomShader = entry;
            OX_LOG_INFO("cRendererCommon::SetCustomShader", 0, "Compilation succesfull - shader cached");
        }
        else
        {
            m_CurrentCustomShader.reset();
        }
        return;
    }
    // An unknown name must not leave an unrelated custom shader drawing: the
    // state shaders draw instead.
    m_CurrentCustomShader.reset();
    if (std::find(m_UnknownCustomShaders.begin(), m_UnknownCustomShaders.end(), name) ==
        m_UnknownCustomShaders.end())
    {
        m_UnknownCustomShaders.emplace_back(name);
        OX_LOG_WARNING("cRendererCommon::SetCustomShader", 0, "Unknown custom shader '%s'", name);
    }
}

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
