#include "FunctionInfo/TriggerXmlIO.h"

#include "FunctionInfo/Function.h"
#include "FunctionInfo/Trigger.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/GameTextSaver.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/SignatureText.h"
#include "RTTI/TriggerDef.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ox
{
namespace
{
std::shared_ptr<CFunctionDef> FindByDecoratedName(const CClassTypeInfo* type, std::string_view decoratedName)
{
    return type ? type->FindFunctionByDecoratedName(decoratedName) : nullptr;
}
} // namespace

void SaveFunctionToXML(const FunctionBase& function, IXMLNode& node, CGameTextSaver* saver)
{
    node.SetName("FUNCTION");
    std::shared_ptr<CFunctionDef> definition = function.IsEmpty() ? nullptr : function.GetFunctionDef();
    if (!definition)
    {
        node.SetAttribute("empty", "1");
        return;
    }
    if (saver)
    {
        saver->SaveFunctionDef(node, *definition);
    }
    else
    {
        node.SetAttribute("ID", definition->GetDecoratedName());
        if (const CClassTypeInfo* scope = definition->GetScopeClassUnsafe())
            node.SetAttribute("Scope", scope->GetName());
    }
    node.SetAttribute("empty", "0");
    if (saver)
        saver->SaveGUID(node, function.GetTarget());
    else
        node.SetAttribute("GUID", GuidToString(function.GetTarget()));
}

bool LoadFunctionFromXML(FunctionBase& function, const IXMLNode& node, const SLoadContext& context)
{
    static const char* const kFunction = "ox::LoadFunctionFromXML";
    function.Reset();
    if (!node.IsName("FUNCTION"))
        return false;
    if (std::string_view(node.GetAttribute("empty")) == "1")
        return true;
    const std::string_view guidText = node.GetAttribute("GUID");
    const VELL_GUID target = context.Resolve(StringToGuid(guidText.data(), guidText.size()));

    const std::string_view decoratedName = node.GetAttribute("ID");
    std::shared_ptr<CRttiClass> object = ObjectTable::Find(target);
    CRTTISystem* registry = CRTTISystem::Get();
    std::shared_ptr<CFunctionDef> definition;
    if (decoratedName.empty())
    {
        // An older writer named the function by its text signature.
        const std::string_view text = node.GetAttribute("FunID");
        SSignatureText signature;
        if (!ParseSignatureText(text, signature))
        {
            OX_LOG_ERROR(kFunction, 0, "Can't parse the function signature \"%s\"",
                         std::string(text).c_str());
            return true;
        }
        if (const CClassTypeInfo* type = object ? object->GetTypeInfoRaw() : nullptr)
            definition = type->FindFunction(signature.m_Name, signature.m_Type);
        if (!definition && registry && !signature.m_Scope.empty())
        {
            if (std::shared_ptr<CClassTypeInfo> type = registry->FindTypeByName(signature.m_Scope, false))
                definition = type->FindFunction(signature.m_Name, signature.m_Type);
        }
    }
    else
    {
        // The target's own class first: it may override the function. The
        // class that declared it serves when the target is not loaded yet.
        if (object)
            definition = FindByDecoratedName(object->GetTypeInfoRaw(), decoratedName);
        const std::string_view scope = node.GetAttribute("Scope");
        if (!definition && registry && !scope.empty())
            definition = FindByDecoratedName(registry->FindTypeByName(scope, false).get(), decoratedName);
    }
    function.BindLoaded(definition, target);
    return true;
}

bool IsTriggerNode(const IXMLNode& node, std::string_view& name)
{
    if (!node.IsName("TRIGGER"))
        return false;
    name = node.GetAttribute("name");
    return true;
}

void SaveTriggerToXML(const CTrigger& trigger, IXMLNode& node, CGameTextSaver* saver)
{
    node.SetName("TRIGGER");
    if (saver && trigger.GetDef())
        saver->SaveTriggerDef(node, *trigger.GetDef());
    else
        node.SetAttribute("name", trigger.GetName());
    const size_t count = trigger.GetConnectionCount();
    node.SetAttribute("connections", std::to_string(count));
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IXMLNode> child = node.AddChild();
        std::shared_ptr<FunctionBase> connection = trigger.GetConnection(i);
        if (connection)
        {
            SaveFunctionToXML(*connection, *child, saver);
        }
        else
        {
            child->SetName("FUNCTION");
            child->SetAttribute("empty", "1");
        }
    }
}

bool LoadTriggerFromXML(CTrigger& trigger, const IXMLNode& node, const SLoadContext& context)
{
    static const char* const kFunction = "ox::LoadTriggerFromXML";
    trigger.ClearConnections();
    std::string_view name;
    if (!IsTriggerNode(node, name) || name != trigger.GetName())
        return false;
    const std::string_view countText = node.GetAttribute("connections");
    const int64_t stated = StringToInt64(countText.data(), countText.size());
    const uint32_t present = node.GetChildCount();
    // The stated count comes from the file: never read more children than the
    // element holds.
    const uint32_t count = stated > 0 ? static_cast<uint32_t>(std::min<int64_t>(stated, present)) : 0;
    if (stated > int64_t(present))
    {
        OX_LOG_WARNING(kFunction, 0, "Trigger %s states %lld connections but holds %u",
                       trigger.GetName().c_str(), static_cast<long long>(stated), present);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const IXMLNode* child = node.GetChildAt(i);
        std::shared_ptr<FunctionBase> connection = trigger.AddConnection();
        if (!child || !connection || !LoadFunctionFromXML(*connection, *child, context))
            trigger.RemoveConnection(trigger.GetConnectionCount() - 1);
    }
    return true;
}

void LoadTriggersFromXML(CRttiClass& object, const IXMLNode& node, const SLoadContext& context)
{
    const uint32_t count = node.GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const IXMLNode* child = node.GetChildAt(i);
        std::string_view name;
        if (!child || !IsTriggerNode(*child, name))
            continue;
        std::shared_ptr<CTrigger> trigger = object.GetOrCreateTrigger(name);
        if (!trigger)
            continue;
        LoadTriggerFromXML(*trigger, *child, context);
        if (trigger->GetConnectionCount() == 0)
            object.RemoveTrigger(trigger->GetDef());
    }
}
} // namespace ox
