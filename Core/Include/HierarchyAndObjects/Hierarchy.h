#pragma once

// One loaded tree of reflected objects: a scene, a dialog, the HUD, the menu
// or the project itself. The hierarchy owns every object of its tree through
// its object table keyed by GUID, keeps the single root, creates objects by
// class and links them into the tree, removes and destroys them, drives the
// tree-wide life-cycle walks and answers searches. It also reads and writes
// object records, clones objects, keeps the dialog stack, enters locations
// and fast-forwards running animations.
//
// Creation, removal, searches and loading take the process-wide recursive
// object-creation lock, so a loader thread may build one hierarchy while the
// main thread searches another.

#include "HierarchyAndObjects/GuidReplacer.h"
#include "HierarchyAndObjects/IHierarchy.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ox
{
class Mutex;
class CClassTypeInfo;
class CRttiClass;
class CHierarchyObject;
class CHierarchyObjectCollection;
class CGameSaver;
class CGameLoader;
class CGameTextSaver;
class IXMLNode;
class IStreamReader;
class IStreamWriter;

// What a clone hands back to its caller: the GUID map of the copy when asked.
struct SCloneContext
{
    bool m_WantReplacer = false;
    std::shared_ptr<CGuidReplacer> m_Replacer;
};

class CHierarchy : public IHierarchy
{
public:
    // A hierarchy with its self pointer set and initialised (what the engine
    // core does when it creates one).
    static std::shared_ptr<CHierarchy> Create(std::string_view name, bool editMode = false,
                                              bool preferBinary = false);
    CHierarchy(std::string_view name, bool editMode, bool preferBinary);
    ~CHierarchy() override;
    CHierarchy(const CHierarchy&) = delete;
    CHierarchy& operator=(const CHierarchy&) = delete;

    // The process-wide lock of object creation, removal, searches and loading.
    static Mutex& CreationLock();

    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<CHierarchy> GetSelf() const { return m_Self.lock(); }
    bool IsEditMode() const { return m_EditMode; }
    bool PrefersBinary() const { return m_PreferBinary; }
    uint8_t GetInstanceNumber() const { return m_InstanceNumber; }
    void SetInstanceNumber(uint8_t number) { m_InstanceNumber = number; }
    bool AreResourcesLoaded() const { return m_ResourcesLoaded; }
    void SetResourcesLoaded(bool loaded) { m_ResourcesLoaded = loaded; }
    bool IsBeginPlayCalled() const { return m_BeginPlayCalled; }
    bool IsFinalizing() const { return m_Finalizing; }
    bool IsInitialized() const { return m_Initialized; }
    bool IsInLocation() const { return m_InLocation; }
    float GetLocationTime() const { return m_LocationTime; }
    const VELL_GUID& GetGuid() const { return m_Guid; }
    // A fresh GUID with this hierarchy's instance number as counter word.
    VELL_GUID MakeGuid() const;

    // The owner object (the project), held weakly.
    void SetOwner(const std::shared_ptr<CHierarchyObject>& owner) { m_Owner = owner; }
    std::shared_ptr<CHierarchyObject> GetOwner() const { return m_Owner.lock(); }
    void SetMenuObject(const std::shared_ptr<CHierarchyObject>& menu) { m_MenuObject = menu; }

    // ---- Creation and linking ------------------------------------------------
    std::shared_ptr<CHierarchyObject> CreateObject(std::string_view name, std::string_view className,
                                                   const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> CreateObject(std::string_view name, const CClassTypeInfo* type,
                                                   const std::shared_ptr<CHierarchyObject>& parent);
    // loading: the object comes from stored data (not constructed or started
    // here; a GUID already in the table is refused). Outside loading a GUID
    // that the table holds for another live object is refused too, unless
    // replace is set (class changes and hot reloads).
    std::shared_ptr<CHierarchyObject> DoCreateObject(const VELL_GUID& guid, std::string_view name,
                                                     std::string_view className,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool loading, bool replace = false);
    std::shared_ptr<CHierarchyObject> DoCreateObject(const VELL_GUID& guid, std::string_view name,
                                                     const CClassTypeInfo* type,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool loading, bool replace = false);
    void DoAddChild(const std::shared_ptr<CHierarchyObject>& parent,
                    const std::shared_ptr<CHierarchyObject>& child);
    void CreateDefaultRootObject();
    std::shared_ptr<CHierarchyObject> GetRoot() override;
    CHierarchyObject* GetRootRaw() const { return m_Root; }
    static std::string MakeUniqueName(const CHierarchyObject& parent, std::string_view name);
    // Moves an object of this hierarchy under another parent of it.
    bool MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                    const std::shared_ptr<CHierarchyObject>& parent, bool keepAbsolute);

    // ---- Removal -------------------------------------------------------------
    void RemoveObject(const std::shared_ptr<CHierarchyObject>& object);
    void RemoveObjectByGuid(const VELL_GUID& guid);
    void DestroyObject(const std::shared_ptr<CHierarchyObject>& object, bool unregister, bool keepParentLink);
    void DetachObject(CHierarchyObject* parent, CHierarchyObject& object);
    // Hands the object to the owner's deferred removal; nothing without one.
    void DeleteLater(const std::shared_ptr<CHierarchyObject>& object);
    // While set, RemoveObject only detaches and queues.
    void SetRemovalsDeferred(bool deferred) { m_RemovalsDeferred = deferred; }
    const std::vector<VELL_GUID>& GetPendingRemovals() const { return m_PendingRemovals; }
    // Destroys the queued objects, deepest first.
    void ProcessPendingRemovals();
    void Clear(uint32_t reason);

    // ---- Life cycle ------------------------------------------------------------
    void BeginPlay();
    void EndPlay(uint32_t reason);
    void Finalize(uint32_t reason);
    void Update(float deltaTime) override;
    void PreRender() override;

    // ---- Searches ----------------------------------------------------------------
    std::shared_ptr<CHierarchyObject> FindObjectByGuid(const VELL_GUID& guid) override;
    std::shared_ptr<CHierarchyObject> FindObject(std::string_view path) override;
    std::shared_ptr<CHierarchyObjectCollection> FindObjects(const CClassTypeInfo* type);
    std::shared_ptr<CHierarchyObjectCollection> FindObjects(const CRttiClass* schema);
    std::shared_ptr<CHierarchyObjectCollection> FindObjects(const std::vector<const CClassTypeInfo*>& types);
    void GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& out);
    static void CollectSubtree(const std::shared_ptr<CHierarchyObject>& object,
                               std::vector<std::shared_ptr<CHierarchyObject>>& out);
    std::shared_ptr<CHierarchyObject> HitTest(const vec2& point, bool includeHidden) override;
    bool KeyboardKeyDown(int key) override;
    bool KeyboardKeyUp(int key) override;
    size_t GetObjectCount() const { return m_Objects.size(); }
    // The table's own entry for the GUID (no hierarchy check).
    std::shared_ptr<CHierarchyObject> GetTableEntry(const VELL_GUID& guid) const;

    // ---- Object records (binary chunks, direct stream, XML) -----------------------
    void SaveObjectBinary(CGameSaver& saver, CHierarchyObject& object, bool recursive);
    uint32_t SaveObjectToStream(IStreamWriter& writer, CHierarchyObject& object, bool recursive);
    void SaveObjectNode(IXMLNode& element, CHierarchyObject& object, CGameTextSaver* saver, bool recursive);
    std::shared_ptr<CHierarchyObject> DoLoadFromStream(CGameLoader& loader,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       const std::shared_ptr<CGuidReplacer>& replacer);
    std::shared_ptr<CHierarchyObject> DoLoadFromStream(IStreamReader& reader,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       const std::shared_ptr<CGuidReplacer>& replacer,
                                                       bool topRecordOnly);
    std::shared_ptr<CHierarchyObject> DoLoadNode(IXMLNode& element,
                                                 const std::shared_ptr<CHierarchyObject>& parent,
                                                 const std::shared_ptr<CGuidReplacer>& replacer);
    // GUID pre-passes: every GUID read is reserved in the engine's object
    // table, or mapped to a fresh reserved one when it is taken.
    std::shared_ptr<CGuidReplacer> CreateGuidReplacer(CGameLoader& loader);
    std::shared_ptr<CGuidReplacer> CreateGuidReplacer(IStreamReader& reader, uint32_t& bytes);
    std::shared_ptr<CGuidReplacer> CreateGuidReplacer(IXMLNode& element);
    // Gives back the reservations of a pre-pass whose GUIDs no object took.
    void ReleaseReservations(const CGuidReplacer& replacer);
    void DoCallOnLoad(CHierarchyObject& object, const CGuidReplacer& replacer);
    static std::string GetBinaryFileName(std::string_view fileName);
    // Whole-subtree save and load in the XML and direct stream forms (what
    // cloning uses): the GUID list, then the records.
    bool SaveSubtreeXml(IXMLNode& node, CHierarchyObject& object);
    std::shared_ptr<CHierarchyObject>
    LoadSubtreeXml(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent, SCloneContext& context);
    bool SaveSubtreeStream(IStreamWriter& writer, CHierarchyObject& object);
    std::shared_ptr<CHierarchyObject> LoadSubtreeStream(IStreamReader& reader,
                                                        const std::shared_ptr<CHierarchyObject>& parent,
                                                        SCloneContext& context);

    // ---- Cloning and templates -------------------------------------------------------
    std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                  const std::shared_ptr<CHierarchyObject>& parent,
                                                  SCloneContext& context);
    std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                  const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                                                        const std::shared_ptr<CHierarchyObject>& parent,
                                                        SCloneContext& context);
    std::shared_ptr<CHierarchyObject> CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                                                        const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> CreateFromTemplate(std::string_view name, std::string_view templateName,
                                                         const std::shared_ptr<CHierarchyObject>& parent,
                                                         int contentKind = 5);

    // ---- Dialogs and location ----------------------------------------------------------
    void DoShowDialog(const std::shared_ptr<CHierarchyObject>& dialog, float fade, bool keepLowerVisible);
    void ShowDialog(const std::shared_ptr<CHierarchyObject>& dialog, float fade, bool keepLowerVisible);
    void DoHideDialog(const std::shared_ptr<CHierarchyObject>& dialog, bool cancel, float fade,
                      bool keepLowerHidden);
    void HideDialog(const std::shared_ptr<CHierarchyObject>& dialog, bool cancel, float fade,
                    bool keepLowerHidden);
    // Takes a dialog off the stack once it has finished hiding.
    void RemoveDialog(const CHierarchyObject& dialog);
    std::shared_ptr<CHierarchyObject> GetTopDialog();
    void GetOpenDialogsFrom(std::string_view className, bool exact,
                            std::vector<std::shared_ptr<CHierarchyObject>>& out);
    // The hierarchy that holds the game's dialogs: the current project's
    // dialog hierarchy when there is one, else this one.
    std::shared_ptr<CHierarchy> GetDialogHost();
    size_t GetOpenDialogCount() const { return m_OpenDialogs.size(); }
    void EnterLocation() override;
    void LeaveLocation() override;

    // ---- Fast forward --------------------------------------------------------------------
    void FastForward(uint32_t mode);
    void FastForwardWithRoot(const std::shared_ptr<CHierarchyObject>& start, uint32_t mode);
    bool IsFastForwarding() const { return m_FastForwarding; }
    uint32_t GetFastForwardMode() const { return m_FastForwardMode; }
    bool IsFastForwardLocked() const { return m_FastForwardLocked; }
    void InvalidateObjectList() { m_ObjectListValid = false; }

    // ---- Registration list -------------------------------------------------------------
    void RegisterObject(const std::shared_ptr<CHierarchyObject>& object);
    void UnregisterObject(const CHierarchyObject& object);
    std::shared_ptr<CHierarchyObject> GetRegisteredObject(size_t index) const;
    size_t PurgeRegisteredObjects();

    // ---- Small bookkeeping -------------------------------------------------------------
    bool HasRoot() const { return m_Root != nullptr; }
    // Names in use (an empty text is ignored); both flags start set.
    void AddUsedName(const std::string& name);
    size_t GetUsedNameCount() const { return m_UsedNames.size(); }
    std::vector<std::string> GetUsedNames() const;
    // Both flags false, whatever the name.
    std::pair<bool, bool> GetUsedNameFlags(const std::string& name) const;
    // Told when a class change replaced an object; nothing more to do here.
    bool OnObjectReplaced(const std::shared_ptr<CHierarchyObject>& replaced,
                          const std::shared_ptr<CHierarchyObject>& replacing);

