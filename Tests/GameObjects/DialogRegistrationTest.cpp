// The dialog module's classes: names, bases, whether they declare members of
// their own, the registry's super-class-first order, creation by name with
// the class default object's values, and the look-up of dialogs by class name.

#include "DialogFixture.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptEventDef.h"
#include "RTTI/TriggerDef.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
struct SDialogClass
{
    const char* name;
    const char* base;
    bool ownDeclaration;
};

// In the order the module registers them.
const SDialogClass kDialogClasses[] = {
    {"CBonusChapterUnlockedDialog", "CQuestionDialog", true},
    {"CCheckProfilesAction", "CActionLogic", true},
    {"CCollectibleDialog", "CDialog", false},
    {"CCreateNewProfileDialog", "CDialog", true},
    {"CCustomInfoDialog", "CInfoDialog", true},
    {"CDialog", "CPanel", true},
    {"CDifficultyLevelDialog", "CDialog", true},
    {"CExtrasDialog", "CDialog", false},
    {"CExtrasUnlockedDialog", "CQuestionDialog", true},
    {"CHelpDialog", "CDialog", false},
    {"CHideDialogAction", "CActionLogic", true},
    {"CInGameMenuDialog", "CDialog", true},
    {"CInfoBadProfileNameDialog", "CInfoDialog", false},
    {"CInfoBadScreenSizeDialog", "CInfoDialog", false},
    {"CInfoCorruptedProfilesDialog", "CInfoDialog", true},
    {"CInfoDialog", "CDialog", true},
    {"CInfoListFullDialog", "CInfoDialog", false},
    {"CInfoNoProfileSelectedDialog", "CInfoDialog", false},
    {"CInfoNoSoundCardDialog", "CInfoDialog", false},
    {"CMGHelpDialog", "CInfoDialog", true},
    {"CMoreInfoDialog", "CDialog", false},
    {"COptionsDialog", "CDialog", true},
    {"CPage", "CPanel", true},
    {"CPageContainer", "CPanel", true},
    {"CPageContainerAction", "CActionLogic", true},
    {"CPageNumberLabel", "CDynamicLabel", true},
    {"CPlayGameContentDialog", "CDialog", true},
    {"CPlayGameDifficultyDialog", "CQuestionDialog", true},
    {"CPlayingModeDialog", "CDialog", true},
    {"CPredefinedDifficultyButton", "CHierarchyObject", true},
    {"CProfileDialog", "CDialog", true},
    {"CQuestionBackToMenuDialog", "CQuestionDialog", false},
    {"CQuestionDeleteProfileDialog", "CQuestionDialog", true},
    {"CQuestionDialog", "CDialog", true},
    {"CQuestionQuitDialog", "CQuestionDialog", false},
    {"CQuestionSkipMinigameDialog", "CQuestionDialog", false},
    {"CQuestionSkipTutorialDialog", "CQuestionDialog", false},
    {"CShowCustomInfoDialogAction", "CShowDialogAction", true},
    {"CShowDialogAction", "CActionLogic", true},
    {"CShowInGameMenuAction", "CActionLogic", false},
    {"CShowNextPageAction", "CPageContainerAction", false},
    {"CShowPageAction", "CPageContainerAction", true},
    {"CShowPrevPageAction", "CPageContainerAction", false},
};

// Fields, script functions or triggers that the class adds to its base's.
bool DeclaresOwnMembers(const CClassTypeInfo& type, const CClassTypeInfo& base)
{
    if (!type.GetLocalFields().empty() || type.GetOwnFunctionsCount() > 0)
        return true;
    for (size_t index = 0; index < type.GetTriggerDefsCount(); ++index)
    {
        const std::shared_ptr<CTriggerDef> trigger = type.GetTriggerDef(index);
        if (trigger && !base.FindTriggerDef(trigger->GetName()))
            return true;
    }
    return false;
}

bool DerivesFrom(const CClassTypeInfo* type, const CClassTypeInfo* base)
{
    for (; type; type = type->GetSuper().get())
    {
        if (type == base)
            return true;
    }
    return false;
}

// The registry's view of a class's in-place constructor.
struct SDialogConstructAccess : CClassTypeInfo
{
    using CClassTypeInfo::ConstructFunctionOf;
};

bool LoggedText(const std::vector<std::string>& messages, const std::string& text)
{
    for (const std::string& message : messages)
    {
        if (message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class DialogRegistrationTest : public DialogFixture
{
};
} // namespace

TEST_F(DialogRegistrationTest, EveryClassIsRegisteredUnderItsBaseAfterIt)
{
    EXPECT_EQ(std::size(kDialogClasses), 43u);
    CRTTISystem* system = CRTTISystem::Get();
    ASSERT_NE(system, nullptr);
    std::map<const CTypeInfo*, size_t> position;
    for (size_t index = 0; index < system->GetTypesCount(); ++index)
        position[system->GetTypeByIndex(index).get()] = index;

    for (const SDialogClass& entry : kDialogClasses)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, false);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetName(), entry.name);
        const std::shared_ptr<CClassTypeInfo> base = type->GetSuper();
        ASSERT_TRUE(base);
        EXPECT_EQ(base->GetName(), entry.base);
        EXPECT_EQ(DeclaresOwnMembers(*type, *base), entry.ownDeclaration);
        if (!entry.ownDeclaration)
        {
            EXPECT_EQ(type->GetFieldsCount(), base->GetFieldsCount());
            EXPECT_EQ(type->GetFunctionsCount(), base->GetFunctionsCount());
        }
        // The registry holds the super class first.
        ASSERT_TRUE(position.count(type.get()));
        ASSERT_TRUE(position.count(base.get()));
        EXPECT_LT(position[base.get()], position[type.get()]);
    }
}

