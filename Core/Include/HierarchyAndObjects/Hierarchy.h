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
#include "HierarchyAndObjects/UpdateCursor.h"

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
class IRenderController;
class IFileSystem;
struct SBuildCounts;
struct SHierarchyLoadParams;
struct SHierarchySaveContext;
struct SHierarchyXmlSaveContext;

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
    // The project entry the hierarchy was made for (held weakly) and the
    // project's load flags it was made with.
    void SetProjectEntry(const std::shared_ptr<CHierarchyObject>& entry) { m_ProjectEntry = entry; }
    std::shared_ptr<CHierarchyObject> GetProjectEntry() const { return m_ProjectEntry.lock(); }
    void SetLoadFlags(uint32_t flags) { m_LoadFlags = flags; }
    uint32_t GetLoadFlags() const { return m_LoadFlags; }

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
    // Moves an object under a new parent of this or another hierarchy; with
    // keepAbsolute a 2-D object keeps its world position and rotation.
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
    // Whole-subtree save and load in the XML and direct stream forms (the XML
    // one is what cloning uses; binary clones travel in the older layout of
    // SaveLegacy): the GUID list, then the records.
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

    // ---- Build step and content reports -----------------------------------------------
    // [section: build]
    // Prepares a freshly loaded hierarchy for the game, for good: removes what
    // plays no part at run time (empty or orphaned list groups, removing
    // platform filters, empty delay and group actions, tracks without keys),
    // folds list groups into their owners (a hidden group OnClick with A and B
    // becomes the owner's children OnClick_A and OnClick_B), lets lip-sync
    // actions prepare their lip data, logs what was removed (also over every
    // build of the process) and fills the counts when given.
    void BuildHierarchy(SBuildCounts* counts = nullptr);
    // The reports read the tree and change nothing; without a root they find
    // nothing. Appends "object;\tproperty;\ttext\n" for every localised text
    // the dictionaries lack, then "\n\n".
    void GatherMissingLocaleKeys(std::string& text);
    // Item names with their textures (parallel lists), see GatherHOItems.
    void GatherItemNames(std::vector<std::string>& names, std::vector<std::string>& textures);
    // Localised texts and the sound files they and the file names name, see
    // GatherSoundsAndTexts (through the services' file system).
    void GatherSounds(std::vector<std::string>& texts, std::vector<std::string>& sounds);
    // Every object's font and text pairs, in tree order; false without a root.
    bool GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs);
    // Every property of every object of the subtree (pre-order): a localised
    // text appends its text to textKeys, and its voice file (text + ".snd",
    // for texts shorter than 200 characters) to sounds when the file system
    // knows it; a file name that contains ".snd" and that the file system
    // knows is appended to sounds.
    static void GatherSoundsAndTexts(CHierarchyObject& root, IFileSystem* fileSystem,
                                     std::vector<std::string>& sounds, std::vector<std::string>& textKeys);
    // Item names with their pictures, as parallel lists: from every "CHOItem",
    // then every "CItem" (both of its names), then every "CItemV2Def"; a pair
    // only when both texts are not empty. Classes that are not registered
    // give nothing.
    static void GatherHOItems(CHierarchyObject& root, std::vector<std::string>& names,
                              std::vector<std::string>& pictures);
    // The text of the object's first property of that name, in any group;
    // empty when the class has none.
    static std::string GetPropertyByName(const CHierarchyObject& object, std::string_view name);

    // ---- Registration list -------------------------------------------------------------
    void RegisterObject(const std::shared_ptr<CHierarchyObject>& object);
    void UnregisterObject(const CHierarchyObject& object);
    std::shared_ptr<CHierarchyObject> GetRegisteredObject(size_t index) const;
    size_t PurgeRegisteredObjects();

    // ---- Hierarchy files (binary and XML) -----------------------------------------------
    // [section: files]
    bool Load(std::string_view path, bool clear) override;
    bool Load(std::string_view path, const std::shared_ptr<CHierarchyObject>& parent) override;
    bool LoadFromNode(IXMLNode& node, bool clear) override;
    bool DoLoadFromNode(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent) override;
    bool SaveToStream(IStreamWriter& writer) override;
    // Every load below that takes parameters has a form without them, which
    // passes default ones. Loads answer false when nothing could be read;
    // objects of a damaged file that were created before the damage stay.
    //
    // The whole hierarchy from a file, named after the file: the binary twin
    // (GetBinaryFileName) when it exists and the hierarchy is not edited (or
    // prefers binary), else the XML file; or from params.m_Loader when set.
    bool Load(std::string_view path, bool clear, SHierarchyLoadParams& params);
    // The file's objects under the parent (the file's root is not created);
    // only edit mode keeps it from the binary twin. The name stays.
    bool Load(std::string_view path, const std::shared_ptr<CHierarchyObject>& parent,
              SHierarchyLoadParams& params);
    bool LoadFromNode(IXMLNode& node, bool clear, SHierarchyLoadParams& params);
    bool DoLoadFromNode(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams& params);
    // Binary hierarchy files (the LZ4 container around the chunked format).
    bool LoadFromStream(std::string_view binaryPath, bool clear, SHierarchyLoadParams& params);
    bool LoadFromStream(std::string_view binaryPath, bool clear);
    bool LoadFromStream(std::string_view binaryPath, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams& params);
    bool LoadFromStream(std::string_view binaryPath, const std::shared_ptr<CHierarchyObject>& parent);
    // The whole hierarchy from a binary file's bytes (the reader may be empty
    // when params.m_Loader is set).
    bool LoadFromStream(const std::shared_ptr<IStreamReader>& reader, bool clear,
                        SHierarchyLoadParams& params);
    bool LoadFromStream(const std::shared_ptr<IStreamReader>& reader, bool clear);
    // One save root (hierarchy chunk) from an open loader: the root, or with
    // a parent the root's children under it.
    bool LoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams& params);
    bool LoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent);
    // The older layout on a plain stream (what SaveLegacy writes): one save
    // root with its single root object, or with a parent the root's children.
    bool LoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams& params);
    bool LoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent);
    // The older layout: every top-level object of the save root under the
    // parent (how clones travel).
    bool LoadFromStreamWithoutRoot(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                                   SHierarchyLoadParams& params);
    bool LoadFromStreamWithoutRoot(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent);
    // Reads one root object record without creating the root and loads its
    // children under the parent, appending each created child to out.
    void SkipRootAndLoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                                   const std::shared_ptr<CGuidReplacer>& replacer,
                                   std::vector<std::shared_ptr<CHierarchyObject>>& out);
    void SkipRootAndLoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                                   const std::shared_ptr<CGuidReplacer>& replacer,
                                   std::vector<std::shared_ptr<CHierarchyObject>>& out);
    // Binary saves. A stand-alone save (no saver in the context) writes the
    // LZ4 container to the context's writer and leaves the saver it made in
    // the context; a save into the caller's initialised saver writes one
    // hierarchy chunk and neither closes nor compresses.
    bool SaveToStream(SHierarchySaveContext& context);
    // One hierarchy chunk into the context's initialised saver: the GUIDs of
    // every object (transient ones included), then the root's record.
    bool SaveBinaryV2(SHierarchySaveContext& context);
    // The older layout of the root and its subtree on a plain stream.
    bool SaveLegacy(IStreamWriter& writer, CHierarchyObject& root);
    // XML saves through the file system: the whole hierarchy, or one object
    // with its subtree (even a transient one) as a hierarchy document.
    bool Save(std::string_view fileName, std::string_view folder);
    bool Save(std::string_view fileName, std::string_view folder, CHierarchyObject& object);
    bool SaveToXmlStream(const std::shared_ptr<IStreamWriter>& writer);
    bool SaveToNode(const SHierarchyXmlSaveContext& context);

    // ---- Resources, moves between hierarchies, class changes ----------------------------
    // [section: moves]
    // Loads the resources of the whole tree in two walks (LoadResources, then
    // OnLoadResources), passing over the descendants of objects that load
    // their subtree's resources themselves; refused when already loaded.
    void LoadResources() override;
    // Unloads the resources of every object; nothing when none are loaded.
    void UnloadResources();
    // The two halves of MoveObject. Both fail when the new parent already has
    // a child of the object's name. Between hierarchies the object and its
    // descendants change object tables and get their resources loaded or
    // unloaded (once each) when the two hierarchies differ in that.
    virtual bool MoveObjectInHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& parent);
    virtual bool MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& parent);
    // Replaces the object by one of the named class that keeps its GUID, name,
    // place among its siblings, shared field values, trigger connections and
    // children. The same object when it already is of that class; empty, with
    // the object untouched, when the replacement cannot be made. (Callers
    // that speak of ChangeClass mean this.)
    std::shared_ptr<CHierarchyObject> ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object,
                                                        std::string_view className);
    // Class hot reload: replaces the object by an object of the new class
    // under the same GUID, name and parent, at the same place among its
    // siblings, with its field values, trigger connections and children.
    // Answers the object now in the tree (the object itself when it already
    // is of the new class), or empty when the replacement cannot be made; the
    // old object then stays as it was.
    std::shared_ptr<CHierarchyObject> ExecuteHotReload(const std::shared_ptr<CHierarchyObject>& object,
                                                       const std::shared_ptr<CClassTypeInfo>& newClass);

    // ---- Frame entry points and state ----------------------------------------------------
    // [section: frame]
    // Each frame the project calls Update, then PreRenderAndRender.
    //
    // Update (time step) updates from the root. While an update runs, objects
    // that are removed are only detached and queued; when the outermost
    // update returns they are removed, deepest first (a queued key that
    // belongs to another hierarchy is handed to that hierarchy's removal).
    // Updates of all hierarchies are serialised by UpdateLock.
    void Update(const std::shared_ptr<CHierarchyObject>& object, float deltaTime);
    bool IsUpdating() const { return m_Updating; }
    float GetLastTimeStep() const { return m_LastTimeStep; }
    // Two sums of every time step so far.
    float GetUpdateTime() const { return m_UpdateTime; }
    float GetSecondUpdateTime() const { return m_SecondUpdateTime; }
    static Mutex& UpdateLock();
    static Mutex& RenderLock();

    // The update-cursor pool. An object that walks its children in its Update
    // borrows a cursor, points its m_ChildCursor at it for the walk (so that a
    // change of its child list moves the walk onto a snapshot), and gives it
    // back. Cursors come back in the reverse order of lending: nested updates
    // hold nested cursors, and a steady frame allocates none. A lent cursor is
    // cleared (no snapshot, positions 0); the borrower sets position and end.
    // Only used under UpdateLock.
    SUpdateCursor* LockUpdateQueue();
    void UnlockUpdateQueue(SUpdateCursor* cursor);
    size_t GetUpdateCursorCount() const { return m_UpdateCursors.size(); }

    // Pre-renders from the root, lets every registered scene (the registration
    // list, RegisterObject / UnregisterObject, which callers may know as
    // UnregisterScene) draw its graphics scene, and lets the renderer finish
    // the frame. Nothing without a renderer. The timed form also measures.
    // An overlay hierarchy (the project's, which holds the dialogs scene) is
    // pre-rendered after this one and its scenes drawn after these, in the
    // same frame, so what it shows lies over this hierarchy's picture.
    struct SFrameTiming
    {
        uint64_t m_PreRenderMs = 0;
        uint64_t m_RenderMs = 0;
        uint32_t m_RenderCount = 0;
    };
    void PreRenderAndRender();
    void PreRenderAndRender(SFrameTiming& timing, CHierarchy* overlay = nullptr);
    void SetRenderController(const std::shared_ptr<IRenderController>& controller)
    {
        m_RenderController = controller;
    }

    // Calls OptimizeObject on every object, parents first.
    void OptimizeObjects();
    // A dialog has finished hiding: takes it off the stack and tells the owner
    // (the project) whether any dialog is still open. Nothing for a dialog
    // that is not open.
    void OnDialogHidden(const CHierarchyObject& dialog);
    // The widget under the pointer, recorded by the input handling; told that
    // the pointer left it when the location is left.
    void SetHoveredWidget(const std::shared_ptr<CHierarchyObject>& widget) { m_HoveredWidget = widget; }
    std::shared_ptr<CHierarchyObject> GetHoveredWidget() const { return m_HoveredWidget.lock(); }

    // State. (The GUID context is the instance number, the owner project is
    // SetOwner and the second link is SetMenuObject.)
    bool IsEmpty() const { return m_Root == nullptr; }
    void SetName(std::string_view name) { m_Name = name; }
    void SetModified(bool modified) { m_Modified = modified; }
    bool IsModified() const { return m_Modified; }
    // Set by logic objects on their first entry; never cleared.
    void MarkVisited() { m_Visited = true; }
    bool IsVisited() const { return m_Visited; }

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
    std::weak_ptr<CHierarchyObject> m_ProjectEntry;
    uint32_t m_LoadFlags = 0;
    std::map<std::string, std::pair<bool, bool>> m_UsedNames;
    // [members: files]
    // Set while a whole-hierarchy binary load reads only the file's root.
    bool m_LoadRootOnly = false;
    bool LoadOlderSaveRoot(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                           SHierarchyLoadParams& params, bool withoutRoot);
    bool LoadXmlFile(std::string_view path, const std::shared_ptr<CHierarchyObject>* parent, bool clear,
                     SHierarchyLoadParams& params);
    // [members: moves]
    // [members: frame]
    bool m_Updating = false;
    float m_LastTimeStep = 0.0f;
    float m_UpdateTime = 0.0f;
    float m_SecondUpdateTime = 0.0f;
    std::vector<std::unique_ptr<SUpdateCursor>> m_UpdateCursors;
    // Cursors below this index are lent.
    size_t m_NextFreeCursor = 0;
    std::shared_ptr<IRenderController> m_RenderController;
    std::weak_ptr<CHierarchyObject> m_HoveredWidget;
    bool m_Modified = false;
    bool m_Visited = false;
};
} // namespace ox
