// The widget module's classes: names, bases, class flags, default objects,
// the classes that declare nothing of their own, placement construction and
// the reference fields' values.

#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/Value.h"
#include "RTTI/Variant.h"
#include "RttiTestSupport.h"
#include "Widgets/CommentLabel.h"
#include "Widgets/Frame.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
struct SRegisteredClass
{
    const char* name;
    const char* base;
    uint32_t flags; // of the bits 0x4, 0x8 and 0x1000
};

const SRegisteredClass kClasses[] = {
    {"CAchievementWidget", "CWidget", 0x1000},
    {"CPanel", "CWidget", 0x1000},
    {"CSkewPanel", "CPanel", 0},
    {"CMoviePanel", "CPanel", 0},
    {"CMoviePanel2", "CPanel", 0},
    {"CUVPanel", "CPanel", 0},
    {"CUVPanelEx", "CUVPanel", 0},
    {"CSnapPanel", "CPanel", 0},
    {"CWidePanel", "CWidget", 0},
    {"CParallaxWidget", "CWidget", 0},
    {"CParallaxWidgetLayer", "CHierarchyObject", 0x8},
    {"CFullscreenPanel", "CPanel", 0},
    {"CFrame", "CWidget", 0},
    {"CFrameDecorator", "CHierarchyObject", 0x8},
    {"CWidget", "CHierarchyObject2D", 0x1000},
    {"CLocalizedWidget", "CWidget", 0},
    {"CScrollBar", "CWidget", 0},
    {"CLabel", "CBaseLabel", 0},
    {"CLoadingLabel", "CBaseLabel", 0},
    {"CVersionLabel", "CBaseLabel", 0},
    {"CMarginLabel", "CBaseLabel", 0},
    {"CButton", "CWidget", 0},
    {"CToggleButton", "CButton", 0},
    {"CRadioGroup", "CWidget", 0},
    {"CBaseProgressBar", "CWidget", 0},
    {"CProgressBar", "CBaseProgressBar", 0},
    {"CPieProgressBar", "CBaseProgressBar", 0},
    {"CShape", "CWidget", 0},
    {"CProgressScenario", "CBaseProgressBar", 0},
    {"CFader", "CPanel", 0},
    {"CThunderFader", "CPanel", 0},
    {"CEditBox", "CWidget", 0},
    {"CText", "CLabel", 0},
    {"CCommentLabel", "CLabel", 0},
    {"CBaseLabel", "CWidget", 0x4},
    {"CContextLabel", "CBaseLabel", 0},
    {"CDebugLabel", "CBaseLabel", 0},
    {"CLabelWithBackground", "CLabel", 0},
    {"CCheckbox", "CWidget", 0},
    {"CSliderElement", "CPanel", 0},
    {"CSlider", "CPanel", 0},
    {"CLipsync", "CWidget", 0},
    {"CScrollArea", "CWidget", 0},
    {"CScrollImage", "CWidget", 0},
    {"CToolBox", "CPanel", 0},
    {"CShowToolBoxAction", "CActionLogic", 0},
    {"CHideToolBoxAction", "CActionLogic", 0},
    {"CDragWidget", "CWidget", 0},
    {"CDynamicLabel", "CBaseLabel", 0},
    {"CDelayedResourceWidget", "CWidget", 0},
    {"CRuntimeFontLabel", "CBaseLabel", 0},
    {"CWidgetContainer", "CPanel", 0},
    {"CRotationSynchronizer", "CWidget", 0},
};

class WidgetRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureRegistered()); }
};

// The registry's view of a class's in-place constructor.
struct SConstructAccess : CClassTypeInfo
{
    using CClassTypeInfo::ConstructFunctionOf;
};

bool Logged(const std::vector<std::string>& messages, const std::string& text)
{
    for (const std::string& message : messages)
    {
        if (message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

VELL_GUID MakeObjectGuid(uint32_t value)
{
    VELL_GUID guid;
    guid.m_guid.Data1 = value;
    guid.m_word = 7;
    return guid;
}
} // namespace

TEST_F(WidgetRegistrationTest, EveryClassIsRegisteredWithItsBaseAndFlags)
{
    EXPECT_EQ(std::size(kClasses), 53u);
    for (const SRegisteredClass& entry : kClasses)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, true);
        ASSERT_TRUE(type);
        const std::shared_ptr<CClassTypeInfo> base = type->GetSuper();
        ASSERT_TRUE(base);
        EXPECT_EQ(base->GetName(), entry.base);
        EXPECT_EQ(type->GetClassFlags() & 0x100Cu, entry.flags);
    }
}

