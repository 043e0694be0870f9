// Texture resource hierarchies: every texture of a project as an entry in
// the state groups "used", "unused" and "missing", carrying the atlas settings
// designers edit.

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectResources.h"
#include "Resources/TextureInfoManager.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <array>

namespace ox
{
namespace
{
constexpr const char* kStateGroups[] = {"missing", "used", "unused"};
// The state group of each ETextureUsage.
constexpr std::array<const char*, 3> kGroupOfState = {"used", "unused", "missing"};

std::vector<std::shared_ptr<CHierarchyObject>> CollectEntries(const CHierarchyObject& group)
{
    std::shared_ptr<CHierarchyObjectCollection> found =
        group.FindChildrenOfType(CProject_TextureResource::GetStaticTypeInfoRaw());
    return found ? found->GetObjects() : std::vector<std::shared_ptr<CHierarchyObject>>{};
}

void EnsureStateGroups(CHierarchyObject& textures)
{
    for (const char* name : kStateGroups)
    {
        if (!textures.FindChild(name))
            textures.CreateChildObject("CProject_TextureResources", name);
    }
}

// Gives a child that stands in the way of a new entry the first free name
// "<name>_<n>".
void RenameClashingChild(CHierarchyObject& object, const std::string& name)
{
    for (uint32_t n = 1; object.GetName() == name; ++n)
        object.SetName(object.GetName() + "_" + std::to_string(n));
}

void RenameClashingChildOf(CHierarchyObject& group, const std::string& name)
{
    if (std::shared_ptr<CHierarchyObject> clash = group.FindChild(name))
        RenameClashingChild(*clash, name);
}
} // namespace

std::shared_ptr<CHierarchyObject> CTextureInformationManager::LoadResourcesRoot(std::string_view fileName)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(fileName, true, false);
    hierarchy->Load(fileName, true);
    std::shared_ptr<CHierarchyObjectCollection> roots =
        hierarchy->FindObjects(CProject_ResourcesRoot::GetStaticTypeInfoRaw());
    if (roots && roots->GetObjects().size() == 1)
    {
        m_LoadedResources = hierarchy;
        return roots->GetObjects().front();
    }
    hierarchy->Finalize(1);
    return nullptr;
}

std::shared_ptr<CHierarchy>
CTextureInformationManager::CreateResourcesHierarchy(std::string_view fileName,
                                                     const std::shared_ptr<CHierarchy>& project)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(fileName, true, false);
    BuildResources(*hierarchy, project);
    hierarchy->Save(fileName, "..\\..\\Game\\data\\Game\\");
    return hierarchy;
}

std::shared_ptr<CHierarchy>
CTextureInformationManager::UpdateResourcesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy,
                                                     const std::shared_ptr<CHierarchy>& project)
{
    if (hierarchy)
        BuildResources(*hierarchy, project);
    return hierarchy;
}

void CTextureInformationManager::BuildResources(CHierarchy& hierarchy,
                                                const std::shared_ptr<CHierarchy>& project)
{
    NotifyStarted();
    std::shared_ptr<CHierarchyObject> root;
    std::shared_ptr<CHierarchyObjectCollection> roots =
        hierarchy.FindObjects(CProject_ResourcesRoot::GetStaticTypeInfoRaw());
    if (roots && !roots->GetObjects().empty())
        root = roots->GetObjects().front();
    else
        root = hierarchy.CreateObject("resources", "CProject_ResourcesRoot", nullptr);
    if (root)
    {
        GatherTextureInformation(project);
        SynchronizeTextureResources(root);
    }
    NotifyFinished();
}

void CTextureInformationManager::SynchronizeTextureResources(const std::shared_ptr<CHierarchyObject>& root)
{
    std::shared_ptr<CHierarchyObject> textures = root ? root->FindChild("textures") : nullptr;
    m_SynchronizingProgress = 0.0f;
    ReportProgress();
    SendMessage("Synchronizing texture resource hierarchies...");
    if (textures)
        SynchronizeExistingTextureResources(textures);
    else
        CreateTextureResources(root);
    m_SynchronizingProgress = 1.0f;
    ReportProgress();
}

void CTextureInformationManager::CreateTextureResources(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return;
    std::shared_ptr<CHierarchyObject> textures =
        root->CreateChildObject("CProject_TextureResources", "textures");
    if (!textures)
        return;
    EnsureStateGroups(*textures);
    const std::pair<const char*, const TextureMap*> order[] = {
        {"used", &m_Used}, {"missing", &m_Missing}, {"unused", &m_Unused}};
    for (const auto& [groupName, map] : order)
    {
        std::shared_ptr<CHierarchyObject> group = textures->FindChild(groupName);
        if (!group)
            continue;
        for (const auto& [key, descriptor] : *map)
        {
            auto entry = std::static_pointer_cast<CProject_TextureResource>(
                ostra_dynamic_cast<CProject_TextureResource>(std::static_pointer_cast<CRttiClass>(
                    group->CreateChildObject("CProject_TextureResource", key))));
            if (!entry)
                continue;
            entry->SetAtlasCategory(0);
            entry->SetForceCommonGroup(false);
            entry->SetExcludeFromAtlas(false);
        }
    }
}

