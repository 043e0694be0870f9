#pragma once

// Text icons: small pictures drawn inside texts. Their definitions are the
// children of the project's text-icon container, which keeps one entry per
// registered definition and animates the icons that have several frames.
//
// Minimal: holds only what the play-text-icon-animation action reads and
// sets (the entries, their state and their restart request); the frames,
// the preparation of the icons and their drawing come with the project
// subsystem.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CTextIconDefinition : public CHierarchyObject
{
    OX_RTTI_CLASS(CTextIconDefinition, CHierarchyObject)
};

class CProject_TextIcons : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_TextIcons, CHierarchyObject)
public:
    enum class EIconState : uint8_t
    {
        // Registration sets it; preparation replaces it.
        WaitingForPreparation,
        Prepared,
        // Preparation ran out of code points.
        Failed,
    };

    struct SIconEntry
    {
        std::weak_ptr<CTextIconDefinition> m_Definition;
        EIconState m_State = EIconState::WaitingForPreparation;
        // The animation starts again from its first frame at the next update.
        bool m_RestartRequested = false;
        // Kernel milliseconds at which the animation started.
        uint32_t m_AnimationStart = 0;
    };

    // Adds an entry, waiting for preparation, for the definition.
    void RegisterIcon(const std::shared_ptr<CTextIconDefinition>& definition);
    std::vector<SIconEntry>& GetEntries() { return m_Entries; }

    // Entries with a restart request start their animation now.
    void Update(float deltaTime) override;

private:
    std::vector<SIconEntry> m_Entries;
};
} // namespace ox
