// Content reports: what the resource tools and the check of missing
// translations collect from a whole tree (texts, sounds, fonts and item
// names). They read the tree and change nothing.

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/Walks.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace
{
// Variant kinds of string properties.
constexpr uint32_t kFileNameKind = 12;
constexpr uint32_t kLocalisedTextKind = 14;
// Longer texts are never the name of a voice file.
constexpr size_t kMaxVoiceKeyLength = 200;

// The objects of a class, however the caller looks for them.
using FindOfClass = std::function<std::shared_ptr<CHierarchyObjectCollection>(const CClassTypeInfo*)>;

template <class Visit> void ForEachOfClass(const FindOfClass& find, std::string_view className, Visit&& visit)
{
    const std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    const std::shared_ptr<CHierarchyObjectCollection> found = find(type.get());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
    {
        if (object)
            visit(*object);
    }
}

void AddPair(std::vector<std::string>& names, std::vector<std::string>& pictures, std::string name,
             const std::string& picture)
{
    if (name.empty() || picture.empty())
        return;
    names.push_back(std::move(name));
    pictures.push_back(picture);
}

void GatherItemPairs(const FindOfClass& find, std::vector<std::string>& names,
                     std::vector<std::string>& pictures)
{
    ForEachOfClass(find, "CHOItem",
                   [&](const CHierarchyObject& item)
                   {
                       AddPair(names, pictures, CHierarchy::GetPropertyByName(item, "HO Item name"),
                               CHierarchy::GetPropertyByName(item, "Texture Name"));
                   });
    ForEachOfClass(find, "CItem",
                   [&](const CHierarchyObject& item)
                   {
                       const std::string picture = CHierarchy::GetPropertyByName(item, "Texture Name");
                       AddPair(names, pictures, CHierarchy::GetPropertyByName(item, "Item name"), picture);
                       AddPair(names, pictures,
                               CHierarchy::GetPropertyByName(item, "Item name (multiple instances)"),
                               picture);
                   });
    ForEachOfClass(find, "CItemV2Def",
                   [&](const CHierarchyObject& item)
                   {
                       AddPair(names, pictures, CHierarchy::GetPropertyByName(item, "Item Name"),
                               CHierarchy::GetPropertyByName(item, "Default Texture Name"));
                   });
}
} // namespace

std::string CHierarchy::GetPropertyByName(const CHierarchyObject& object, std::string_view name)
{
    const size_t count = object.GetPropertyCount();
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CClassField> field = object.GetPropertyField(i);
        if (!field || field->GetName() != name)
            continue;
        std::string text;
        object.GetPropertyText(field->GetGroup(), field->GetName(), text);
        return text;
    }
    return {};
}

void CHierarchy::GatherSoundsAndTexts(CHierarchyObject& root, IFileSystem* fileSystem,
                                      std::vector<std::string>& sounds, std::vector<std::string>& textKeys)
{
    walks::PreOrder(root,
                    [&](CHierarchyObject& object)
                    {
                        const size_t count = object.GetPropertyCount();
                        for (size_t i = 0; i < count; ++i)
                        {
                            std::shared_ptr<CClassField> field = object.GetPropertyField(i);
                            if (!field)
                                continue;
                            const uint32_t kind = field->GetVariantKind();
                            if (kind != kLocalisedTextKind && kind != kFileNameKind)
                                continue;
                            std::string text;
                            if (!object.GetPropertyText(field->GetGroup(), field->GetName(), text))
                                continue;
                            if (kind == kLocalisedTextKind)
                            {
                                textKeys.push_back(text);
                                if (fileSystem != nullptr && text.size() < kMaxVoiceKeyLength)
                                {
                                    std::string voice = text + ".snd";
                                    if (fileSystem->FileExists(voice))
                                        sounds.push_back(std::move(voice));
                                }
                            }
                            else if (text.find(".snd") != std::string::npos && fileSystem != nullptr &&
                                     fileSystem->FileExists(text))
                            {
                                sounds.push_back(std::move(text));
                            }
                        }
                        return walks::Continue;
                    });
}

void CHierarchy::GatherHOItems(CHierarchyObject& root, std::vector<std::string>& names,
                               std::vector<std::string>& pictures)
{
    // A class that is not registered has no objects.
    GatherItemPairs([&root](const CClassTypeInfo* type)
                    { return type ? root.FindChildrenOfType(type) : nullptr; },
                    names, pictures);
}

void CHierarchy::GatherItemNames(std::vector<std::string>& names, std::vector<std::string>& textures)
{
    // FindObjects reports a class that is not registered and finds nothing.
    GatherItemPairs([this](const CClassTypeInfo* type) { return FindObjects(type); }, names, textures);
}

void CHierarchy::GatherSounds(std::vector<std::string>& texts, std::vector<std::string>& sounds)
{
    if (m_Root)
    {
        GatherSoundsAndTexts(*m_Root, HierarchyServices().m_FileSystem, sounds, texts);
    }
}

void CHierarchy::GatherMissingLocaleKeys(std::string& text)
{
    const std::function<bool(const std::string&)>& hasKey = HierarchyServices().m_LocaleHasKey;
    if (m_Root)
    {
        walks::PreOrder(*m_Root,
                        [&](CHierarchyObject& object)
                        {
                            const size_t count = object.GetPropertyCount();
                            for (size_t i = 0; i < count; ++i)
                            {
                                std::shared_ptr<CClassField> field = object.GetPropertyField(i);
                                if (!field || field->GetVariantKind() != kLocalisedTextKind)
                                    continue;
                                std::string value;
                                if (!object.GetPropertyText(field->GetGroup(), field->GetName(), value) ||
                                    value.empty() || (hasKey && hasKey(value)))
                                    continue;
                                text += object.GetNameAbsolute();
                                text += ";\t";
                                text += field->GetFullName();
                                text += ";\t";
                                text += value;
                                text += "\n";
                            }
                            return walks::Continue;
                        });
    }
    text += "\n\n";
}

bool CHierarchy::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    // The existing root only: a report must not make a default one.
    if (!m_Root)
    {
        return false;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    GetAllObjects(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        object->GatherFontTexts(pairs);
    }
    return true;
}
} // namespace ox
