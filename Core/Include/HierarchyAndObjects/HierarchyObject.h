#pragma once

// The node of every object tree of the engine: a name, the hierarchy that
// holds it, a parent, an ordered list of children, the life-cycle state and
// the tree queries the rest of the engine uses. Parents do not own their
// children: the hierarchy that holds the objects owns them through its object
// table, so the links here are plain pointers.
//
// Every change of a child list (add, remove, reorder) and every renaming takes
// one process-wide recursive lock; readers take none. Code that walks the
// children while the walk may add or remove some uses ForEachChild, whose
// cursor moves the running walk onto a snapshot at the first change.
//
// Action, condition and component lists are not members: the list of a field
// named E is the children of the hidden group child named E followed by the
// direct children named E + "_...", filtered by kind.

#include "RTTI/RttiCommon.h"
#include "Utilities/MathTypes.h"

#include "Interfaces/IGfxOwner.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
class Mutex;
class CWidget;
struct SGestureEventInfo;
class CHierarchy;
class CHierarchyObjectCollection;
class CClassField;
class CPresetOverrides;
class IGfxObject;
struct SUpdateCursor;
enum EAchievementCategory : int32_t;
enum EAchievementEvent : int32_t;
enum EAchievementEventAttribute : int32_t;

// Reports of CheckTriggerConnections: (category, message, flag, object GUID).
class ITriggerConnectionReporter
{
public:
    virtual ~ITriggerConnectionReporter() = default;
    virtual void Report(const std::string& category, const std::string& message, int flag,
                        const VELL_GUID& guid) = 0;
    // The "Platform" of the current build settings; false when there are none.
    virtual bool GetBuildPlatform(int32_t& platform)
    {
        (void)platform;
        return false;
    }
};

// What a build or packaging step tells the objects whose files it gathers.
class IBuildContext
{
public:
    virtual ~IBuildContext() = default;
    // The "Platform" of the current build settings; false when there are none.
    virtual bool GetBuildPlatform(int32_t& platform) = 0;
};

// Life-cycle bits of a hierarchy object.
enum EHierarchyLifeCycle : uint8_t
{
    HLC_IS_LOADED = 0x01,
    HLC_WAS_CONSTRUCTED = 0x02,
    HLC_WAS_BEGIN_PLAY_CALLED = 0x04,
    HLC_CONSTRUCT_SUPER_CALLED = 0x08,
    HLC_BEGIN_PLAY_SUPER_CALLED = 0x10,
    HLC_END_PLAY_SUPER_CALLED = 0x20,
};

class CHierarchyObject : public CRttiClass, public IGfxOwner
{
    OX_RTTI_CLASS(CHierarchyObject, CRttiClass)
public:
    CHierarchyObject();
    ~CHierarchyObject() override;

    // The lock of every child list and name of the object model.
    static Mutex& ChildrenLock();

    // ---- Names -----------------------------------------------------------
    const std::string& GetName() const override { return m_Name; }
    void AssignName(std::string_view name) override { m_Name = name; }
    // Renames the object; false when a sibling (or, for an object without a
    // parent, an object at that path of its hierarchy) already has the name.
    virtual bool SetName(std::string_view name);
    // The parent's absolute name, ".", and this name; a root's own name.
    virtual std::string GetNameAbsolute() const;

    // ---- Hierarchy and parent ----------------------------------------------
    std::shared_ptr<CHierarchy> GetHierarchy() const;
    CHierarchy* GetCHierarchy() const { return m_Hierarchy; }
    // The owner object of the hierarchy (the project); empty without one.
    std::shared_ptr<CHierarchyObject> GetHierarchyOwner() const;
    // Hands the object to its hierarchy's deferred removal.
    virtual void DeleteLater();

    std::shared_ptr<CHierarchyObject> GetParent() const;
    CHierarchyObject* GetParentRaw() const { return m_Parent; }
    // Stores the parent link only: the hierarchy updates both sides.
    virtual void SetParent(const std::shared_ptr<CHierarchyObject>& parent);

