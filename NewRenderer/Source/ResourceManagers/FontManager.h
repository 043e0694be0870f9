#pragma once

// The renderer's fonts by lower-case name, over the font instances they
// share: fonts whose descriptions give one id (source, generation size,
// outline) use one instance, loaded once.

#include "Interfaces/Resources/GfxFont.h"
#include "ResourceManagers/ResourceManager.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ox
{
class CGfxFontInstance;

class CGfxFontManager final : public CResourceManager<CGfxFont>
{
public:
    CGfxFontManager();
    ~CGfxFontManager() override;

    ResourcePtr Create(const std::string& lowName) override;
    // One font no longer uses the instance; the last one drops it.
    virtual void ReleaseInstance(const std::string& id);
    // Bumps every instance's generation and refreshes its baked pages, on
    // the main thread (posted there from any other).
    void SyncAllInstances();
    // Test view: the instance of an id, empty when there is none.
    std::shared_ptr<CGfxFontInstance> FindInstance(const std::string& id);

private:
    std::map<std::string, std::shared_ptr<CGfxFontInstance>> m_instances;
    // Names looked up without a definition, already reported.
    std::set<std::string> m_undefinedNames;
};
} // namespace ox
