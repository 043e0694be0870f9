#include "WidgetDeclare.h"

#include "FunctionInfo/Trigger.h"
#include "RTTI/FunctionTypeInfo.h"
#include "SchemaAndProperty/DropDownList.h"

namespace ox::widgets
{
const char* const kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; VELL image (*.vellimage);;"
                                 "All image formats (*.dds *.jpg *.jpeg *.png)";

namespace
{
std::shared_ptr<IDropDownList> ActionClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), "CActionLogic");
    return list;
}
} // namespace

std::shared_ptr<CClassField> AddFlagField(const std::shared_ptr<CClassTypeInfo>& type, size_t wordOffset,
                                          const char* name, uint32_t mask)
{
    return type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
        MakeFieldKey(type->GetName(), "", name), static_cast<uint16_t>(wordOffset), mask));
}

std::shared_ptr<CClassField> AddActionList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    return type->AddField(MakeListField(MakeFieldKey(type->GetName(), "Events", name))
                          << FieldFlags{CFF_LIST})
           << FieldValueList{&ActionClasses};
}

std::shared_ptr<CClassField> AddObjectList(const std::shared_ptr<CClassTypeInfo>& type, const char* name,
                                           CClassField::ValueListFactory elements)
{
    return type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", name)) << FieldFlags{CFF_LIST})
           << FieldValueList{elements};
}

std::shared_ptr<CClassField> AddCommand(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    return type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", name)) << FieldFlags{kCommand});
}

namespace
{
// Fires the object's one-argument trigger of that name with the value, the
// object as sender.
template <class T> int FireTriggerWithValue(CRttiClass& object, std::string_view name, T value)
{
    const std::shared_ptr<CTrigger> trigger = object.FindTrigger(name);
    if (!trigger)
        return TR_NO_TRIGGER;
    SEventCallInfo info;
    info.m_Sender = object.GetWeakSelf();
    void* arguments[2] = {&info, &value};
    return trigger->Raise(2, arguments);
}
} // namespace

int FireBoolTrigger(CRttiClass& object, std::string_view name, bool value)
{
    return FireTriggerWithValue(object, name, value);
}

int FireDragTrigger(CRttiClass& object, std::string_view name, SDragGestureEventInfo* drag)
{
    return FireTriggerWithValue(object, name, drag);
}

const std::shared_ptr<CClassField>& AsImageFile(const std::shared_ptr<CClassField>& field)
{
    return field << FieldFlags{CFF_FILENAME} << FieldFileFilter{kImageFilter};
}
} // namespace ox::widgets
