// The XML form of a hierarchy file (".vellmap"):
//
//   <HIERARCHY MAJOR_VERSION="1" MINOR_VERSION="0">
//     <METADATA><RTTI_DICTIONARY>...</RTTI_DICTIONARY></METADATA>
//     <OBJECT CLASSNAME=".." GUID=".." HIDDEN="1" NAME="..">   (HIDDEN only when hidden)
//       <SCHEMA>...</SCHEMA>                                    (only when not empty)
//       <OBJECT ...>...</OBJECT>                                (saved children, in order)
//     </OBJECT>
//   </HIERARCHY>
//
// A saved hierarchy holds one top-level OBJECT, its root; a saved selection
// one per selected object. Loading creates the objects through the same GUID
// pre-pass and after-load pass as the binary form.

#include "HierarchyAndObjects/Hierarchy.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchySaveContext.h"
#include "HierarchyFileSupport.h"
#include "IO/FileStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "RTTI/GameTextSaver.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <string>

namespace ox
{
namespace
{
const char* const kXmlLoad = "ox::CHierarchy::Load";
const char* const kSave = "ox::CHierarchy::Save";

// The first child element named OBJECT, or null.
IXMLNode* FirstObjectElement(const IXMLNode& node)
{
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        IXMLNode* child = node.GetChildAt(i);
        if (child && child->IsName("OBJECT"))
            return child;
    }
    return nullptr;
}
} // namespace

// ---- Loading -----------------------------------------------------------------------

bool CHierarchy::LoadXmlFile(std::string_view path, const std::shared_ptr<CHierarchyObject>* parent,
                             bool clear, SHierarchyLoadParams& params)
{
    const std::string file(path);
    IFileSystem* files = HierarchyFileSystem();
    std::shared_ptr<IStreamReader> reader = files ? files->ReadStream(file, false) : nullptr;
    if (!reader)
    {
        OX_LOG_ERROR(kXmlLoad, 1, "Failed to load hierarchy: %s,", file.c_str());
        return false;
    }
    std::shared_ptr<IXMLNode> node = LoadXMLNode(reader);
    if (!node)
    {
        OX_LOG_ERROR(kXmlLoad, 1, "Failed to crate XML from hierarchy file: %s,", file.c_str());
        return false;
    }
    return parent ? DoLoadFromNode(*node, *parent, params) : LoadFromNode(*node, clear, params);
}

bool CHierarchy::LoadFromNode(IXMLNode& node, bool clear)
{
    SHierarchyLoadParams params;
    return LoadFromNode(node, clear, params);
}

bool CHierarchy::LoadFromNode(IXMLNode& node, bool clear, SHierarchyLoadParams& params)
{
    // A document without objects is refused before anything is cleared.
    if (node.GetChildCount() == 0)
        return false;
    ScopedLock lock(CreationLock());
    if (clear)
        Clear(0);
    return DoLoadFromNode(node, nullptr, params);
}

bool CHierarchy::DoLoadFromNode(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent)
{
    SHierarchyLoadParams params;
    return DoLoadFromNode(node, parent, params);
}

bool CHierarchy::DoLoadFromNode(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams& params)
{
    if (node.GetChildCount() == 0)
        return false;
    ScopedLock lock(CreationLock());
    std::shared_ptr<CGuidReplacer> replacer = CreateGuidReplacer(node);

    // Under a parent the file's root is not created: its children go there.
    // A saved document starts with METADATA, so the root is the first OBJECT.
    IXMLNode* container = &node;
    if (parent)
    {
        IXMLNode* first = FirstObjectElement(node);
        if (first && std::string_view(first->GetAttribute("CLASSNAME")) == "CHierarchyRoot")
            container = first;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> loaded;
    for (uint32_t i = 0; i < container->GetChildCount(); ++i)
    {
        IXMLNode* element = container->GetChildAt(i);
        if (!element || !element->IsName("OBJECT"))
            continue;
        if (std::shared_ptr<CHierarchyObject> object = DoLoadNode(*element, parent, replacer))
            loaded.push_back(object);
    }
    FinishHierarchyLoad(*this, loaded, replacer, params);
    if (params.m_CollectObjects)
        params.m_LoadedObjects.insert(params.m_LoadedObjects.end(), loaded.begin(), loaded.end());
    return true;
}

// ---- Saving ------------------------------------------------------------------------

bool CHierarchy::SaveToNode(const SHierarchyXmlSaveContext& context)
{
    if (!context.m_Node)
        return false;
    IXMLNode& node = *context.m_Node;
    const bool whole = !context.m_Objects && context.m_ObjectCount == 0;
    node.SetName("HIERARCHY");
    CGameTextSaver saver;
    if (!saver.InitTextSaver(node))
        return false;
    if (whole)
    {
        if (m_Root)
            SaveObjectNode(*node.AddChild(), *m_Root, &saver, true);
        SetModified(false);
    }
    else if (context.m_Objects)
    {
        for (size_t i = 0; i < context.m_ObjectCount; ++i)
        {
            if (CHierarchyObject* object = context.m_Objects[i])
                SaveObjectNode(*node.AddChild(), *object, &saver, true);
        }
    }
    return saver.CloseTextSave();
}

bool CHierarchy::SaveToXmlStream(const std::shared_ptr<IStreamWriter>& writer)
{
    SetModified(false);
    std::shared_ptr<IXMLNode> node = CreateXMLNode();
    if (!node)
        return false;
    SHierarchyXmlSaveContext context;
    context.m_Node = node.get();
    return SaveToNode(context) && node->SaveToStream(writer);
}

bool CHierarchy::Save(std::string_view fileName, std::string_view folder)
{
    IFileSystem* files = HierarchyFileSystem();
    std::shared_ptr<IStreamWriter> writer = files ? files->WriteStream(fileName, folder, 0) : nullptr;
    if (!writer)
    {
        OX_LOG_ERROR(kSave, 1, "Failed to save hierarchy: %s, in path: %s", std::string(fileName).c_str(),
                     std::string(folder).c_str());
        return false;
    }
    // The file takes the new content only when all of it was written.
    return Util::FinishWrite(*writer, SaveToXmlStream(writer));
}

bool CHierarchy::Save(std::string_view fileName, std::string_view folder, CHierarchyObject& object)
{
    SetModified(false);
    IFileSystem* files = HierarchyFileSystem();
    const uint32_t flags =
        files && !files->IsInRootPaths(folder) ? uint32_t(WRITE_STREAM_OUTSIDE_ROOTDIRS) : 0u;
    std::shared_ptr<IStreamWriter> writer = files ? files->WriteStream(fileName, folder, flags) : nullptr;
    if (!writer)
    {
        OX_LOG_ERROR(kSave, 1, "Failed to save hierarchy: %s, in path: %s", std::string(fileName).c_str(),
                     std::string(folder).c_str());
        return false;
    }
    std::shared_ptr<IXMLNode> node = CreateXMLNode();
    if (!node)
        return Util::FinishWrite(*writer, false);
    CHierarchyObject* objects[] = {&object};
    SHierarchyXmlSaveContext context;
    context.m_Node = node.get();
    context.m_Objects = objects;
    context.m_ObjectCount = 1;
    return Util::FinishWrite(*writer, SaveToNode(context) && node->SaveToStream(writer));
}
} // namespace ox
