#pragma once

// The inventory as far as input reads it: the current inventory and the
// widget its items are shown in. The inventory subsystem builds the rest.

#include "Widgets/Widget.h"

namespace ox
{
class CInventory : public CWidget
{
    OX_RTTI_CLASS(CInventory, CWidget)
public:
    // The inventory initialised last and still alive; empty when none.
    static std::shared_ptr<CInventory> GetInstance();

    std::shared_ptr<CWidget> GetItemWidget() const { return m_ItemWidget.lock(); }
    void SetItemWidget(const std::shared_ptr<CWidget>& widget) { m_ItemWidget = widget; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;

private:
    std::weak_ptr<CWidget> m_ItemWidget;
};
} // namespace ox
