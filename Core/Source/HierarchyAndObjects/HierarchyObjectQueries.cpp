// Searches of a hierarchy object that look beyond its child list: the hit
// test by screen point, the fonts its texts use and the report of its trigger
// connections.

#include "FunctionInfo/Function.h"
#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/VisibleObject.h"
#include "RTTI/ClassField.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"

#include <cstdio>

namespace ox
{
namespace
{
// A widget that accepts input at the point and that the input lets act now.
bool WidgetTakesPoint(CHierarchyObject& object, const vec2& point)
{
    if (!(object.GetStateFlags() & OSF_WIDGET))
    {
        return false;
    }
    const IWidgetRole* widget = dynamic_cast<const IWidgetRole*>(&object);
    if (!widget || !widget->IsInputEnabled())
    {
        return false;
    }
    if (!(object.GetStateFlags() & OSF_OBJECT_2D) ||
        !static_cast<CHierarchyObject2D&>(object).IsWorldPointInRect(point))
    {
        return false;
    }
    const auto& filter = HierarchyServices().m_ActiveWidgetFilter;
    return !filter || filter(object);
}

bool IsEnabledWidget(const CHierarchyObject& object)
{
    const IWidgetRole* widget = dynamic_cast<const IWidgetRole*>(&object);
    return !widget || widget->IsEnabled();
}

std::string Format(const char* format, const std::string& a, const std::string& b, const std::string& c)
{
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), c.c_str());
    std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str(), c.c_str());
    return out;
}
} // namespace

CHierarchyObject* CHierarchyObject::FindObjectRaw(const vec2& point, bool searchHidden, bool& found)
{
    // Later children lie above earlier ones.
    for (size_t i = m_Children.size(); i-- > 0;)
    {
        if (i >= m_Children.size())
            continue;
        CHierarchyObject& child = *m_Children[i];
        const uint32_t kind = child.GetStateFlags();
        found = false;
        CHierarchyObject* result = nullptr;
        if (searchHidden || !(kind & OSF_VISIBLE_OBJECT))
        {
            result = child.FindObjectRaw(point, searchHidden, found);
        }
        else if (!static_cast<CVisibleObject&>(child).IsVisible())
        {
            continue;
        }
        else if (!(kind & OSF_WIDGET) || IsEnabledWidget(child))
        {
            result = child.FindObjectRaw(point, searchHidden, found);
        }
        else
        {
            // A disabled widget hides what lies under it.
            if (WidgetTakesPoint(child, point))
            {
                found = true;
                return nullptr;
            }
            continue;
        }
        if (found)
        {
            return result;
        }
    }
    if (WidgetTakesPoint(*this, point))
    {
        found = true;
        return this;
    }
    found = false;
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindObject(const vec2& point, bool searchHidden,
                                                               bool& found)
{
    CHierarchyObject* object = FindObjectRaw(point, searchHidden, found);
    return object ? std::static_pointer_cast<CHierarchyObject>(object->GetSelf()) : nullptr;
}

bool CHierarchyObject::GetTextFontName(std::string_view, int, std::vector<std::string>& fonts, std::string&)
{
    const size_t count = GetPropertyCount();
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CClassField> field = GetPropertyField(i);
        if (field && field->GetName() == "Font Name")
        {
            std::string value;
            GetPropertyText(field->GetGroup(), field->GetName(), value);
            fonts.push_back(std::move(value));
            return true;
        }
    }
    return false;
}

void CHierarchyObject::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string font;
    if (!GetPropertyText("", "Font Name", font))
    {
        return;
    }
    const size_t count = GetPropertyCount();
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CClassField> field = GetPropertyField(i);
        const uint32_t kind = field ? field->GetVariantKind() : 0;
        if (kind != 6 && (kind < 12 || kind > 14))
            continue;
        std::string value;
        GetPropertyText(field->GetGroup(), field->GetName(), value);
        pairs.emplace_back(font, std::move(value));
    }
}

bool CHierarchyObject::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    bool none = true;
    const std::string absolute = GetNameAbsolute();
    const std::string guidText = GuidToString(GetGUID());
    const size_t triggers = GetTriggersCount();
    for (size_t t = 0; t < triggers; ++t)
    {
        std::shared_ptr<CTrigger> trigger = GetTriggerAt(t);
        if (!trigger)
            continue;
        for (size_t c = 0; c < trigger->GetConnectionCount(); ++c)
        {
            std::shared_ptr<FunctionBase> connection = trigger->GetConnection(c);
            if (!connection)
                continue;
            none = false;
            if (!reporter)
                continue;
            const VELL_GUID target = connection->GetTarget();
            const std::string head =
                Format("\"%s\" located in \"%s\" (GUID: %s)", trigger->GetName(), absolute, guidText);
            if (!target.IsEmpty() && !ObjectTable::Find(target))
            {
                reporter->Report("Triggers connected to invalid objects", head, 0, GetGUID());
            }
            else if (connection->IsValid())
            {
                std::string targetName;
                if (m_Hierarchy)
                {
                    if (std::shared_ptr<CHierarchyObject> object = m_Hierarchy->FindObjectByGuid(target))
                        targetName = object->GetNameAbsolute();
                }
                const std::string tail =
                    Format(" is connected to a function \"%s\" located in \"%s\" (GUID: %s)",
                           connection->GetFunctionName(), targetName, GuidToString(target));
                reporter->Report("Triggers connected to valid objects", head + tail, 0, GetGUID());
            }
            else
            {
                reporter->Report("Triggers connected to invalid functions", head, 0, GetGUID());
            }
        }
    }
    const CClassTypeInfo* type = GetTypeInfoRaw();
    if (reporter && type && type->HasClassFlags(0x200))
    {
        reporter->Report("Experimental objects used.",
                         std::string("Class: ") + GetClassName() + "; Object: " + absolute + ";", 1,
                         GetGUID());
    }
    return none;
}

const std::string& GetExtrasSuffix(int contentKind)
{
    static const std::string se = "_SE";
    static const std::string ce = "_CE";
    static const std::string extras = "_Extras";
    static const std::string none;
    switch (contentKind)
    {
    case 0:
        return se;
    case 1:
        return ce;
    case 2:
        return extras;
    default:
        return none;
    }
}
} // namespace ox
