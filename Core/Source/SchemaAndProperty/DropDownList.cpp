#include "SchemaAndProperty/DropDownList.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <iterator>

namespace ox
{
namespace
{
bool IsIntegerType(uint32_t type)
{
    return type >= BT_INT16 && type <= BT_UINT32;
}

bool IsFloatType(uint32_t type)
{
    return type == BT_FLOAT || type == BT_DOUBLE;
}

bool IsGuidType(uint32_t type)
{
    return type == BT_GUID || type == BT_OBJECT_REFERENCE;
}

// The registered names of the basic types, by basic type number, for the
// messages about types a list cannot hold.
std::string BasicTypeName(uint32_t type)
{
    static const char* const kNames[] = {"TNone",
                                         "void",
                                         "bool",
                                         "byte",
                                         "char",
                                         "int16",
                                         "uint16",
                                         "int32",
                                         "uint32",
                                         "float",
                                         "double",
                                         "string",
                                         "VELL_GUID",
                                         "object reference",
                                         "vec2",
                                         "vec3",
                                         "color",
                                         "quaternion",
                                         "int64",
                                         "uint64",
                                         nullptr,
                                         "matrix3",
                                         "matrix4",
                                         "vec2i",
                                         "CConstClassTypeInfoPtr",
                                         "CConstClassTypeInfoWeakPtr",
                                         "TypeRefPtrBase"};
    if (type < std::size(kNames) && kNames[type])
    {
        return kNames[type];
    }
    return std::to_string(type);
}

template <class T> T ElementOrDefault(const std::vector<T>& values, size_t index)
{
    return index < values.size() ? values[index] : T();
}

template <class T, class Equal> int FindIndex(const std::vector<T>& values, const T& value, Equal equal)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const T& entry) { return equal(entry, value); });
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

void AddClassFamily(IDropDownList& list, const CClassTypeInfo& type)
{
    // Hidden classes stay out of the list, but their subclasses may be offered.
    if (!type.HasClassFlags(CF_HIDDEN_IN_LISTS))
    {
        const std::string& name = type.GetName();
        list.AddString(name, type.HasClassFlags(CF_DEPRECATED) ? name + " [DEPRECATED]" : name);
    }
    for (const CTypeInfo* child = type.GetFirstChild(); child; child = child->GetNextSibling())
    {
        OX_ASSERT(child->GetKind() == ETypeInfoKind::EK_CLASS);
        if (child->IsClass())
        {
            AddClassFamily(list, static_cast<const CClassTypeInfo&>(*child));
        }
    }
}
} // namespace

IDropDownList::~IDropDownList() = default;

CDropDownList::CDropDownList(uint32_t typeCode) : m_Type(typeCode) {}

CDropDownList::~CDropDownList() = default;

std::unique_ptr<CDropDownList> CDropDownList::Create(uint32_t typeCode)
{
    if (typeCode < BT_INT16 || typeCode > BT_OBJECT_REFERENCE)
    {
        OX_LOG_ERROR("ox::CDropDownList::Create", 0, "Creaing DDL with unsupported type: %s",
                     BasicTypeName(typeCode).c_str());
        OX_ASSERT(false);
        return nullptr;
    }
    return std::unique_ptr<CDropDownList>(new CDropDownList(typeCode));
}

std::shared_ptr<CDropDownList> CDropDownList::MakeShared(uint32_t typeCode)
{
    return std::shared_ptr<CDropDownList>(Create(typeCode));
}

size_t CDropDownList::GetCount() const
{
    return m_Captions.size();
}

std::string CDropDownList::GetCaption(size_t index) const
{
    return ElementOrDefault(m_Captions, index);
}

