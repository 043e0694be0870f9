#include "HierarchyAndObjects/Hierarchy.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/VisibleObject.h"
#include "HierarchyAndObjects/Walks.h"
#include "ObjectSelf.h"
#include "Platform/Platform.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/ValueText.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ox
{
std::shared_ptr<CHierarchy> CHierarchy::Create(std::string_view name, bool editMode, bool preferBinary)
{
    auto hierarchy = std::make_shared<CHierarchy>(name, editMode, preferBinary);
    hierarchy->m_Self = hierarchy;
    hierarchy->m_Initialized = true;
    return hierarchy;
}

CHierarchy::CHierarchy(std::string_view name, bool editMode, bool preferBinary)
    : m_Name(name), m_EditMode(editMode), m_PreferBinary(preferBinary)
{
    m_Guid = MakeGuid();
}

CHierarchy::~CHierarchy()
{
    if (m_Initialized)
    {
        Finalize(0);
    }
}

Mutex& CHierarchy::CreationLock()
{
    static Mutex lock;
    return lock;
}

VELL_GUID CHierarchy::MakeGuid() const
{
    return Util::CreateVellGuid(m_InstanceNumber);
}

// ---- Creation and linking ------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHierarchy::CreateObject(std::string_view name, std::string_view className,
                                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    return DoCreateObject(MakeGuid(), name, className, parent, false);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CreateObject(std::string_view name, const CClassTypeInfo* type,
                                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    return DoCreateObject(MakeGuid(), name, type, parent, false);
}

std::shared_ptr<CHierarchyObject> CHierarchy::DoCreateObject(const VELL_GUID& guid, std::string_view name,
                                                             std::string_view className,
                                                             const std::shared_ptr<CHierarchyObject>& parent,
                                                             bool loading, bool replace)
{
    ScopedLock lock(CreationLock());
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!type)
    {
        OX_LOG_ERROR("ox::CHierarchy::DoCreateObject", 1, "Failed to find class: %s",
                     std::string(className).c_str());
        return nullptr;
    }
    return DoCreateObject(guid, name, type.get(), parent, loading, replace);
}

std::shared_ptr<CHierarchyObject> CHierarchy::DoCreateObject(const VELL_GUID& guid, std::string_view name,
                                                             const CClassTypeInfo* type,
                                                             const std::shared_ptr<CHierarchyObject>& parent,
                                                             bool loading, bool replace)
{
    static const char* const kFunction = "ox::CHierarchy::DoCreateObject";
    ScopedLock lock(CreationLock());
    if (!type || !type->IsType(CHierarchyObject::GetStaticTypeInfoRaw()))
    {
        return nullptr;
    }
    std::string objectName(name);
    if (parent && parent->FindChildRaw(objectName))
    {
        objectName = MakeUniqueName(*parent, objectName);
    }
    auto existing = m_Objects.find(guid);
    if (existing != m_Objects.end())
    {
        if (loading)
        {
            OX_LOG_ERROR(kFunction, 1, "Object with guid %s already exists in hierarchy %s. Skipping",
                         GuidToString(guid).c_str(), m_Name.c_str());
            return nullptr;
        }
        // Only a class change or a reload may put a new object in the place of
        // a live one; anything else would orphan the object the table holds.
        if (!replace && existing->second)
        {
            OX_LOG_ERROR(kFunction, 1, "Object with guid %s already exists in hierarchy %s. Skipping",
                         GuidToString(guid).c_str(), m_Name.c_str());
            return nullptr;
        }
    }
    std::shared_ptr<CRttiClass> created = const_cast<CClassTypeInfo*>(type)->CreateInstance(guid, objectName);
    std::shared_ptr<CHierarchyObject> object = ostra_dynamic_cast<CHierarchyObject>(created);
    if (!object)
    {
        return nullptr;
    }
    m_Objects[guid] = object;
    ObjectTable::Register(*object);
    object->Initialize(GetSelf());
    object->OnCreate(loading);
    if (m_ResourcesLoaded)
    {
        object->LoadResources();
        object->OnLoadResources();
    }
    DoAddChild(parent, object);
    m_ObjectListValid = false;
    if (!loading)
    {
        object->InvokeConstruct();
        if (m_BeginPlayCalled && (!parent || parent->IsPlaying()))
        {
            object->InvokeBeginPlay();
        }
    }
    return object;
}

std::string CHierarchy::MakeUniqueName(const CHierarchyObject& parent, std::string_view name)
{
    std::string_view stem = name;
    long long counter = 0;
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
    {
        --digits;
    }
    if (digits < name.size() && name.size() - digits <= 18)
    {
        counter = std::strtoll(std::string(name.substr(digits)).c_str(), nullptr, 10);
        stem = name.substr(0, digits);
        if (!stem.empty() && stem.back() == '_')
            stem.remove_suffix(1);
    }
    std::string candidate;
    do
    {
        ++counter;
        candidate = std::string(stem) + "_" + std::to_string(counter);
    } while (parent.FindChildRaw(candidate));
    return candidate;
}