void CTextureInformationManager::SynchronizeExistingTextureResources(
    const std::shared_ptr<CHierarchyObject>& textures)
{
    EnsureStateGroups(*textures);

    // Settings flow back into the descriptors; entries of vanished textures go.
    for (const std::shared_ptr<CHierarchyObject>& object : CollectEntries(*textures))
    {
        auto* entry = ostra_dynamic_cast<CProject_TextureResource>(object.get());
        if (!entry)
            continue;
        std::shared_ptr<TextureDescriptor> descriptor = GetTextureDescriptor(entry->GetName());
        if (!descriptor)
            continue;
        descriptor->m_AtlasCategory = entry->GetAtlasCategory();
        descriptor->m_ExcludeFromAtlas = entry->IsExcludedFromAtlas();
        descriptor->m_ForceCommonGroup = entry->IsForcedIntoCommonGroup();
        descriptor->m_AtlasDownscaleFactor = entry->GetAtlasDownscaleFactor();
    }
    for (const std::shared_ptr<CHierarchyObject>& entry : CollectEntries(*textures))
    {
        if (!GetTextureDescriptor(entry->GetName()))
        {
            if (std::shared_ptr<CHierarchy> hierarchy = entry->GetHierarchy())
                hierarchy->RemoveObject(entry);
        }
    }

    for (const std::shared_ptr<CHierarchyObject>& entry : CollectEntries(*textures))
    {
        const int32_t state = GetTextureState(entry->GetName());
        if (GetResourceGroupState(*entry) != state)
            MoveObjectToGroup(textures, state, entry);
    }

    const std::pair<const char*, const TextureMap*> order[] = {
        {"missing", &m_Missing}, {"used", &m_Used}, {"unused", &m_Unused}};
    for (const auto& [groupName, map] : order)
    {
        std::shared_ptr<CHierarchyObject> group = textures->FindChild(groupName);
        if (!group)
            continue;
        const std::vector<std::shared_ptr<CHierarchyObject>> entries = CollectEntries(*group);
        for (const auto& item : *map)
        {
            const std::string& key = item.first;
            const bool present = std::any_of(entries.begin(), entries.end(),
                                             [&key](const auto& entry) { return entry->GetName() == key; });
            if (present)
                continue;
            RenameClashingChildOf(*group, key);
            group->CreateChildObject("CProject_TextureResource", key);
        }
    }
}

int32_t CTextureInformationManager::GetResourceGroupState(const CHierarchyObject& entry)
{
    const CHierarchyObject* current = entry.GetParentRaw();
    while (current && current->GetParentRaw() && !ostra_dynamic_cast<CProject_TextureResources>(current))
        current = current->GetParentRaw();
    if (!current)
        return TU_MISSING;
    const std::string& name = current->GetName();
    if (name == "used")
        return TU_USED;
    if (name == "unused")
        return TU_UNUSED;
    return TU_MISSING;
}

void CTextureInformationManager::MoveObjectToGroup(const std::shared_ptr<CHierarchyObject>& textures,
                                                   int32_t state,
                                                   const std::shared_ptr<CHierarchyObject>& entry)
{
    std::shared_ptr<CHierarchyObject> target;
    if (textures && state >= 0 && state < static_cast<int32_t>(kGroupOfState.size()))
        target = textures->FindChild(kGroupOfState[state]);
    if (!target || !entry)
    {
        OX_LOG_WARNING("ox::CTextureInformationManager::MoveObjectToGroup", 3,
                       "Failed to move resource to given group. Group isn't exist!");
        return;
    }

    // The sub-groups between the entry and its state group, outermost first.
    std::vector<std::string> path;
    for (const CHierarchyObject* ancestor = entry->GetParentRaw();
         ancestor && !ostra_dynamic_cast<CProject_TextureResources>(ancestor);
         ancestor = ancestor->GetParentRaw())
    {
        path.push_back(ancestor->GetName());
    }
    std::reverse(path.begin(), path.end());

    std::shared_ptr<CHierarchyObject> current = target;
    for (const std::string& name : path)
    {
        std::shared_ptr<CHierarchyObject> child = current->FindChild(name);
        if (child && ostra_dynamic_cast<CProject_Group>(child.get()))
        {
            current = child;
            continue;
        }
        std::shared_ptr<CHierarchyObject> created = current->CreateChildObject("CProject_Group", name);
        if (!created)
            return;
        current = created;
    }
    RenameClashingChildOf(*current, entry->GetName());
    if (std::shared_ptr<CHierarchy> hierarchy = entry->GetHierarchy())
        hierarchy->MoveObject(entry, current, false);
}
} // namespace ox