    // ---- Children ------------------------------------------------------------
    uint32_t GetChildCount() const { return static_cast<uint32_t>(m_Children.size()); }
    // The child at the index, empty (null) past the end.
    std::shared_ptr<CHierarchyObject> GetChild(uint32_t index) const;
    CHierarchyObject* GetChildRaw(uint32_t index) const;
    const std::vector<CHierarchyObject*>& GetChildren() const { return m_Children; }
    // The first child of that name.
    std::shared_ptr<CHierarchyObject> FindChild(std::string_view name) const;
    CHierarchyObject* FindChildRaw(std::string_view name) const;
    // The child's position, -1 when it is not a child.
    int GetChildIndex(const CHierarchyObject& object) const;
    // The index among the parent's children; without a parent 0 for the
    // hierarchy's root and -1 otherwise.
    int GetIndexInParent() const;
    bool IsChildOf(const CHierarchyObject& object) const { return m_Parent == &object; }
    bool HasAncestor(const CHierarchyObject& object) const;
    // The object and its descendants of the class, depth first, parents
    // first; empty (null) for a null class.
    std::shared_ptr<CHierarchyObjectCollection> FindChildrenOfType(const CClassTypeInfo* type) const;
    std::shared_ptr<CHierarchyObject> FindAncestorOfType(const CClassTypeInfo* type) const;
    // The nearest ancestor that is a 2-D scene ("CBaseScene2D").
    std::shared_ptr<CHierarchyObject> GetParentScene() const;
    CHierarchyObject* GetParentSceneRaw() const;
    // In the depth-first order of their common tree, this object comes after
    // the other.
    virtual bool IsAfter(const CHierarchyObject& other) const;

    // Child list changes; they touch neither the child's parent link nor its
    // other lists.
    virtual void AddChild(const std::shared_ptr<CHierarchyObject>& child);
    void AddChild(CHierarchyObject& child);
    virtual void RemChild(const std::shared_ptr<CHierarchyObject>& child);
    void RemChild(CHierarchyObject& child);
    void RemChild(uint32_t index);
    // Reordering; OnChildMoved (child, old index, new index) runs under the lock.
    bool MoveChildUp(CHierarchyObject& child);
    bool MoveChildDown(CHierarchyObject& child);
    bool MoveChildToIndex(CHierarchyObject& child, uint32_t index);
    virtual bool MoveUp();
    virtual bool MoveDown();
    virtual bool MoveToIndex(uint32_t index);
    virtual void OnChildMoved(CHierarchyObject& child, uint32_t oldIndex, uint32_t newIndex);
    // Asks the hierarchy to create an object of the class under this one.
    std::shared_ptr<CHierarchyObject> CreateChildObject(std::string_view className, std::string_view name);
    // Moves the object under another parent of its hierarchy.
    virtual bool MoveTo(const std::shared_ptr<CHierarchyObject>& parent, bool keepAbsolute);

    // Calls the function for every child in order; children added or removed
    // meanwhile do not disturb the walk (it goes on over a snapshot).
    void ForEachChild(const std::function<void(CHierarchyObject&)>& function);
    // Pre-order walk over the object and its descendants.
    void WalkSubtree(const std::function<void(CHierarchyObject&)>& function);
    // Walks over the descendants: OnParentMoved (moved, depth), resources,
    // optimisation.
    void NotifyParentMoved(CHierarchyObject& moved, int depth);
    void NotifyLoadResources();
    void OptimizeSubtree();

