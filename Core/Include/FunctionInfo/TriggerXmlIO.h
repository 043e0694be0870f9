#pragma once

// The XML form of run-time triggers and of the function references that their
// connections hold.
//
// A trigger is an element "TRIGGER" with "name" (the trigger name) and
// "connections" (the count in decimal), and one "FUNCTION" child per
// connection. A function reference is "FUNCTION" with "empty" "1", or with
// "ID" (the decorated name), "Scope" (the declaring class, when any),
// "empty" "0" and "GUID" (the target's GUID in text form). Files of an older
// writer name the function by its text signature in "FunID" instead.
//
// Loading treats the element as untrusted: counts are bounded by the children
// present, and whatever does not resolve leaves an empty reference.

#include <string_view>

namespace ox
{
class IXMLNode;
class CTrigger;
class FunctionBase;
class CRttiClass;
class CGameTextSaver;
struct SLoadContext;

// Names the node "TRIGGER" and writes the trigger into it; member names go
// through the saver when one is given.
void SaveTriggerToXML(const CTrigger& trigger, IXMLNode& node, CGameTextSaver* saver);
// Replaces the trigger's connections with those of the element. False (and
// no connection) when the node is not a "TRIGGER" of this trigger's name.
// A child that is no function reference adds no connection.
bool LoadTriggerFromXML(CTrigger& trigger, const IXMLNode& node, const SLoadContext& context);
// True for a "TRIGGER" element; name receives its "name".
bool IsTriggerNode(const IXMLNode& node, std::string_view& name);

// Names the node "FUNCTION" and writes the reference into it.
void SaveFunctionToXML(const FunctionBase& function, IXMLNode& node, CGameTextSaver* saver);
// Binds the reference as the element says, or leaves it empty when its
// function no longer exists. The target GUID is resolved through the context.
// False only when the node is not a "FUNCTION" element.
bool LoadFunctionFromXML(FunctionBase& function, const IXMLNode& node, const SLoadContext& context);

// Loads every "TRIGGER" child of the node into the object's trigger of that
// name; names the class does not declare and other children are ignored. A
// trigger left without connections is removed from the object.
void LoadTriggersFromXML(CRttiClass& object, const IXMLNode& node, const SLoadContext& context);
} // namespace ox
