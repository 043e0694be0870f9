#include "Resources/ResourceInfoGathering.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/Walks.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"

#include <memory>

namespace ox::resinfo
{
namespace
{
// Variant kinds of string properties.
constexpr uint32_t kFileNameKind = 12;
constexpr uint32_t kLocalisedTextKind = 14;
// Longer texts are never the name of a voice file.
constexpr size_t kMaxVoiceKeyLength = 200;

std::shared_ptr<CHierarchyObjectCollection> FindOfClass(const CHierarchyObject& root,
                                                        std::string_view className)
{
    CRTTISystem* rtti = CRTTISystem::Get();
    if (rtti == nullptr)
        return nullptr;
    std::shared_ptr<CClassTypeInfo> type = rtti->FindTypeByName(className, true);
    if (!type)
        return nullptr;
    return root.FindChildrenOfType(type.get());
}

template <class Visit>
void ForEachOfClass(const CHierarchyObject& root, std::string_view className, Visit&& visit)
{
    std::shared_ptr<CHierarchyObjectCollection> found = FindOfClass(root, className);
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
} // namespace

std::string GetPropertyByName(const CHierarchyObject& object, const std::string& name)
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

void GatherSoundsAndTexts(CHierarchyObject& root, IFileSystem* fileSystem, std::vector<std::string>& sounds,
                          std::vector<std::string>& textKeys)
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

void GatherHOItems(CHierarchyObject& root, std::vector<std::string>& names,
                   std::vector<std::string>& pictures)
{
    ForEachOfClass(root, "CHOItem",
                   [&](const CHierarchyObject& item)
                   {
                       AddPair(names, pictures, GetPropertyByName(item, "HO Item name"),
                               GetPropertyByName(item, "Texture Name"));
                   });
    ForEachOfClass(root, "CItem",
                   [&](const CHierarchyObject& item)
                   {
                       const std::string picture = GetPropertyByName(item, "Texture Name");
                       AddPair(names, pictures, GetPropertyByName(item, "Item name"), picture);
                       AddPair(names, pictures, GetPropertyByName(item, "Item name (multiple instances)"),
                               picture);
                   });
    ForEachOfClass(root, "CItemV2Def",
                   [&](const CHierarchyObject& item)
                   {
                       AddPair(names, pictures, GetPropertyByName(item, "Item Name"),
                               GetPropertyByName(item, "Default Texture Name"));
                   });
}
} // namespace ox::resinfo
