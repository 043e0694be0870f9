#pragma once

// The class registry: the process-wide catalogue of every type description.
// It registers descriptions super class first, numbers the classes in
// post-order so that the class test is a range test, finds descriptions by
// name, GUID and position, removes them again, interns function types and
// reports instance statistics. Used from the main thread only: static
// start-up, engine start-up, console commands and hot reloads.

#include "Utilities/Log.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CTypeInfo;
class CClassTypeInfo;
class CFunctionType;
class TypeRefPtrBase;
struct GUID;
struct TypeReference;
struct SScriptClassDesc;
class IStreamReader;

// The visual-script system's source of script class declarations: fills the
// list and answers false when it cannot collect them.
using ScriptClassCollector = std::function<bool(std::vector<std::unique_ptr<SScriptClassDesc>>& out)>;
// The engine's file system: opens a data file by its name, searched like
// every data file; empty when there is no such file.
using DataFileOpener = std::function<std::shared_ptr<IStreamReader>(const std::string& name)>;

class CRTTISystem
{
public:
    // The registry, or null before its construction and after its destruction
    // (static start-up and shut-down); every entry point answers empty then.
    static CRTTISystem* Get();

    CRTTISystem();
    ~CRTTISystem();
    CRTTISystem(const CRTTISystem&) = delete;
    CRTTISystem& operator=(const CRTTISystem&) = delete;

    // Registers every listed description, numbers the classes and
    // post-initialises them. False when any registration or post-init failed;
    // the other classes are still registered and set up.
    bool _RegisterStaticTypes();
    // Registers one description, its super chain first. With initNow (a class
    // added after start-up) it is numbered into place and post-initialised.
    bool _RegisterType(const std::shared_ptr<CTypeInfo>& type, bool initNow = false);
    // Removes a description and its subclasses; a full unregistration also
    // drops them from the list and renumbers the remaining classes densely.
    bool UnregisterType(const std::shared_ptr<CTypeInfo>& type, bool fullUnregister);
    void RenumberClasses();
    // Counts the classes with class flag 0x1000 below the root.
    void RecountScriptClasses();

    // Script classes. Registers the declared classes, or, for a class already
    // registered whose declaration changed, replaces it and every script class
    // that depends on it, and hands their live objects to the new classes
    // (hot reload). Unchanged declarations are skipped. False when a class
    // cannot be registered or set up; the previous classes are kept then.
    bool _RegisterScriptClasses(std::vector<std::unique_ptr<SScriptClassDesc>> declarations);
    // Registers the declarations the collector gives (none without one),
    // after reading the map of renamed classes from "aliasmap.txt".
    bool LoadCustomTypes();
    // LoadCustomTypes, then every live object that reports itself ready
    // refreshes itself.
    bool ReloadCustomTypes();
    void SetScriptClassCollector(ScriptClassCollector collector);
    void SetDataFileOpener(DataFileOpener opener);
    // Replaces the map of renamed classes with the entries of "aliasmap.txt"
    // (none when the file is missing or has more than 1 MiB).
    void LoadAliasMap();

    std::shared_ptr<CClassTypeInfo> FindTypeByName(std::string_view name, bool searchScriptNames) const;
    std::shared_ptr<CClassTypeInfo> FindTypeByName(const std::string& name) const
    {
        return FindTypeByName(std::string_view(name), true);
    }
    std::shared_ptr<CTypeInfo> FindAnyTypeByName(std::string_view name) const;
    bool AssignClassRefByName(std::string_view name, TypeRefPtrBase& reference) const;
    std::shared_ptr<CClassTypeInfo> FindInRegisterPending(std::string_view name) const;
    std::shared_ptr<CTypeInfo> FindTypeByGuid(const GUID& guid) const;
    std::shared_ptr<CClassTypeInfo> FindClassByGuid(const GUID& guid) const;
    std::shared_ptr<CTypeInfo> GetTypeByIndex(size_t index) const;
    size_t GetTypesCount() const;

    // Renamed classes: old names that saved data may still carry.
    void SetAlias(const std::string& oldName, const std::string& newName);

    // The one function type of a signature (at most 10 arguments); empty when
    // a type is gone.
    std::shared_ptr<CFunctionType> GetFunctionType(const TypeReference& returnType,
                                                   const TypeReference* arguments, uint32_t count);

    // Logs "RTTI Error: <message>" at error level.
    static void ReportError(const char* format, ...) OX_PRINTF_FORMAT(1, 2);
    void LogCreatedInfo() const;
    void LogInstancesInfo() const;

    // Descriptions being registered by a script-class registration.
    void SetRegisterPending(const std::shared_ptr<CClassTypeInfo>& type, bool pending);

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_Impl;
};

// The registered class of that name; empty when there is none or no registry
// exists (before start-up, after shutdown).
std::shared_ptr<CClassTypeInfo> FindClassByName(std::string_view name, bool searchScriptNames);
} // namespace ox