int CDropDownList::GetItemIndex(const CRttiClass& object, const std::shared_ptr<CClassField>& field) const
{
    static const char* const kFunction = "ox::CDropDownList::GetItemIndex";
    if (!field)
    {
        OX_LOG_ERROR(kFunction, 0, "Search for index in DDL without a property");
        return -1;
    }
    const std::string& group = field->GetGroup();
    const std::string& name = field->GetName();
    bool read = false;
    int index = -1;
    if (IsIntegerType(m_Type))
    {
        int value = 0;
        read = object.GetIntProperty(group, name, value);
        index = FindIndex(m_Ints, value, [](int a, int b) { return a == b; });
    }
    else if (IsFloatType(m_Type))
    {
        // Exact on purpose: the entries hold the very values the editor writes.
        double value = 0.0;
        read = object.GetDoubleProperty(group, name, value);
        index = FindIndex(m_Doubles, value, [](double a, double b) { return a == b; });
    }
    else if (m_Type == BT_STRING)
    {
        std::string value;
        read = object.GetStringProperty(group, name, value);
        index = FindIndex(m_Texts, value, [](const std::string& a, const std::string& b) { return a == b; });
    }
    else if (IsGuidType(m_Type))
    {
        VELL_GUID value;
        read = object.GetGuidProperty(group, name, value);
        index = FindIndex(m_Guids, value,
                          [](const VELL_GUID& a, const VELL_GUID& b) { return SameRecord(a, b); });
    }
    else
    {
        // Create never makes such a list; -1 rather than the first entry's index.
        OX_ASSERT(false);
        OX_LOG_ERROR(kFunction, 0, "Search for index in DDL with property of different type");
        return -1;
    }
    if (!read)
    {
        OX_LOG_ERROR(kFunction, 0, "Cannot read property '%s' of class '%s' to search the DDL",
                     field->GetFullName().c_str(), object.GetClassName());
        return -1;
    }
    if (index < 0)
    {
        OX_LOG_ERROR(kFunction, 0, "Property value not found in DDL!");
    }
    return index;
}

int CDropDownList::GetIntValue(size_t index) const
{
    return ElementOrDefault(m_Ints, index);
}

std::string CDropDownList::GetStringValue(size_t index) const
{
    return ElementOrDefault(m_Texts, index);
}

double CDropDownList::GetFloatValue(size_t index) const
{
    return ElementOrDefault(m_Doubles, index);
}

VELL_GUID CDropDownList::GetGuidValue(size_t index) const
{
    return ElementOrDefault(m_Guids, index);
}

bool CDropDownList::CheckAdd(uint32_t first, uint32_t last, const char* kind, const char* function) const
{
    if (m_Type >= first && m_Type <= last)
    {
        return true;
    }
    // Appending to the wrong vector would shift every later entry's value
    // against its caption.
    OX_LOG_ERROR(function, 0, "Cannot add %s value to a DDL of type %s", kind, BasicTypeName(m_Type).c_str());
    return false;
}

bool CDropDownList::AddGuid(const VELL_GUID& value, const std::string& caption)
{
    if (!CheckAdd(BT_GUID, BT_OBJECT_REFERENCE, "a GUID", "ox::CDropDownList::AddGuid"))
    {
        return false;
    }
    m_Captions.push_back(caption);
    m_Guids.push_back(value);
    m_Texts.push_back(GuidToString(value));
    return true;
}

bool CDropDownList::AddFloat(double value, const std::string& caption)
{
    if (!CheckAdd(BT_FLOAT, BT_DOUBLE, "a floating-point", "ox::CDropDownList::AddFloat"))
    {
        return false;
    }
    m_Captions.push_back(caption);
    m_Doubles.push_back(value);
    m_Texts.push_back(FloatToString(value));
    return true;
}

bool CDropDownList::AddString(const std::string& value, const std::string& caption)
{
    if (!CheckAdd(BT_STRING, BT_STRING, "a string", "ox::CDropDownList::AddString"))
    {
        return false;
    }
    m_Captions.push_back(caption);
    m_Texts.push_back(value);
    return true;
}

bool CDropDownList::AddInt(int value, const std::string& caption)
{
    if (!CheckAdd(BT_INT16, BT_UINT32, "an integer", "ox::CDropDownList::AddInt"))
    {
        return false;
    }
    m_Captions.push_back(caption);
    m_Ints.push_back(value);
    m_Texts.push_back(IntToString(value));
    return true;
}

void CDropDownList::Clear()
{
    m_Captions.clear();
    m_Texts.clear();
    m_Ints.clear();
    m_Doubles.clear();
    m_Guids.clear();
}

bool FillDropDownListWithClasses(IDropDownList* list, const std::string& className)
{
    static const char* const kFunction = "ox::FillDropDownListWithClasses";
    if (!list)
    {
        OX_LOG_ERROR(kFunction, 0, "No DDL to fill with the classes of '%s'", className.c_str());
        return false;
    }
    if (list->GetType() != BT_STRING)
    {
        OX_LOG_ERROR(kFunction, 0, "Cannot fill a DDL of type %s with class names",
                     BasicTypeName(list->GetType()).c_str());
        return false;
    }
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, false);
    if (!type)
    {
        OX_LOG_ERROR(kFunction, 0, "Class '%s' not found for the DDL", className.c_str());
        return false;
    }
    list->AddString("...", "...");
    AddClassFamily(*list, *type);
    return true;
}
} // namespace ox