    // ---- Life cycle ------------------------------------------------------------
    virtual void Initialize(const std::shared_ptr<CHierarchy>& hierarchy);
    virtual void Deinitialize(uint32_t reason);
    bool IsFinalized() const { return !IsAlive(); }
    virtual void OnCreate(bool loaded);
    virtual void OnLoad();
    virtual void Construct();
    virtual void BeginPlay();
    virtual void EndPlay(uint32_t reason);
    // The guarded entry points that check the base calls.
    void InvokeConstruct();
    void InvokeBeginPlay();
    void InvokeEndPlay(uint32_t reason);
    bool IsLoaded() const { return (m_LifeCycle & HLC_IS_LOADED) != 0; }
    bool WasConstructed() const { return (m_LifeCycle & HLC_WAS_CONSTRUCTED) != 0; }
    bool IsPlaying() const { return (m_LifeCycle & HLC_WAS_BEGIN_PLAY_CALLED) != 0; }
    uint8_t GetLifeCycleBits() const { return m_LifeCycle; }

    void OnPropertyChange(const CClassField& field) override;
    void NotifyFieldChanged(const std::shared_ptr<CClassField>& field);
    void NotifyFieldChangedIf(const std::shared_ptr<CClassField>& field, bool notify);

    // Per-frame and resource hooks.
    virtual void Update(float deltaTime);
    virtual void PreRender();
    virtual void LoadResources();
    virtual void OnLoadResources();
    virtual void UnloadResources();
    // True when the object loads its subtree's resources later by itself: the
    // hierarchy's resource walks then pass over its descendants.
    virtual bool DelaysResourceLoading() const;
    // Rebinds the object to the hierarchy that now holds it (moves between
    // hierarchies); the object tables are the hierarchies' business.
    void SetNewHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    // Told on the object that took the place of `old` in a class change.
    virtual void OnClassChanged(const std::shared_ptr<CHierarchyObject>& old);
    // Hands the object to its hierarchy's ExecuteHotReload.
    std::shared_ptr<CRttiClass> HotReload(const std::shared_ptr<CClassTypeInfo>& newClass) override;
    virtual void OptimizeObject();
    virtual void OnParentMoved(CHierarchyObject& moved, int depth);
    virtual bool KeyboardKeyDown(int key);
    virtual bool KeyboardKeyUp(int key);
    virtual void EnterLocation();
    virtual void LeaveLocation();
    virtual void MakeChilds2DDirty();

    // Fast forward: whether something runs that can be finished and how soon
    // it would end on its own; then finishing it.
    virtual bool CanFastForward(float& time);
    virtual void FastForward();
    // A developer cheat word typed in the console; a class that knows the
    // word reacts to it.
    virtual void OnCheat(const std::string& /*word*/) {}

    // ---- Kinds and flags -------------------------------------------------
    virtual bool CanHaveComponents() const { return true; }
    virtual bool CanAddComponent(const CClassTypeInfo* componentClass) const;
    // The constant opaque white; 2-D objects answer their colours.
    virtual color GetObjectColor() const;
    const matrix4& GetTransformation() override;
    // The drawables' view of this object: a number property by name (0 when
    // there is none) and this object as their owner.
    bool GetGfxFloat(std::string_view name, float& value) override;
    std::shared_ptr<IGfxOwner> GetGfxOwner();
    // The hierarchy is in edit mode (no timers start then).
    bool IsHierarchyFlagSet() const;
    bool IsFastForwarding() const;
    bool IsFirstEnter() const;

    // ---- Graphics (2-D objects implement them) ---------------------------------
    virtual std::shared_ptr<IGfxObject> AddGfx(int kind);
    virtual void RemoveGfx(const std::shared_ptr<IGfxObject>& gfx);
    virtual void RemoveAllGfx();
    // Passes the render scene on to the children (2-D objects move their
    // drawables); the scene is opaque here.
    virtual void SetRenderScene(const std::shared_ptr<void>& scene, bool recursive);

    // ---- Hit test --------------------------------------------------------------
    virtual CHierarchyObject* FindObjectRaw(const vec2& point, bool searchHidden, bool& found);
    std::shared_ptr<CHierarchyObject> FindObject(const vec2& point, bool searchHidden, bool& found);

