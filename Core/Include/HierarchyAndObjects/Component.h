#pragma once

// Behaviour attached to an owner object: started, ended, updated and
// pre-rendered together with its owner while it is active. A component sits
// under its owner or under the owner's hidden "Components" group.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CHierarchyObject2D;

class CComponent : public CHierarchyObject
{
    OX_RTTI_CLASS(CComponent, CHierarchyObject)
public:
    enum : uint32_t
    {
        Component_PreRenderSuperCalled = 0x1000,
        Component_UpdateSuperCalled = 0x2000,
    };

    CComponent();

    CHierarchyObject* GetComponentOwner() const;
    bool IsActive() const { return m_IsActive; }
    void SetActive(bool active);
    virtual bool CanAttachTo(const CClassTypeInfo* ownerClass) const;
    virtual void Activate();
    virtual void Deactivate();
    virtual void OnComponentPreRender();
    virtual void OnComponentUpdate(float deltaTime);
    // Raises the script event "Update" (derived components call it from their
    // own per-frame step).
    void RaiseUpdateEvent(float deltaTime);

    bool CanHaveComponents() const override { return false; }
    const matrix4& GetTransformation() override;
    void Update(float deltaTime) override;
    void PreRender() override;
    void OnPropertyChange(const CClassField& field) override;
    std::shared_ptr<CClassField> GetNullObject(std::string_view name, std::string_view group,
                                               bool& replaceWhole) override;

protected:
    bool TestFlag(uint32_t flag) const { return (m_ComponentFlags & flag) != 0; }

    bool m_IsActive = true;
    uint32_t m_ComponentFlags = 0;

private:
    // What scripts see of the owner.
    const CHierarchyObject* GetComponentOwnerConst() const { return GetComponentOwner(); }
};

class CComponent2D : public CComponent
{
    OX_RTTI_CLASS(CComponent2D, CComponent)
public:
    CHierarchyObject2D* GetComponentOwner2D() const;
    // Called by the 2-D dirty marking with the dirty bits; empty here.
    virtual void OnOwnerDirty(uint32_t dirtyBits);

private:
    const CHierarchyObject2D* GetComponentOwner2DConst() const { return GetComponentOwner2D(); }
};
} // namespace ox