private:
    using ObjectMap = std::unordered_map<VELL_GUID, std::shared_ptr<CHierarchyObject>, VellGuidIdentityHash,
                                         VellGuidIdentityEqual>;

    // One record of the binary chunk form.
    std::shared_ptr<CHierarchyObject> LoadRecord(CGameLoader& loader,
                                                 const std::shared_ptr<CHierarchyObject>& parent,
                                                 const std::shared_ptr<CGuidReplacer>& replacer, int depth);
    std::shared_ptr<CHierarchyObject> LoadStreamRecord(IStreamReader& reader,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       const std::shared_ptr<CGuidReplacer>& replacer,
                                                       bool topRecordOnly, uint64_t limit, int depth);
    std::shared_ptr<CHierarchyObject> LoadNode(IXMLNode& element,
                                               const std::shared_ptr<CHierarchyObject>& parent,
                                               const std::shared_ptr<CGuidReplacer>& replacer, int depth);
    VELL_GUID PrepareLoadedGuid(const VELL_GUID& stored, const CGuidReplacer& replacer) const;
    // The passes of a fast forward.
    void BuildObjectList(CHierarchyObject* start, std::vector<std::weak_ptr<CHierarchyObject>>& list);
    void RunFastForwardPasses(CHierarchyObject* start, bool subtreeOnly);

    std::string m_Name;
    CHierarchyObject* m_Root = nullptr;
    ObjectMap m_Objects;
    std::vector<VELL_GUID> m_PendingRemovals;
    bool m_RemovalsDeferred = false;
    bool m_EditMode = false;
    bool m_PreferBinary = false;
    bool m_ResourcesLoaded = false;
    std::weak_ptr<CHierarchyObject> m_Owner;
    bool m_FastForwarding = false;
    bool m_FastForwardLocked = false;
    bool m_ObjectListValid = true;
    bool m_BeginPlayCalled = false;
    float m_LocationTime = 0.0f;
    bool m_Finalizing = false;
    bool m_InLocation = false;
    std::weak_ptr<CHierarchy> m_Self;
    bool m_Initialized = false;
    VELL_GUID m_Guid;
    uint8_t m_InstanceNumber = 0;
    uint32_t m_FastForwardMode = 0;
    std::vector<std::weak_ptr<CHierarchyObject>> m_RegisteredObjects;
    std::vector<std::weak_ptr<CHierarchyObject>> m_OpenDialogs;
    std::weak_ptr<CHierarchyObject> m_MenuObject;
    std::map<std::string, std::pair<bool, bool>> m_UsedNames;
};
} // namespace ox