    // ---- Action, condition and component lists ------------------------------------
    virtual bool FireActions(std::string_view eventName);
    bool CheckConditionList(std::string_view listName, bool all);
    std::vector<CHierarchyObject*> GetComponents() const;
    // The hidden group child that holds the entries of the list named like
    // the field (or the name); null when none.
    static CHierarchyObject* FindGroupByName(const CHierarchyObject& object, const CClassField& field);
    static CHierarchyObject* FindGroupByName(const CHierarchyObject& object, std::string_view name);
    // The event name of the outermost running FireActions.
    static std::string GetCurrentActionEvent();

    // ---- Timers ------------------------------------------------------------------
    bool StartTimer(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                    std::string_view functionName, float duration, bool useFastForward, bool notifyOnUpdate,
                    bool looped);
    bool StartTimer(std::string_view name, std::string_view functionName, float duration, bool useFastForward,
                    bool notifyOnUpdate, bool looped);
    // A timer that calls InternalTimerCallback; timerClass must be a timer
    // class (null: "CTimer"); an empty name is "Default_Internal_Timer".
    std::shared_ptr<CHierarchyObject>
    StartInternalTimer(float duration, bool looped, bool autoDelete, bool useFastForward,
                       const std::shared_ptr<const CClassTypeInfo>& timerClass, const std::string& name);
    std::shared_ptr<CHierarchyObject> CreateModifier(std::string_view name, float duration);
    void CancelTimer(const std::string& name);
    static void CancelTimer(const std::shared_ptr<CHierarchyObject>& timer);
    virtual void InternalTimerCallback(CHierarchyObject& timer);

    // ---- Game sounds -----------------------------------------------------------------
    void QueryGameSound(const std::string& name);
    bool PlayGameSound(const std::string& name);