TEST_F(WidgetRegistrationTest, EveryClassButTheAbstractLabelCreatesByName)
{
    for (const SRegisteredClass& entry : kClasses)
    {
        if (std::strcmp(entry.name, "CBaseLabel") == 0)
            continue;
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, true);
        ASSERT_TRUE(type);
        const std::shared_ptr<CRttiClass> object = type->CreateInstance(VELL_GUID(), "object");
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetClassName(), entry.name);
        // Every accessor hands out the one description of the class.
        EXPECT_EQ(object->GetTypeInfo(), type);
        EXPECT_EQ(object->GetTypeInfoRaw(), type.get());
        EXPECT_EQ(object->GetStaticTypeInfoShared(), type);
        EXPECT_EQ(object->GetStaticTypeInfoVirtual(), type.get());
    }
}

TEST_F(WidgetRegistrationTest, ClassesWithoutDeclarationsOfferTheirBasesMembers)
{
    for (const char* name : {"CDynamicLabel", "CDelayedResourceWidget"})
    {
        SCOPED_TRACE(name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(name, true);
        ASSERT_TRUE(type);
        EXPECT_TRUE(type->GetLocalFields().empty());
        EXPECT_EQ(type->GetFieldsCount(), type->GetSuper()->GetFieldsCount());
        EXPECT_EQ(type->GetFunctionsCount(), type->GetSuper()->GetFunctionsCount());
    }
    const std::shared_ptr<CClassTypeInfo> achievement = FindClassByName("CAchievementWidget", true);
    EXPECT_TRUE(achievement->GetLocalFields().empty());
    EXPECT_EQ(
        achievement->GetClassDescription(),
        "Input of this widget is not blocked during cutscenes, so that achievement messages can be skipped");
}

TEST_F(WidgetRegistrationTest, TheFaderRaisesItsOwnScriptEvent)
{
    const std::shared_ptr<CClassTypeInfo> fader = FindClassByName("CFader", true);
    ASSERT_TRUE(fader);
    const std::shared_ptr<CScriptEventDef> event = fader->FindScriptEvent("SEV_OnMaxTimeReached");
    ASSERT_TRUE(event);
    EXPECT_FALSE(FindClassByName("CPanel", true)->FindScriptEvent("SEV_OnMaxTimeReached"));
}

TEST_F(WidgetRegistrationTest, DefaultObjectsAreBuiltOnceAndEqualNewObjects)
{
    const std::shared_ptr<CClassTypeInfo> type = CCommentLabel::GetStaticTypeInfo();
    CRttiClass* first = type->GetDefaultObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(type->GetDefaultObject(), first);

    const std::shared_ptr<CRttiClass> created = type->CreateInstance(VELL_GUID(), "comment");
    ASSERT_TRUE(created);
    for (const std::shared_ptr<CClassField>& field : type->GetFields())
    {
        std::string fromDefault;
        std::string fromNew;
        if (!field->ToString(first, fromDefault))
            continue;
        ASSERT_TRUE(field->ToString(created.get(), fromNew));
        EXPECT_EQ(fromDefault, fromNew) << field->GetFullName();
    }
}

TEST_F(WidgetRegistrationTest, DecoratorsAreNotFrames)
{
    const std::shared_ptr<CRttiClass> decorator =
        CFrameDecorator::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "decorator");
    ASSERT_TRUE(decorator);
    EXPECT_FALSE(ostra_dynamic_cast<CFrame>(decorator));
    EXPECT_TRUE(ostra_dynamic_cast<CFrameDecorator>(decorator));
}

