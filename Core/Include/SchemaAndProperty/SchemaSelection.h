#pragma once

// The schema of the objects selected in the editor: it keeps the selected
// objects, works out the most derived class they all are instances of (the
// common class) and offers one property selection per field of that class,
// holding the property of every selected object. Selecting objects of
// different classes therefore shows only the properties they share; the
// functions and trigger definitions offered are those of the common class.
//
// Objects are held weakly; entries whose object is gone are dropped when met.
// Every operation runs on the editor's thread; Sync waits for a holder of the
// selection's lock.

#include "Threading/Mutex.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CFunctionType;
class CPropertySelection;
class CRttiClass;
class CTriggerDef;

class CSchemaSelection final
{
public:
    CSchemaSelection();
    ~CSchemaSelection();
    CSchemaSelection(const CSchemaSelection&) = delete;
    CSchemaSelection& operator=(const CSchemaSelection&) = delete;

    // The property selections, in the order of the common class's fields.
    unsigned GetPropertiesCount() const;
    std::shared_ptr<CPropertySelection> GetProperty(unsigned index) const; // empty past the end
    // The variant kind of a property selection (1 past the end).
    unsigned GetPropertyKind(unsigned index) const;
    std::shared_ptr<CPropertySelection> FindProperty(std::string_view group, std::string_view name) const;

    // A selection has no name of its own.
    const std::string& GetName() const;
    // The common class, its name (empty without one) and its members.
    std::shared_ptr<CClassTypeInfo> GetTypeInfo() const { return m_pCommonClass; }
    const std::string& GetClassName() const;
    size_t GetFunctionCount() const;
    std::shared_ptr<CFunctionDef> GetFunction(size_t index) const;
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name,
                                               const std::shared_ptr<CFunctionType>& type = nullptr) const;
    size_t GetTriggerDefCount() const;
    std::shared_ptr<CTriggerDef> GetTriggerDef(size_t index) const;
    // Some field of the common class has exactly this group.
    bool HasGroup(std::string_view group) const;
    // Calls the function on the first selected object that lives; false
    // without one.
    bool CallFunction(std::string_view name, const std::vector<std::string>& arguments, std::string* result);

    // The selected objects (entries whose object is gone included).
    size_t GetObjectCount() const { return m_Objects.size(); }
    std::shared_ptr<CRttiClass> GetObject(size_t index) const; // empty when gone or past the end
    // Selects an object (once); the properties follow the new common class.
    void AddObject(const std::shared_ptr<CRttiClass>& object);
    // Deselects an object: its properties leave the property selections, and
    // the properties follow the new common class.
    void RemoveObject(const std::shared_ptr<CRttiClass>& object);
    void Clear();
    void Sync();

private:
    std::vector<std::shared_ptr<CRttiClass>> LiveObjects() const;
    std::shared_ptr<CClassTypeInfo> ComputeCommonClass() const;
    // Removes the property selections of fields that the class neither
    // declares nor inherits.
    void KeepFieldsOf(const CClassTypeInfo& type);
    // Brings the property selections into the order of the class's fields.
    void SortByField();

    std::shared_ptr<CClassTypeInfo> m_pCommonClass;
    std::vector<std::weak_ptr<CRttiClass>> m_Objects;
    std::vector<std::shared_ptr<CPropertySelection>> m_Properties;
    Mutex m_Lock;
};
} // namespace ox
