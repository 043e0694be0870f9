#pragma once

// What the object model calls on classes that live in higher modules
// (widgets, timers, actions, conditions, dialogs, the project). Those classes
// implement these roles next to their reflected base; the model finds a role
// with dynamic_cast after the kind bit or class test it already made.

#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CHierarchy;
class CHierarchyObject;
class CRttiClass;
class IGfxScene;
struct vec2;

// A widget: whether it is enabled and whether it takes input.
class IWidgetRole
{
public:
    virtual ~IWidgetRole() = default;
    virtual bool IsEnabled() const = 0;
    virtual bool IsInputEnabled() const = 0;
    // The pointer left the widget ("OnMouseLeave"); nothing by default.
    virtual void MouseLeave() {}
};

// A timer child ("CTimer" and derived). Interval, looping, fast forward and
// auto-delete are its reflected fields "Timer", "Looped", "Use Fast Forward"
// and "Auto Delete".
class ITimerRole
{
public:
    virtual ~ITimerRole() = default;
    virtual void SetTimerSettings(float interval, bool looped, bool useFastForward, bool autoDelete) = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
};

// A modifier ("CModifier" and derived): a timer that drives one reflected
// field of a target object from a start value to an end value over its
// interval once it is started (ITimerRole::StartTimer).
class IModifierRole
{
public:
    virtual ~IModifierRole() = default;
    // False (and nothing bound) when the target's class has no such field.
    virtual bool BindField(const std::shared_ptr<CRttiClass>& target, std::string_view group,
                           std::string_view name) = 0;
    virtual void SetRange(float start, float end) = 0;
    virtual void SetRange(const vec2& start, const vec2& end) = 0;
};

// A 2-D scene ("CBaseScene2D" and derived): the render scene that holds the
// drawables of the 2-D objects below it; empty while it has none.
class IScene2DRole
{
public:
    virtual ~IScene2DRole() = default;
    virtual std::shared_ptr<IGfxScene> GetGfxScene() const = 0;
};

// An action ("CActionLogic" and derived).
class IActionRole
{
public:
    virtual ~IActionRole() = default;
    virtual bool FireAction() = 0;
};

// A condition ("CCondition" and derived).
class IConditionRole
{
public:
    virtual ~IConditionRole() = default;
    virtual bool Evaluate() = 0;
};

// A dialog ("CDialog" and derived): its show and hide animations and its
// accept and cancel sequences.
class IDialogRole
{
public:
    virtual ~IDialogRole() = default;
    virtual void InvokeShowAnim(float fade) = 0;
    virtual void InvokeHideAnim(float fade) = 0;
    virtual bool IsAnimating() const = 0;
    virtual void Accept() = 0;
    virtual void Cancel() = 0;
    virtual void SetAlpha(float alpha) = 0;
};

// The owner of the game's hierarchies (the project): deferred removals,
// templates, the dialog hierarchy, game sounds and screen faders.
class IHierarchyOwnerRole
{
public:
    virtual ~IHierarchyOwnerRole() = default;
    // Queues the object for removal at the owner's next update.
    virtual void DeleteLater(const std::shared_ptr<CHierarchyObject>& object) = 0;
    // The template of that name for a content kind (0, 1, 2; 5 the current).
    virtual std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view name, int contentKind) = 0;
    virtual std::shared_ptr<CHierarchy> GetDialogHierarchy() = 0;
    virtual void OnDialogOpened(bool stackWasEmpty) = 0;
    // A dialog of one of its hierarchies finished hiding; nothing by default.
    virtual void OnDialogHidden(bool noDialogOpen) { (void)noDialogOpen; }
    // Its achievements object (an IAchievementsRole); none by default.
    virtual std::shared_ptr<CHierarchyObject> GetAchievements() { return nullptr; }
    virtual bool IsFastForwarding() const = 0;
    // Game sounds are the mechanics sounds by name; false when none play.
    virtual void QueryGameSound(const std::string& name) = 0;
    virtual bool PlayGameSound(const std::string& name) = 0;
    // Fader scenarios announce themselves when they load and when they go;
    // nothing by default.
    virtual void RegisterFader(const std::shared_ptr<CHierarchyObject>& fader) { (void)fader; }
    virtual void UnregisterFader(const std::shared_ptr<CHierarchyObject>& fader) { (void)fader; }
    // Objects registered with one of its hierarchies are registered with the
    // owner too; nothing by default.
    virtual void AddRegisteredObject(const std::weak_ptr<CHierarchyObject>& object) { (void)object; }
};

// The render controller of a hierarchy, told around its pre-render and
// render.
class IRenderController
{
public:
    virtual ~IRenderController() = default;
    virtual void OnPreRenderStarted() = 0;
    virtual void OnPreRenderEnded() = 0;
    virtual void OnRenderFinished() = 0;
};

// A registered scene object: draws its graphics scene, when it has one, as
// the hierarchy renders.
class ISceneRenderRole
{
public:
    virtual ~ISceneRenderRole() = default;
    virtual void RenderGfxScene() = 0;
};
} // namespace ox
