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

// A widget: whether it is enabled and whether it takes input.
class IWidgetRole
{
public:
    virtual ~IWidgetRole() = default;
    virtual bool IsEnabled() const = 0;
    virtual bool IsInputEnabled() const = 0;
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
// templates, the dialog hierarchy and game sounds.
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
    virtual bool IsFastForwarding() const = 0;
    // Game sounds are the mechanics sounds by name; false when none play.
    virtual void QueryGameSound(const std::string& name) = 0;
    virtual bool PlayGameSound(const std::string& name) = 0;
};
} // namespace ox
