#pragma once

// A widget whose rotation follows its source's: "Multiplier" x the source's
// rotation + "Offset" (degrees), every frame outside the editor.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

namespace ox
{
class CRotationSynchronizer : public CWidget
{
    OX_RTTI_CLASS(CRotationSynchronizer, CWidget)
public:
    float GetMultiplier() const { return m_Multiplier; }
    float GetOffset() const { return m_Offset; }
    void Set(const std::shared_ptr<CWidget>& source, float multiplier, float offset);
    // Takes the driven rotation when "Source" resolves.
    void Synchronize();

    void Update(float deltaTime) override;
    void OnPropertyChange(const CClassField& field) override;

private:
    reference_ptr<CWidget> m_Source;
    float m_Multiplier = 1.0f;
    float m_Offset = 0.0f;
};
} // namespace ox