void CHierarchy::DoAddChild(const std::shared_ptr<CHierarchyObject>& parent,
                            const std::shared_ptr<CHierarchyObject>& child)
{
    if (!child)
    {
        return;
    }
    if (parent)
    {
        parent->AddChild(child);
        child->SetParent(parent);
        return;
    }
    if (ostra_dynamic_cast<CHierarchyRoot>(child.get()))
    {
        if (!m_Root)
        {
            m_Root = child.get();
            return;
        }
        OX_LOG_WARNING("ox::CHierarchy::DoAddChild", 1,
                       "Changing root in hierarchy. All children from old root will be moved to new one.");
        std::shared_ptr<CHierarchyObject> oldRoot = SelfOf(m_Root);
        const std::vector<CHierarchyObject*> children = m_Root->GetChildren();
        for (CHierarchyObject* moved : children)
        {
            MoveObject(SelfOf(moved), child, false);
        }
        m_Root = child.get();
        RemoveObject(oldRoot);
        return;
    }
    if (!m_Root)
    {
        CreateDefaultRootObject();
    }
    OX_ASSERT(m_Root && ostra_dynamic_cast<CHierarchyRoot>(m_Root) &&
              "m_Root && ostra_dynamic_cast<CHierarchyRoot>(m_Root->GetSelf())");
    if (m_Root)
    {
        m_Root->AddChild(child);
        child->SetParent(SelfOf(m_Root));
    }
}

void CHierarchy::CreateDefaultRootObject()
{
    if (m_Root && ostra_dynamic_cast<CHierarchyRoot>(m_Root))
    {
        return;
    }
    OX_ASSERT(!m_Root && "!m_Root");
    CreateObject(m_Name.empty() ? std::string_view("root") : std::string_view(m_Name), "CHierarchyRoot",
                 nullptr);
}

std::shared_ptr<CHierarchyObject> CHierarchy::GetRoot()
{
    if (!m_Root || !ostra_dynamic_cast<CHierarchyRoot>(m_Root))
    {
        CreateDefaultRootObject();
    }
    return SelfOf(m_Root);
}

// ---- Removal ----------------------------------------------------------------------

void CHierarchy::RemoveObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object || object->GetCHierarchy() != this)
    {
        return;
    }
    ScopedLock lock(CreationLock());
    if (m_RemovalsDeferred)
    {
        const VELL_GUID& guid = object->GetGUID();
        auto pending = std::find_if(m_PendingRemovals.begin(), m_PendingRemovals.end(),
                                    [&](const VELL_GUID& queued) { return SameIdentity(queued, guid); });
        if (pending == m_PendingRemovals.end())
        {
            DetachObject(object->GetParentRaw(), *object);
            m_PendingRemovals.push_back(guid);
        }
        return;
    }
    DestroyObject(object, true, false);
}

void CHierarchy::RemoveObjectByGuid(const VELL_GUID& guid)
{
    RemoveObject(FindObjectByGuid(guid));
}

void CHierarchy::DestroyObject(const std::shared_ptr<CHierarchyObject>& object, bool unregister,
                               bool keepParentLink)
{
    if (!object)
    {
        return;
    }
    ScopedLock lock(CreationLock());
    if (object->IsPlaying())
    {
        object->InvokeEndPlay(0);
    }
    if (const auto& forget = HierarchyServices().m_ForgetInputObject)
    {
        forget(*object);
    }
    // A snapshot: a child that cannot be unlinked must not keep the loop going.
    const std::vector<CHierarchyObject*> children = object->GetChildren();
    for (CHierarchyObject* child : children)
    {
        if (std::shared_ptr<CHierarchyObject> held = SelfOf(child))
            DestroyObject(held, true, false);
        else
            object->RemChild(*child);
    }
    if (!keepParentLink)
    {
        DetachObject(object->GetParentRaw(), *object);
    }
    object->Deinitialize(0);
    if (unregister)
    {
        ObjectTable::Unregister(*object);
    }
    // The entry may already hold a replacement made under the same GUID.
    auto entry = m_Objects.find(object->GetGUID());
    if (entry != m_Objects.end() && entry->second == object)
    {
        m_Objects.erase(entry);
    }
    if (m_Root == object.get())
    {
        m_Root = nullptr;
    }
}

void CHierarchy::DetachObject(CHierarchyObject* parent, CHierarchyObject& object)
{
    if (parent)
    {
        parent->RemChild(object);
        return;
    }
    if (&object == m_Root)
    {
        auto entry = m_Objects.find(object.GetGUID());
        if (entry != m_Objects.end() && entry->second.get() == &object)
        {
            // The caller holds the object; the table may let go of it now.
            m_Objects.erase(entry);
        }
        m_Root = nullptr;
    }
}

