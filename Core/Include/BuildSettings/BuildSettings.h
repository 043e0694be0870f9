#pragma once

// The base of every node of a build-settings tree (the builds of a project,
// their parameters and the resources sets of each target platform) and the
// root of such a tree. The nodes are reflected hierarchy objects, so the
// tree is edited, saved and loaded like any other object tree.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CClassField;

// Platform codes of the device presets, stored in "Platform" and
// "Target platform".
enum EBuildPlatform : int32_t
{
    BP_WINDOWS = 0,
    BP_MACOSX = 1,
    BP_IOS = 2, // iPhone and iPad
    BP_ANDROID = 3,
    BP_METRO = 4,
    BP_WINDOWS_PHONE_8 = 5,
    BP_BLACKBERRY = 6,
    BP_TIZEN = 7,
    BP_LINUX = 8,
    BP_DURANGO = 9,
    BP_APPLE_TV = 10,
    BP_ANDROID_TV = 11,
    BP_ORBIS = 12,
    BP_UWP = 13,
};

inline bool IsIosFamily(int32_t platform)
{
    return platform == BP_IOS || platform == BP_APPLE_TV;
}
inline bool IsAndroidFamily(int32_t platform)
{
    return platform == BP_ANDROID || platform == BP_ANDROID_TV;
}

// What the editor may create under a node: the class and the name a new
// child gets.
struct SCreatableChild
{
    std::string m_ClassName;
    std::string m_DefaultName;
};

// Field flags of the settings declarations.
enum EBuildSettingsFieldFlags : uint32_t
{
    BSF_HIDDEN = 0x1,
    BSF_FILE_NAME = 0x4,
    BSF_SETTING = 0x20,
    BSF_PICKED_FROM_LIST = 0x40,
    BSF_BUTTON = 0x80000, // an editor button: no value, pressing it raises OnPropertyChange
};

class CBuildSettings : public CHierarchyObject
{
    OX_RTTI_CLASS(CBuildSettings, CHierarchyObject)
public:
    // Every run of underscores in the new name becomes one underscore
    // ("a___b" -> "a_b") before the object is renamed.
    bool SetName(std::string_view name) override;

    // Appends the children that the editor may create under this node.
    virtual void GetCreatableChildren(std::vector<SCreatableChild>& out) const;
    // Editor permissions of the node.
    virtual bool CanBeRenamed() const { return false; }
    virtual bool CanBeDeleted() const { return false; }
    virtual bool CanBeCopied() const { return false; }
    // Sets the node's values from its target platform.
    virtual void ApplyPlatformDefaults();

    // The editor availability of a property (the group is the field's
    // sub-category); it changes no value.
    void SetPropertyDisabled(std::string_view group, std::string_view name, bool disabled);
    bool IsPropertyDisabled(std::string_view group, std::string_view name) const;

    // Property access as an edit: a differing value is stored and reported to
    // OnPropertyChange; an equal one changes and reports nothing. False when
    // the class has no such field of that type.
    bool SetIntProperty(std::string_view group, std::string_view name, int32_t value);
    bool SetBoolProperty(std::string_view group, std::string_view name, bool value);

    // Reports a change of every declared field, so that editors and readers
    // refresh. While it runs, IsRefreshingFields answers true: the reports are
    // no edits, and reactions that change other values skip them.
    void ReportAllFieldsChanged();
    bool IsRefreshingFields() const { return m_RefreshingFields; }

protected:
    // The declared field of that group and name, or null.
    CClassField* FindField(std::string_view group, std::string_view name) const;

private:
    std::set<std::string, std::less<>> m_DisabledProperties;
    bool m_RefreshingFields = false;
};

// The root object of a build-settings tree.
class CBuildSettings_Root : public CHierarchyRoot
{
    OX_RTTI_CLASS(CBuildSettings_Root, CHierarchyRoot)
};

// True when the field has that sub-category (group) and name.
bool IsField(const CClassField& field, std::string_view group, std::string_view name);
} // namespace ox