TEST_F(WidgetRegistrationTest, PlacementConstructionRefusesMemoryThatCannotHoldTheClass)
{
    for (const SRegisteredClass& entry : kClasses)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, true);
        ASSERT_TRUE(type);
        const auto construct = SConstructAccess::ConstructFunctionOf(*type);
        ASSERT_NE(construct, nullptr);
        const size_t size = type->GetSize();
        ASSERT_GT(type->GetAlignment(), 1u);
        // Room for the object one byte past an aligned start.
        std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 2);
        unsigned char* memory = reinterpret_cast<unsigned char*>(buffer.data());

        EXPECT_EQ(construct(nullptr, size), nullptr);
        {
            ScopedLogCapture capture;
            EXPECT_EQ(construct(memory + 1, size), nullptr);
            EXPECT_TRUE(Logged(capture.Messages(), "Address is not aligned for type T!"));
        }
        {
            ScopedLogCapture capture;
            EXPECT_EQ(construct(memory, size - 1), nullptr);
            EXPECT_TRUE(Logged(capture.Messages(), "insufficient amount of memory for type T!"));
        }
        ScopedLogCapture capture;
        CRttiClass* object = construct(memory, size);
        ASSERT_EQ(static_cast<void*>(object), static_cast<void*>(memory));
        EXPECT_STREQ(object->GetClassName(), entry.name);
        object->~CRttiClass();
        EXPECT_FALSE(Logged(capture.Messages(), "for type T!"));
    }
}

TEST_F(WidgetRegistrationTest, AReferenceFieldCopyKeepsTheGuidAndTheSourcesCachedObject)
{
    struct SReferenceField
    {
        const char* className;
        const char* fullName;
        const char* targetClass;
    };
    const SReferenceField fields[] = {
        {"CToolBox", "Drag Widget", "CDragWidget"},
        {"CSlider", "Slider panel", "CSliderElement"},
        {"CShowToolBoxAction", "Target ToolBox", "CToolBox"},
        {"CHideToolBoxAction", "Target ToolBox", "CToolBox"},
    };
    uint32_t serial = 0x15126100u;
    for (const SReferenceField& entry : fields)
    {
        SCOPED_TRACE(std::string(entry.className) + " " + entry.fullName);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.className, true);
        ASSERT_TRUE(type);
        CClassField* field = type->FindFieldRaw(entry.fullName);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetTypeReference().m_Qualifier, uint32_t(TQ_OBJECT_REFERENCE));
        EXPECT_EQ(field->GetTypeReference().m_Type.lock(), FindClassByName(entry.targetClass, true));
        const std::shared_ptr<CRttiClass> target =
            FindClassByName(entry.targetClass, true)->CreateInstance(MakeObjectGuid(++serial), "target");
        const std::shared_ptr<CRttiClass> other =
            FindClassByName(entry.targetClass, true)->CreateInstance(MakeObjectGuid(++serial), "other");
        const std::shared_ptr<CRttiClass> source = type->CreateInstance(VELL_GUID(), "source");
        const std::shared_ptr<CRttiClass> copy = type->CreateInstance(VELL_GUID(), "copy");
        ASSERT_TRUE(target && other && source && copy);

        auto* from = static_cast<base_reference_ptr*>(field->GetValuePtr(source.get()));
        auto* to = static_cast<base_reference_ptr*>(field->GetValuePtr(copy.get()));
        ASSERT_TRUE(from && to);
        *from = base_reference_ptr(target);
        *to = base_reference_ptr(other);

        ASSERT_TRUE(field->CopyValue(copy.get(), source.get()));
        EXPECT_TRUE(SameRecord(to->GetGuid(), target->GetGUID())) << "GUID and counter word";
        EXPECT_EQ(to->GetCache().lock(), target) << "the source's cached object";
        EXPECT_EQ(from->GetCache().lock(), target) << "the source keeps its cache";
        EXPECT_TRUE(SameRecord(from->GetGuid(), target->GetGUID()));

        // A variant bound to the field views the object's reference; its
        // copies own a copy of it.
        VariantStorage storage;
        ASSERT_TRUE(field->BindVariant(copy.get(), storage));
        const IVariant& bound = storage.Get();
        base_reference_ptr read;
        ASSERT_TRUE(bound.Cast(read));
        EXPECT_TRUE(SameRecord(read.GetGuid(), target->GetGUID()));
        alignas(std::max_align_t) unsigned char small[8];
        EXPECT_FALSE(bound.CopyTo(small, sizeof(small))) << "too small for a variant";
        const std::shared_ptr<CVariant> owned = bound.Clone();
        ASSERT_TRUE(owned);
        to->Reset();
        base_reference_ptr kept;
        ASSERT_TRUE(owned->Cast(kept));
        EXPECT_TRUE(SameRecord(kept.GetGuid(), target->GetGUID())) << "the clone owns its reference";

        // A new value of the field holds an empty reference.
        const std::shared_ptr<IValue> value = field->CreateValue();
        ASSERT_TRUE(value);
        EXPECT_TRUE(static_cast<base_reference_ptr*>(value->GetValuePtr())->IsEmpty());
    }
}
} // namespace ox::test