void CHierarchy::DeleteLater(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CHierarchyObject> owner = GetOwner();
    if (auto* role = owner ? dynamic_cast<IHierarchyOwnerRole*>(owner.get()) : nullptr)
    {
        role->DeleteLater(object);
    }
}

void CHierarchy::Clear(uint32_t reason)
{
    ScopedLock lock(CreationLock());
    if (m_BeginPlayCalled)
    {
        EndPlay(reason);
    }
    if (m_Root)
    {
        walks::PostOrder(*m_Root,
                         [&](CHierarchyObject& object)
                         {
                             if (object.IsAlive() || object.GetCHierarchy() == this)
                             {
                                 object.Deinitialize(reason);
                                 ObjectTable::Unregister(object);
                             }
                         });
    }
    ObjectMap released;
    released.swap(m_Objects);
    m_Root = nullptr;
    m_PendingRemovals.clear();
    m_UsedNames.clear();
    released.clear();
}

// ---- Life cycle -----------------------------------------------------------------------

void CHierarchy::BeginPlay()
{
    OX_ASSERT(!m_BeginPlayCalled && "!m_BeginPlayCalled");
    m_BeginPlayCalled = true;
    if (!m_Root)
    {
        return;
    }
    walks::PreOrder(*m_Root,
                    [](CHierarchyObject& object)
                    {
                        object.InvokeConstruct();
                        return walks::Continue;
                    });
    walks::PreOrder(*m_Root,
                    [](CHierarchyObject& object)
                    {
                        if (object.GetStateFlags() & OSF_COMPONENT)
                            return walks::SkipChildren;
                        object.InvokeBeginPlay();
                        return walks::Continue;
                    });
}

void CHierarchy::EndPlay(uint32_t reason)
{
    OX_ASSERT(m_BeginPlayCalled && "m_BeginPlayCalled");
    m_BeginPlayCalled = false;
    if (!m_Root)
    {
        return;
    }
    walks::PreOrder(*m_Root,
                    [reason](CHierarchyObject& object)
                    {
                        if (object.GetStateFlags() & OSF_COMPONENT)
                            return walks::SkipChildren;
                        object.InvokeEndPlay(reason);
                        return walks::Continue;
                    });
}

void CHierarchy::Finalize(uint32_t reason)
{
    if (!m_Initialized)
    {
        OX_LOG_ERROR("ox::CHierarchy::Finalize", 1, "Attempt to finalize already finalized hierarchy!");
        return;
    }
    m_Finalizing = true;
    Clear(reason);
    m_Self.reset();
    m_Finalizing = false;
    m_Initialized = false;
}

