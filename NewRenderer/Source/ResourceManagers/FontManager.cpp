#include "ResourceManagers/FontManager.h"

#include "Interfaces/GfxFontServices.h"
#include "Interfaces/GfxRenderer.h"
#include "ResourceManagers/FontInstance.h"
#include "Threading/Thread.h"
#include "Utilities/Utilities.h"

namespace ox
{
CGfxFontManager::CGfxFontManager() : CResourceManager<CGfxFont>("ox::CGfxFontManager::~CGfxFontManager") {}

CGfxFontManager::~CGfxFontManager() = default;

CGfxFontManager::ResourcePtr CGfxFontManager::Create(const std::string& lowName)
{
    ScopedLock lock(GetLock());
    const SGfxFontServices& services = GfxFontServices();
    SGfxFontDescription description;
    if (!CGfxRenderer::LookupFontDefinition(lowName, description))
    {
        // Drawables ask again every frame: say it once per name.
        if (m_undefinedNames.insert(lowName).second)
            OX_LOG_WARNING("ox::CGfxFontManager::Create", 0, "No definition for font %s.", lowName.c_str());
        return nullptr;
    }
    const std::string id = services.GetFontKey(description);
    std::shared_ptr<CGfxFontInstance>& instance = m_instances[id];
    if (!instance)
    {
        CharacterSet characters;
        if (services.m_GetFaceCharacters)
            services.m_GetFaceCharacters(description.m_Source, description.m_GenSize,
                                         description.m_OutlineSize, characters);
        instance = CGfxFontInstance::Create();
        if (instance->Load(description, characters))
        {
            if (instance->GetFontName() != id)
                OX_ASSERT_HANDLER(__FILE__, __LINE__, "ox::CGfxFontManager::Create",
                                  "pInstance->GetFontName() == fontId");
        }
        else
            OX_LOG_ERROR("ox::CGfxFontManager::Create", 0, "Failed to load data for font %s (%s).",
                         lowName.c_str(), id.c_str());
    }
    // Every font that takes the instance counts: one font's reload must not
    // drop an instance another still uses.
    ++instance->m_useCount;
    if (!instance->GetFontInfo())
        return nullptr;
    return CGfxFont::Create(lowName, instance, description);
}

void CGfxFontManager::ReleaseInstance(const std::string& id)
{
    ScopedLock lock(GetLock());
    const auto found = m_instances.find(id);
    if (found == m_instances.end() || found->second->m_useCount <= 0)
        return;
    if (--found->second->m_useCount == 0)
        m_instances.erase(found);
}

void CGfxFontManager::SyncAllInstances()
{
    if (!IsMainThread())
    {
        Util::RunOnMainThread(
            []
            {
                CGfxRenderer* renderer = CGfxRenderer::GetInstance();
                if (CGfxFontManager* manager = renderer ? renderer->GetFontManager() : nullptr)
                    manager->SyncAllInstances();
            },
            0);
        return;
    }
    ScopedLock lock(GetLock());
    for (auto& [id, instance] : m_instances)
    {
        instance->BumpGeneration();
        instance->SyncTextures();
    }
}

std::shared_ptr<CGfxFontInstance> CGfxFontManager::FindInstance(const std::string& id)
{
    ScopedLock lock(GetLock());
    const auto found = m_instances.find(id);
    return found != m_instances.end() ? found->second : nullptr;
}
} // namespace ox