    // ---- Fonts and reports ------------------------------------------------------------
    virtual bool GetTextFontName(std::string_view property, int contentKind, std::vector<std::string>& fonts,
                                 std::string& text);
    virtual void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs);
    virtual bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter);
    // Appends the files a build for the context's platform needs of this
    // object; the base needs none.
    virtual void GatherPlatformFiles(IBuildContext& context, std::vector<std::string>& files)
    {
        (void)context;
        (void)files;
    }

    // ---- Per-frame walk and 2-D support -----------------------------------------------
    // [section: frame]
    // ForEachChild with a cursor the caller lends (an update borrows one from
    // the hierarchy's pool). A walk of the same children that encloses this
    // one is moved onto the snapshot too when the list changes meanwhile.
    void ForEachChild(SUpdateCursor& cursor, const std::function<void(CHierarchyObject&)>& function);

    // ---- Checks, queries, achievements -------------------------------------------------
    // [section: queries]
    // The component kind bit.
    bool IsComponent() const;
    // A hidden group object (class "CGroup" or derived) named exactly so.
    bool IsGroupNamed(const char* name, size_t length) const;
    // The hidden group "Components" in which an owner may keep its components.
    bool IsComponentsGroup() const;
    // Keyboard character input; the binder forwards it into its hierarchy.
    virtual bool KeyboardChar(int character);

    // Input-listener callbacks: what the widgets input manager tells the
    // objects registered as input or game-pad listeners. Widgets may be empty.
    virtual void OnListenerInputDeviceChanged(int32_t /*previousDevice*/, int32_t /*newDevice*/) {}
    virtual void OnListenerKeyDown(int32_t /*key*/, uint32_t /*modifiers*/, bool /*handled*/) {}
    virtual void OnListenerKeyUp(int32_t /*key*/, uint32_t /*modifiers*/, bool /*handled*/) {}
    virtual void OnListenerChar(uint32_t /*character*/, bool /*handled*/) {}
    virtual void OnListenerMouseButtonDown(const std::shared_ptr<CWidget>& /*widget*/,
                                           const vec2& /*position*/, int32_t /*key*/)
    {
    }
    virtual void OnListenerMouseButtonUp(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                         int32_t /*key*/)
    {
    }
    virtual void OnListenerMouseMove(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                     uint32_t /*modifiers*/)
    {
    }
    virtual void OnListenerMouseWheel(const std::shared_ptr<CWidget>& /*widget*/, float /*delta*/,
                                      uint32_t /*modifiers*/)
    {
    }
    virtual void OnListenerClick(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                 int32_t /*key*/, uint32_t /*modifiers*/)
    {
    }
    virtual void OnListenerTap(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/) {}
    virtual void OnListenerGestureBegan(const std::shared_ptr<CWidget>& /*widget*/,
                                        SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnListenerGestureUpdated(const std::shared_ptr<CWidget>& /*widget*/,
                                          SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnListenerGestureEnded(const std::shared_ptr<CWidget>& /*widget*/,
                                        SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnListenerGestureCancelled(const std::shared_ptr<CWidget>& /*widget*/,
                                            SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnListenerGestureRecognized(const std::shared_ptr<CWidget>& /*widget*/,
                                             SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnListenerGamepadConnected(int32_t /*pad*/) {}
    virtual void OnListenerGamepadDisconnected(int32_t /*pad*/) {}
    virtual bool OnListenerGamepadButtonDown(int32_t /*pad*/, int32_t /*button*/, bool /*handled*/)
    {
        return false;
    }
    virtual bool OnListenerGamepadButtonUp(int32_t /*pad*/, int32_t /*button*/, bool /*handled*/)
    {
        return false;
    }
    virtual void OnListenerGamepadTrigger(int32_t /*pad*/, int32_t /*trigger*/, float /*value*/) {}
    virtual void OnListenerGamepadStick(int32_t /*pad*/, int32_t /*stick*/, const vec2& /*position*/) {}
    // Reports an achievement event to the achievements of the project that
    // owns the object's hierarchy; dropped when one of those is missing. A
    // negative value carries no value.
    void NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source, EAchievementEvent event,
                                EAchievementCategory category,
                                const std::shared_ptr<CHierarchyObject>& related, float value);
    void NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source, EAchievementEvent event,
                                EAchievementCategory category, float value);
    void NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source, EAchievementEvent event,
                                EAchievementEventAttribute attribute, EAchievementCategory category,
                                const std::shared_ptr<CHierarchyObject>& related, float value);
    void NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source, EAchievementEvent event,
                                EAchievementEventAttribute attribute, EAchievementCategory category,
                                float value);

    // ---- Device-preset overrides ---------------------------------------------------------
    // The values the object's properties take on particular device presets;
    // made on first use. A class change keeps those of every property both
    // classes declare alike.
    CPresetOverrides& GetPresetOverrides();
    const CPresetOverrides* FindPresetOverrides() const { return m_PresetOverrides.get(); }

    void log(const char* text) override;

protected:
    friend class CHierarchy;
    // HierarchyAndObjects/UpdateCursor.h; updates borrow theirs from the hierarchy.
    using SChildCursor = SUpdateCursor;
    // The first change during a walk moves the walk onto a snapshot.
    void PreserveIteration();
    void SetLifeCycleBit(uint8_t bit, bool on)
    {
        m_LifeCycle = on ? static_cast<uint8_t>(m_LifeCycle | bit) : static_cast<uint8_t>(m_LifeCycle & ~bit);
    }
    void SetStateFlag(uint32_t bit, bool on)
    {
        m_StateFlags = on ? (m_StateFlags | bit) : (m_StateFlags & ~bit);
    }

    std::string m_Name;
    CHierarchy* m_Hierarchy = nullptr;
    CHierarchyObject* m_Parent = nullptr;
    std::vector<CHierarchyObject*> m_Children;
    SChildCursor* m_ChildCursor = nullptr;
    uint8_t m_LifeCycle = 0;
    std::unique_ptr<CPresetOverrides> m_PresetOverrides;
    // [members: frame]
    // [members: queries]
};

// The name suffix of a content kind: "_SE" 0, "_CE" 1, "_Extras" 2, "" else.
const std::string& GetExtrasSuffix(int contentKind);
} // namespace ox