// ---- Searches ----------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHierarchy::GetTableEntry(const VELL_GUID& guid) const
{
    auto entry = m_Objects.find(guid);
    return entry == m_Objects.end() ? nullptr : entry->second;
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByGuid(const VELL_GUID& guid)
{
    std::shared_ptr<CHierarchyObject> object = ostra_dynamic_cast<CHierarchyObject>(ObjectTable::Find(guid));
    return object && object->GetCHierarchy() == this ? object : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObject(std::string_view path)
{
    if (path.empty())
    {
        return nullptr;
    }
    ScopedLock lock(CreationLock());
    std::shared_ptr<CHierarchyObject> root = GetRoot();
    if (!root)
    {
        return nullptr;
    }
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos)
    {
        return path == root->GetName() ? root : root->FindChild(path);
    }
    std::string_view rest = path;
    if (path.substr(0, dot) == root->GetName())
    {
        rest = path.substr(dot + 1);
    }
    CHierarchyObject* current = root.get();
    while (current)
    {
        const size_t next = rest.find('.');
        current = current->FindChildRaw(rest.substr(0, next));
        if (next == std::string_view::npos)
            break;
        rest = rest.substr(next + 1);
    }
    return SelfOf(current);
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchy::FindObjects(const CClassTypeInfo* type)
{
    return FindObjects(std::vector<const CClassTypeInfo*>{type});
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchy::FindObjects(const CRttiClass* schema)
{
    OX_ASSERT(schema && "!!pSchema");
    return FindObjects(schema ? schema->GetTypeInfoRaw() : nullptr);
}

std::shared_ptr<CHierarchyObjectCollection>
CHierarchy::FindObjects(const std::vector<const CClassTypeInfo*>& types)
{
    ScopedLock lock(CreationLock());
    auto found = std::make_shared<CHierarchyObjectCollection>();
    OX_ASSERT(!types.empty() && "Classes.size()");
    if (types.size() == 1)
    {
        OX_ASSERT(types.front() && "!!pClass");
    }
    if (!m_Root)
    {
        return found;
    }
    walks::PreOrder(*m_Root,
                    [&](CHierarchyObject& object)
                    {
                        for (const CClassTypeInfo* type : types)
                        {
                            if (type && object.IsType(type))
                                found->Add(SelfOf(&object));
                        }
                        return walks::Continue;
                    });
    return found;
}

void CHierarchy::GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& out)
{
    out.clear();
    if (m_Root)
    {
        CollectSubtree(SelfOf(m_Root), out);
    }
}

void CHierarchy::CollectSubtree(const std::shared_ptr<CHierarchyObject>& object,
                                std::vector<std::shared_ptr<CHierarchyObject>>& out)
{
    if (!object)
    {
        return;
    }
    out.push_back(object);
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
    {
        CollectSubtree(object->GetChild(i), out);
    }
}

std::shared_ptr<CHierarchyObject> CHierarchy::HitTest(const vec2& point, bool includeHidden)
{
    const SHierarchyServices& services = HierarchyServices();
    if (!services.m_ConsoleOrTVPlatform && services.m_PointerBlocked && services.m_PointerBlocked())
    {
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> start;
    if (!m_OpenDialogs.empty())
    {
        start = m_OpenDialogs.back().lock();
        if (!start)
            return nullptr;
    }
    else
    {
        start = GetRoot();
    }
    if (!start)
    {
        return nullptr;
    }
    const uint32_t kind = start->GetStateFlags();
    if (!includeHidden)
    {
        if ((kind & OSF_VISIBLE_OBJECT) && !static_cast<CVisibleObject&>(*start).IsVisible())
        {
            return nullptr;
        }
        const IWidgetRole* widget =
            (kind & OSF_WIDGET) ? dynamic_cast<const IWidgetRole*>(start.get()) : nullptr;
        if (widget && !widget->IsEnabled())
        {
            const bool inside =
                (kind & OSF_OBJECT_2D) && static_cast<CHierarchyObject2D&>(*start).IsWorldPointInRect(point);
            return widget->IsInputEnabled() && inside ? start : nullptr;
        }
    }
    bool found = false;
    std::shared_ptr<CHierarchyObject> result = start->FindObject(point, includeHidden, found);
    return found ? result : nullptr;
}

bool CHierarchy::KeyboardKeyDown(int key)
{
    return m_Root && m_Root->KeyboardKeyDown(key);
}

bool CHierarchy::KeyboardKeyUp(int key)
{
    return m_Root && m_Root->KeyboardKeyUp(key);
}

// ---- Registration list ----------------------------------------------------------------

void CHierarchy::RegisterObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
    {
        return;
    }
    UnregisterObject(*object);
    m_RegisteredObjects.push_back(object);
    const std::shared_ptr<CHierarchyObject> owner = m_Owner.lock();
    if (auto* role = owner ? dynamic_cast<IHierarchyOwnerRole*>(owner.get()) : nullptr)
        role->AddRegisteredObject(object);
}

void CHierarchy::UnregisterObject(const CHierarchyObject& object)
{
    m_RegisteredObjects.erase(std::remove_if(m_RegisteredObjects.begin(), m_RegisteredObjects.end(),
                                             [&](const std::weak_ptr<CHierarchyObject>& entry)
                                             { return entry.lock().get() == &object; }),
                              m_RegisteredObjects.end());
}

std::shared_ptr<CHierarchyObject> CHierarchy::GetRegisteredObject(size_t index) const
{
    return index < m_RegisteredObjects.size() ? m_RegisteredObjects[index].lock() : nullptr;
}

size_t CHierarchy::PurgeRegisteredObjects()
{
    m_RegisteredObjects.erase(std::remove_if(m_RegisteredObjects.begin(), m_RegisteredObjects.end(),
                                             [](const std::weak_ptr<CHierarchyObject>& entry)
                                             { return entry.expired(); }),
                              m_RegisteredObjects.end());
    return m_RegisteredObjects.size();
}

void CHierarchy::AddUsedName(const std::string& name)
{
    if (!name.empty())
    {
        m_UsedNames.emplace(name, std::make_pair(true, true));
    }
}

std::vector<std::string> CHierarchy::GetUsedNames() const
{
    std::vector<std::string> names;
    names.reserve(m_UsedNames.size());
    for (const auto& entry : m_UsedNames)
    {
        names.push_back(entry.first);
    }
    return names;
}

std::pair<bool, bool> CHierarchy::GetUsedNameFlags(const std::string&) const
{
    return {false, false};
}

bool CHierarchy::OnObjectReplaced(const std::shared_ptr<CHierarchyObject>&,
                                  const std::shared_ptr<CHierarchyObject>&)
{
    return true;
}
} // namespace ox