TEST_F(DialogRegistrationTest, ClassesCreateByNameWithTheirDefaultObjectsValues)
{
    for (const SDialogClass& entry : kDialogClasses)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, false);
        ASSERT_TRUE(type);
        CRttiClass* defaults = type->GetDefaultObject();
        ASSERT_NE(defaults, nullptr);
        EXPECT_STREQ(defaults->GetClassName(), entry.name);

        const std::shared_ptr<CHierarchyObject> object =
            m_Dialogs->CreateObject(std::string("made_") + entry.name, entry.name, m_Dialogs->GetRoot());
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetClassName(), entry.name);
        EXPECT_EQ(object->GetTypeInfoRaw(), type.get());
        EXPECT_EQ(object->GetStaticTypeInfoShared(), type);
        EXPECT_EQ(object->GetStaticTypeInfoVirtual(), type.get());
        // Built once: creating objects does not replace it.
        EXPECT_EQ(type->GetDefaultObject(), defaults);

        for (const std::shared_ptr<CClassField>& field : type->GetFields())
        {
            std::string fromDefaults;
            std::string fromObject;
            if (!field->ToString(defaults, fromDefaults))
                continue;
            ASSERT_TRUE(field->ToString(object.get(), fromObject)) << field->GetFullName();
            EXPECT_EQ(fromObject, fromDefaults) << field->GetFullName();
        }
        EXPECT_TRUE(type->CheckDefaults(nullptr, 0));

        // In-place construction refuses memory that cannot hold the class.
        const auto construct = SDialogConstructAccess::ConstructFunctionOf(*type);
        ASSERT_NE(construct, nullptr);
        const size_t size = type->GetSize();
        std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 2);
        unsigned char* memory = reinterpret_cast<unsigned char*>(buffer.data());
        {
            ScopedLogCapture capture;
            EXPECT_EQ(construct(memory + 1, size), nullptr);
            EXPECT_TRUE(LoggedText(capture.Messages(), "Address is not aligned for type T!"));
            EXPECT_EQ(construct(memory, size - 1), nullptr);
            EXPECT_TRUE(LoggedText(capture.Messages(), "insufficient amount of memory for type T!"));
        }
        CRttiClass* placed = construct(memory, size);
        ASSERT_EQ(static_cast<void*>(placed), static_cast<void*>(memory));
        EXPECT_STREQ(placed->GetClassName(), entry.name);
        placed->~CRttiClass();
    }
}

TEST_F(DialogRegistrationTest, TheDialogBaseDeclaresItsSixScriptEvents)
{
    const std::shared_ptr<CClassTypeInfo> dialog = CDialog::GetStaticTypeInfo();
    ASSERT_TRUE(dialog);
    for (const char* name : {"SEV_OnAccept", "SEV_OnCancel", "SEV_OnDialogOpenStart", "SEV_OnDialogOpened",
                             "SEV_OnDialogCloseStart", "SEV_OnDialogClosed"})
    {
        SCOPED_TRACE(name);
        const std::shared_ptr<CScriptEventDef> event = dialog->FindScriptEvent(name);
        ASSERT_TRUE(event);
        // The same description for every dialog class.
        EXPECT_EQ(FindClassByName("CQuestionQuitDialog", false)->FindScriptEvent(name), event);
    }
}

TEST_F(DialogRegistrationTest, DialogsAreFoundByTheirClassNameWithoutNamespace)
{
    const CClassTypeInfo* dialogType = CDialog::GetStaticTypeInfoRaw();
    std::map<std::string, std::shared_ptr<CHierarchyObject>> made;
    for (const SDialogClass& entry : kDialogClasses)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, false);
        ASSERT_TRUE(type) << entry.name;
        if (DerivesFrom(type.get(), dialogType))
            made[entry.name] = m_Dialogs->CreateObject(std::string("dialog_") + entry.name, entry.name,
                                                       m_Dialogs->GetRoot());
    }
    ASSERT_EQ(made.size(), 30u);
    const auto asker = std::dynamic_pointer_cast<CDialog>(made.at("CQuestionQuitDialog"));
    ASSERT_TRUE(asker);

    for (const auto& [name, object] : made)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(object);
        const std::shared_ptr<CDialog> found = asker->FindDialogType(name);
        ASSERT_TRUE(found);
        const CClassTypeInfo* type = object->GetTypeInfoRaw();
        EXPECT_TRUE(DerivesFrom(found->GetTypeInfoRaw(), type));
        // A class that no other class of the table derives from finds the one
        // dialog made of it.
        bool isBase = false;
        for (const SDialogClass& entry : kDialogClasses)
            isBase = isBase || name == entry.base;
        if (!isBase)
        {
            EXPECT_EQ(found, object);
        }
    }
}
} // namespace ox::test
