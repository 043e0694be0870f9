// Run-time copies of objects: the source with its subtree is saved into a
// record (XML, or the older binary layout) and loaded again under the target
// parent. The GUID pre-pass gives the copy GUIDs of its own (the source still
// holds every GUID of the record), its internal references and trigger
// connections follow the copy, and the copy is constructed, started and
// entered into the location as its new place requires. Templates are objects
// of the project that are copied this way under a requested name.

#include "HierarchyAndObjects/Hierarchy.h"

#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "InlineList.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <string>

namespace ox
{
namespace
{
const char* const kCreateFromTemplate = "ox::CHierarchy::CreateFromTemplate";

using GatheredObjects = TInlineList<std::shared_ptr<CHierarchyObject>, 256>;

// The object and its descendants, parents before children, children in order.
void GatherSubtree(const std::shared_ptr<CHierarchyObject>& object, GatheredObjects& out)
{
    out.Add(object);
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
    {
        if (std::shared_ptr<CHierarchyObject> child = object->GetChild(i))
            GatherSubtree(child, out);
    }
}

// Gives the source "<name>_cloned" for the time of the save when it is
// copied under its own parent; restores the name when it goes.
class CTemporaryCloneName
{
public:
    CTemporaryCloneName(CHierarchyObject& source, const CHierarchyObject& parent) : m_Source(source)
    {
        if (source.GetParentRaw() != &parent)
            return;
        m_SavedName = source.GetName();
        m_Renamed = source.SetName(m_SavedName + "_cloned");
    }
    ~CTemporaryCloneName() { Restore(); }
    CTemporaryCloneName(const CTemporaryCloneName&) = delete;
    CTemporaryCloneName& operator=(const CTemporaryCloneName&) = delete;

    void Restore()
    {
        if (!m_Renamed)
            return;
        m_Renamed = false;
        if (!m_Source.SetName(m_SavedName))
            m_Source.AssignName(m_SavedName);
    }

private:
    CHierarchyObject& m_Source;
    std::string m_SavedName;
    bool m_Renamed = false;
};

// The copy is the parent's new last child: it is constructed, started under
// a parent that plays and entered in a hierarchy that is in its location.
std::shared_ptr<CHierarchyObject> FinishCopy(const std::shared_ptr<CHierarchyObject>& parent,
                                             uint32_t countBefore)
{
    const uint32_t count = parent->GetChildCount();
    if (count != countBefore + 1)
        return nullptr;
    std::shared_ptr<CHierarchyObject> copy = parent->GetChild(count - 1);
    if (!copy)
        return nullptr;

    GatheredObjects objects;
    GatherSubtree(copy, objects);
    for (size_t i = 0; i < objects.Size(); ++i)
    {
        if (!objects[i]->WasConstructed())
            objects[i]->InvokeConstruct();
    }
    if (parent->IsPlaying())
    {
        for (size_t i = 0; i < objects.Size(); ++i)
        {
            if (!objects[i]->IsPlaying())
                objects[i]->InvokeBeginPlay();
        }
    }
    std::shared_ptr<CHierarchy> hierarchy = parent->GetHierarchy();
    if (hierarchy && hierarchy->IsInLocation())
    {
        for (size_t i = 0; i < objects.Size(); ++i)
            objects[i]->EnterLocation();
    }
    return copy;
}
} // namespace

std::shared_ptr<CHierarchyObject> CHierarchy::CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent,
                                                          SCloneContext& context)
{
    if (!source || !parent)
        return nullptr;
    std::shared_ptr<CHierarchy> target = parent->GetHierarchy();
    if (!target)
        return nullptr;
    const uint32_t countBefore = parent->GetChildCount();

    std::shared_ptr<IXMLNode> node = CreateXMLNode();
    if (!node)
        return nullptr;
    {
        CTemporaryCloneName name(*source, *parent);
        std::shared_ptr<CHierarchy> own = source->GetHierarchy();
        CHierarchy& saving = own ? *own : *this;
        if (!saving.SaveSubtreeXml(*node, *source))
            return nullptr;
    }
    target->LoadSubtreeXml(*node, parent, context);
    return FinishCopy(parent, countBefore);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent)
{
    SCloneContext context;
    return CloneObject(source, parent, context);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                              const std::shared_ptr<CHierarchyObject>& parent, SCloneContext& context)
{
    if (!source || !parent)
        return nullptr;
    // The copy belongs where its parent is: objects linked under a parent of
    // another hierarchy would be owned by the wrong table.
    std::shared_ptr<CHierarchy> target = parent->GetHierarchy();
    if (!target)
        return nullptr;
    const uint32_t countBefore = parent->GetChildCount();

    std::shared_ptr<MemoryStream> stream = Util::CreateMemoryStream();
    std::shared_ptr<IStreamWriter> writer = stream ? Util::CreateStreamWriter(stream, false) : nullptr;
    if (!writer)
        return nullptr;
    {
        CTemporaryCloneName name(*source, *parent);
        if (!SaveLegacy(*writer, *source))
            return nullptr;
    }
    if (!stream->Seek(0, STREAM_SEEK_BEGIN))
        return nullptr;
    std::shared_ptr<IStreamReader> reader = Util::CreateStreamReader(stream, false);
    if (!reader)
        return nullptr;
    SHierarchyLoadParams params;
    params.m_KeepReplacer = context.m_WantReplacer;
    target->LoadFromStreamWithoutRoot(*reader, parent, params);
    if (context.m_WantReplacer)
        context.m_Replacer = params.m_Replacer;
    return FinishCopy(parent, countBefore);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                              const std::shared_ptr<CHierarchyObject>& parent)
{
    SCloneContext context;
    return CloneObjectBinary(source, parent, context);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CreateFromTemplate(std::string_view name, std::string_view templateName,
                               const std::shared_ptr<CHierarchyObject>& parent, int contentKind)
{
    const std::string templateText(templateName);
    if (!parent)
    {
        OX_LOG_ERROR(kCreateFromTemplate, 1, "No parent in CreateFromTemplate!");
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> owner = GetOwner();
    auto* project = dynamic_cast<IHierarchyOwnerRole*>(owner.get());
    if (!project)
    {
        OX_LOG_ERROR(kCreateFromTemplate, 1, "No Project in CreateFromTemplate!");
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> source = project->FindTemplate(templateName, contentKind);
    if (!source)
    {
        OX_LOG_ERROR(kCreateFromTemplate, 1, "Unable to find template %s!", templateText.c_str());
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> copy = CloneObject(source, parent);
    if (!copy)
    {
        OX_LOG_ERROR(kCreateFromTemplate, 1, "Failed to clone template %s!", templateText.c_str());
        return nullptr;
    }
    copy->SetName(name);
    return copy;
}
} // namespace ox
