#include "SchemaAndProperty/SchemaSelection.h"

#include "PropertyTexts.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "SchemaAndProperty/PropertySelection.h"

#include <algorithm>
#include <climits>

namespace ox
{
namespace
{
// The class declaring the field is the class or one of its bases.
bool IsFieldOf(const CClassField& field, const CClassTypeInfo& type)
{
    std::shared_ptr<CClassTypeInfo> scope = field.GetScopeClass();
    return scope && type.IsType(scope.get());
}
} // namespace

CSchemaSelection::CSchemaSelection() = default;

CSchemaSelection::~CSchemaSelection() = default;

unsigned CSchemaSelection::GetPropertiesCount() const
{
    return static_cast<unsigned>(m_Properties.size());
}

std::shared_ptr<CPropertySelection> CSchemaSelection::GetProperty(unsigned index) const
{
    return index < m_Properties.size() ? m_Properties[index] : nullptr;
}

unsigned CSchemaSelection::GetPropertyKind(unsigned index) const
{
    return index < m_Properties.size() ? m_Properties[index]->GetVariantKind() : 1;
}

std::shared_ptr<CPropertySelection> CSchemaSelection::FindProperty(std::string_view group,
                                                                   std::string_view name) const
{
    for (const std::shared_ptr<CPropertySelection>& property : m_Properties)
    {
        if (property->GetName() == name && property->GetGroup() == group)
            return property;
    }
    return nullptr;
}

const std::string& CSchemaSelection::GetName() const
{
    return detail::EmptyPropertyText();
}

const std::string& CSchemaSelection::GetClassName() const
{
    return m_pCommonClass ? m_pCommonClass->GetName() : detail::EmptyPropertyText();
}

size_t CSchemaSelection::GetFunctionCount() const
{
    return m_pCommonClass ? m_pCommonClass->GetFunctionsCount() : 0;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::GetFunction(size_t index) const
{
    return m_pCommonClass ? m_pCommonClass->GetFunction(index) : nullptr;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::FindFunction(std::string_view name,
                                                             const std::shared_ptr<CFunctionType>& type) const
{
    return m_pCommonClass ? m_pCommonClass->FindFunction(name, type) : nullptr;
}

size_t CSchemaSelection::GetTriggerDefCount() const
{
    return m_pCommonClass ? m_pCommonClass->GetTriggerDefsCount() : 0;
}

std::shared_ptr<CTriggerDef> CSchemaSelection::GetTriggerDef(size_t index) const
{
    return m_pCommonClass ? m_pCommonClass->GetTriggerDef(index) : nullptr;
}

bool CSchemaSelection::HasGroup(std::string_view group) const
{
    if (!m_pCommonClass)
    {
        return false;
    }
    const auto& fields = m_pCommonClass->GetFields();
    return std::any_of(fields.begin(), fields.end(),
                       [&](const std::shared_ptr<CClassField>& field) { return field->GetGroup() == group; });
}

bool CSchemaSelection::CallFunction(std::string_view name, const std::vector<std::string>& arguments,
                                    std::string* result)
{
    std::vector<std::shared_ptr<CRttiClass>> live = LiveObjects();
    return !live.empty() && live.front()->CallFunction(name, arguments, result);
}

std::shared_ptr<CRttiClass> CSchemaSelection::GetObject(size_t index) const
{
    return index < m_Objects.size() ? m_Objects[index].lock() : nullptr;
}

std::vector<std::shared_ptr<CRttiClass>> CSchemaSelection::LiveObjects() const
{
    std::vector<std::shared_ptr<CRttiClass>> live;
    live.reserve(m_Objects.size());
    for (const std::weak_ptr<CRttiClass>& entry : m_Objects)
    {
        if (std::shared_ptr<CRttiClass> object = entry.lock())
            live.push_back(std::move(object));
    }
    return live;
}

std::shared_ptr<CClassTypeInfo> CSchemaSelection::ComputeCommonClass() const
{
    const std::vector<std::shared_ptr<CRttiClass>> live = LiveObjects();
    const CTypeInfo* root = CRttiClass::GetStaticTypeInfoRaw();
    if (live.empty() || !root)
    {
        return nullptr;
    }
    // Start from the class nearest to the root (the first one on a tie) and
    // climb until every object is an instance.
    std::shared_ptr<CClassTypeInfo> candidate;
    int nearest = INT_MAX;
    for (const std::shared_ptr<CRttiClass>& object : live)
    {
        std::shared_ptr<CClassTypeInfo> type = object->GetTypeInfo();
        const int distance = type ? type->GetInheritanceDistance(*root) : -1;
        if (distance >= 0 && distance < nearest)
        {
            nearest = distance;
            candidate = std::move(type);
        }
    }
    auto coversAll = [&](const CClassTypeInfo& type)
    {
        return std::all_of(live.begin(), live.end(),
                           [&](const std::shared_ptr<CRttiClass>& object) { return object->IsType(&type); });
    };
    while (candidate && !coversAll(*candidate))
    {
        candidate = candidate->GetSuper();
    }
    return candidate;
}

void CSchemaSelection::KeepFieldsOf(const CClassTypeInfo& type)
{
    std::erase_if(m_Properties,
                  [&](const std::shared_ptr<CPropertySelection>& property)
                  {
                      std::shared_ptr<CClassField> field = property->GetSelectionField();
                      return !field || !IsFieldOf(*field, type);
                  });
}

void CSchemaSelection::SortByField()
{
    // Fields keep their index in every subclass (inherited fields first).
    auto indexOf = [](const CPropertySelection& property)
    {
        std::shared_ptr<CClassField> field = property.GetSelectionField();
        return field ? static_cast<int>(field->GetIndex()) : INT_MAX;
    };
    std::stable_sort(m_Properties.begin(), m_Properties.end(),
                     [&](const std::shared_ptr<CPropertySelection>& a,
                         const std::shared_ptr<CPropertySelection>& b) { return indexOf(*a) < indexOf(*b); });
}

void CSchemaSelection::AddObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
    {
        return;
    }
    std::erase_if(m_Objects, [](const std::weak_ptr<CRttiClass>& entry) { return entry.expired(); });
    for (const std::weak_ptr<CRttiClass>& entry : m_Objects)
    {
        if (entry.lock() == object)
            return;
    }
    m_Objects.push_back(object);
    if (m_pCommonClass && !object->IsType(m_pCommonClass.get()))
    {
        m_pCommonClass.reset();
    }
    if (!m_pCommonClass)
    {
        m_pCommonClass = ComputeCommonClass();
    }
    if (!m_pCommonClass)
    {
        m_Properties.clear();
        return;
    }
    if (m_Objects.size() == 1)
    {
        m_Properties.clear();
        const size_t count = object->GetPropertyCount();
        for (size_t i = 0; i < count; ++i)
        {
            if (std::shared_ptr<IProperty> property = object->GetProperty(i))
                m_Properties.push_back(std::make_shared<CPropertySelection>(property));
        }
        return;
    }
    KeepFieldsOf(*m_pCommonClass);
    for (const std::shared_ptr<CPropertySelection>& selection : m_Properties)
    {
        std::shared_ptr<CClassField> field = selection->GetSelectionField();
        if (std::shared_ptr<IProperty> property = object->GetProperty(field->GetGroup(), field->GetName()))
            selection->AddProperty(property);
    }
}

void CSchemaSelection::RemoveObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
    {
        return;
    }
    std::erase_if(m_Objects,
                  [&](const std::weak_ptr<CRttiClass>& entry)
                  {
                      std::shared_ptr<CRttiClass> selected = entry.lock();
                      return !selected || selected == object;
                  });
    // Edits through the selection must no longer reach the object.
    for (const std::shared_ptr<CPropertySelection>& selection : m_Properties)
    {
        selection->RemovePropertiesOf(*object);
    }
    const std::shared_ptr<CClassTypeInfo> previous = std::move(m_pCommonClass);
    m_pCommonClass = ComputeCommonClass();
    if (m_pCommonClass == previous)
    {
        return;
    }
    if (!m_pCommonClass)
    {
        m_Properties.clear();
        return;
    }
    if (previous && m_pCommonClass->GetFieldsCount() < previous->GetFieldsCount())
    {
        KeepFieldsOf(*m_pCommonClass);
        return;
    }
    // A more derived class: add the fields that the previous one did not have.
    const std::vector<std::shared_ptr<CRttiClass>> live = LiveObjects();
    for (const std::shared_ptr<CClassField>& field : m_pCommonClass->GetFields())
    {
        if (previous && IsFieldOf(*field, *previous))
            continue;
        std::shared_ptr<CPropertySelection> selection;
        for (const std::shared_ptr<CRttiClass>& selected : live)
        {
            std::shared_ptr<IProperty> property = selected->GetProperty(field);
            if (!property)
                continue;
            if (selection)
                selection->AddProperty(property);
            else
                selection = std::make_shared<CPropertySelection>(property);
        }
        if (selection)
            m_Properties.push_back(std::move(selection));
    }
    SortByField();
}

void CSchemaSelection::Clear()
{
    m_Objects.clear();
    m_Properties.clear();
    m_pCommonClass.reset();
}

void CSchemaSelection::Sync()
{
    ScopedLock lock(m_Lock);
}
} // namespace ox
