#pragma once

// The plain label: a caption, whether it is translated, and the label the
// rest of its text overflows into.

#include "RTTI/ReferencePtr.h"
#include "Widgets/BaseLabel.h"

#include <memory>

namespace ox
{
class CLabel : public CBaseLabel
{
    OX_RTTI_CLASS(CLabel, CBaseLabel)
public:
    CLabel();
    ~CLabel() override;

    std::shared_ptr<CBaseLabel> GetNextLabel() const override;
    void SetNextLabel(const std::shared_ptr<CLabel>& label);

    // Reports a "Next label" that refers to the label itself first.
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;
    void OnPropertyChange(const CClassField& field) override;

private:
    reference_ptr<CLabel> m_NextLabel;
};
} // namespace ox
