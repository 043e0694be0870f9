#pragma once

// The project's settings objects: the settings container, project flags,
// porting settings, platform group bindings, tutorial groups, live tiles,
// tap settings and the render-effects configuration.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ReferencePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CWidget;
class IProfileMonitor;

// The container of the project's settings objects; never shown in the
// editor's object tree.
class CProject_Settings : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Settings, CHierarchyObject)
public:
    void OnCreate(bool loaded) override;
    void OnLoad() override;
};

class CProject_PortingSettings : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_PortingSettings, CHierarchyObject)
public:
    // Keeps no children from the project file.
    void OnLoad() override;
};

class CPlatformGroupBinding : public CHierarchyObject
{
    OX_RTTI_CLASS(CPlatformGroupBinding, CHierarchyObject)
};

class CTutorialGroup : public CHierarchyObject
{
    OX_RTTI_CLASS(CTutorialGroup, CHierarchyObject)
};

// The definition of one global property: a value and the type it must parse
// as.
class CProject_Flag : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Flag, CHierarchyObject)
public:
    enum EType : int32_t
    {
        Text = 0x1000000,
        Integer = 0x2000000,
        Float = 0x4000000,
        Boolean = 0x8000000,
    };

    const std::string& GetValue() const { return m_Value; }
    int32_t GetType() const { return m_Type; }
    // Whether the text parses as the type.
    static bool IsValidValue(const std::string& value, int32_t type);

    void OnLoad() override;
    // A value that does not parse as the type is cleared (and the clearing
    // notified).
    void OnPropertyChange(const CClassField& field) override;

private:
    std::string m_Value;
    int32_t m_Type = Text;
};

class CProject_LiveTileManager : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_LiveTileManager, CHierarchyObject)
public:
    const std::vector<std::string>& GetDefaultLiveTiles() const { return m_DefaultLiveTiles; }
    const std::vector<std::string>& GetDefaultLiveTilesWide() const { return m_DefaultLiveTilesWide; }
    std::shared_ptr<IProfileMonitor> GetProfileMonitor() const { return m_ProfileMonitor; }

    // Creation and load make a new profile monitor and add it to the profile
    // manager's listeners; de-initialisation removes it again.
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void Deinitialize(uint32_t reason) override;
    // The tile files of the Windows Store builds (UWP, Metro): the regular
    // names, then the wide ones, empty names left out.
    void GatherPlatformFiles(IBuildContext& context, std::vector<std::string>& files) override;
    // For those builds both lists must be as long, without empty names, and
    // a tile's regular and wide names must differ.
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;

private:
    void ReplaceProfileMonitor();

    std::vector<std::string> m_DefaultLiveTiles;
    std::vector<std::string> m_DefaultLiveTilesWide;
    std::shared_ptr<IProfileMonitor> m_ProfileMonitor;
};

class CProject_TapSettings : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_TapSettings, CHierarchyObject)
public:
    CProject_TapSettings();
    ~CProject_TapSettings() override;

    bool IsTapInMenu() const { return m_TapInMenu; }
    bool IsTapInGame() const { return m_TapInGame; }
    bool IsMissTapInMenu() const { return m_MissTapInMenu; }
    bool IsMissTapInGame() const { return m_MissTapInGame; }
    bool IsMissTapInHO() const { return m_MissTapInHO; }
    bool IsHighlightSwitchersOnMissTap() const { return m_HighlightSwitchersOnMissTap; }
    int32_t GetHighlightSwitchersOnMissTapCount() const { return m_HighlightSwitchersOnMissTapCount; }
    bool AreTouchEffectsOnSwitchersEnabled() const { return m_EnableTouchEffectsOnSwitchers; }
    float GetMinimalHOItemSizeInCm() const { return m_MinimalHOItemSize; }
    float Get3DTouchStartForce() const { return m_3DTouchStartForce; }
    float Get3DTouchInvokeForce() const { return m_3DTouchInvokeForce; }
    std::shared_ptr<CWidget> Get3DTouchScenario() const;

    // Registers with the project.
    void OnLoad() override;
    // Files written with the earlier name "Miss Tap Count In Game" keep their
    // count.
    int LoadMissingField(std::string_view name, std::string_view group, const std::string& value) override;

private:
    bool m_TapInMenu = false;
    bool m_TapInGame = true;
    bool m_MissTapInMenu = false;
    bool m_MissTapInGame = true;
    bool m_MissTapInHO = true;
    bool m_HighlightSwitchersOnMissTap = true;
    int32_t m_HighlightSwitchersOnMissTapCount = 10;
    bool m_EnableTouchEffectsOnSwitchers = true;
    float m_MinimalHOItemSize = 1.0f;
    float m_3DTouchStartForce = 0.4f;
    float m_3DTouchInvokeForce = 0.8f;
    reference_ptr<CWidget> m_3DTouchScenario;
};

// Names, for one screen effect, the render channels it is allowed in.
class CRenderEffectsConfig : public CHierarchyObject
{
    OX_RTTI_CLASS(CRenderEffectsConfig, CHierarchyObject)
public:
    // The first configuration loaded while none lives; empty when none.
    static std::shared_ptr<CRenderEffectsConfig> GetCurrent();
    uint32_t GetAllChannels() const { return m_AllChannels; }
    bool IsAllowedForChannel(uint32_t channel) const
    {
        return channel < 8 && (m_AllChannels >> channel) & 1u;
    }

    void OnLoad() override;

private:
    uint32_t m_AllChannels = 0;
};
} // namespace ox
