#pragma once

// The dialog tests' fixture: the widget fixture's engine with its project
// hierarchy taking the frames and the input (dialogs show into it), a dialog
// hierarchy owned by the project, a map the project's key handling sees, a
// journal that hooks, triggers and action lists write to, and the game
// sounds played by name.

#include "Actions/ActionLogic.h"
#include "Core/Vell.h"
#include "GameObjects/Dialog.h"
#include "GameObjects/DialogServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "ProjectObjects/MapRecord.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ValueText.h"
#include "WidgetFixture.h"
#include "Widgets/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ox
{
// What the tests hear, in order.
std::vector<std::string>& DialogJournal();

// An action that writes its name to the journal.
class CJournalAction : public CActionLogic
{
    OX_RTTI_CLASS(CJournalAction, CActionLogic)
public:
    bool DoFireAction() override;
};

// Writes the triggers it is connected to ("trigger <name>").
class CJournalProbe : public CHierarchyObject
{
    OX_RTTI_CLASS(CJournalProbe, CHierarchyObject)
public:
    void HeardOpen() { DialogJournal().push_back("trigger OnOpen"); }
    void HeardHide() { DialogJournal().push_back("trigger OnDialogHide"); }
    void HeardHiden() { DialogJournal().push_back("trigger OnDialogHiden"); }
    void HeardAccept() { DialogJournal().push_back("trigger OnAccept"); }
    void HeardCancel() { DialogJournal().push_back("trigger OnCancel"); }
    void HeardOther(const SEventCallInfo& info);
};

// A dialog that writes its hooks to the journal.
class CJournalDialog : public CDialog
{
    OX_RTTI_CLASS(CJournalDialog, CDialog)
public:
    void OnAccept() override { DialogJournal().push_back(GetName() + " OnAccept"); }
    void OnCancel() override { DialogJournal().push_back(GetName() + " OnCancel"); }
    void OnDialogOpenStart() override;
    void OnDialogOpened() override;
    void OnDialogCloseStart() override;
    void OnDialogClosed() override;
};
} // namespace ox

namespace ox::test
{
class DialogFixture : public WidgetFixture
{
protected:
    static constexpr int kEnterKey = 19;
    static constexpr int kEscapeKey = 23;

    void SetUp() override
    {
        WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        DialogJournal().clear();
        // Dialogs show into the project hierarchy: it takes the frames.
        m_Map = m_Scene;
        m_Scene = m_ProjectHierarchy;
        m_ProjectHierarchy->SetOwner(m_Project);
        m_Dialogs = m_Core->CreateHierarchy("dialogs");
        m_Dialogs->SetOwner(m_Project);
        m_Project->SetDialogHierarchy(m_Dialogs);
        m_Map->SetOwner(m_Project);
        auto entry = std::dynamic_pointer_cast<CProject_Location>(
            m_ProjectHierarchy->CreateObject("room", CProject_Location::GetStaticTypeInfoRaw(), m_Project));
        SMapRecord record;
        record.m_Hierarchy = m_Map;
        m_Project->AddMapRecord(entry, record);
        m_Project->SetCurrentMapEntry(entry);
        HierarchyServices().m_PlaySoundByName = [this](const std::string& name, bool)
        {
            m_Sounds.push_back(name);
            return std::weak_ptr<ISoundInstance>();
        };
        Frame(0.0f);
    }

    void TearDown() override
    {
        DialogServices() = SDialogServices();
        if (m_Dialogs)
            m_Dialogs->Finalize(1);
        m_Dialogs.reset();
        if (m_Map)
            m_Scene = m_Map;
        WidgetFixture::TearDown();
    }

    // An object of class T in the dialog hierarchy (under parent, else on
    // its root level).
    template <class T>
    std::shared_ptr<T> InDialogs(const std::string& name,
                                 const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::dynamic_pointer_cast<T>(
            m_Dialogs->CreateObject(name, T::GetStaticTypeInfoRaw(), parent ? parent : m_Dialogs->GetRoot()));
    }

    // A button of the dialog at (x, y), 100 by 40.
    std::shared_ptr<CButton> ButtonIn(const std::shared_ptr<CHierarchyObject>& dialog,
                                      const std::string& name, float x, float y)
    {
        auto button = InDialogs<CButton>(name, dialog);
        button->SetPosition(vec2{x, y});
        button->SetWidth(100.0f);
        button->SetHeight(40.0f);
        return button;
    }

    // A click in the middle of the widget through the input queue.
    void ClickOn(const std::shared_ptr<CHierarchyObject>& object)
    {
        auto widget = std::dynamic_pointer_cast<CWidget>(object);
        ASSERT_TRUE(widget);
        const auto corners = widget->GetWorldCorners();
        Click(vec2{(corners[0].x + corners[3].x) / 2.0f, (corners[0].y + corners[3].y) / 2.0f});
    }

    // Sets a reference property to the object.
    static void Refer(CHierarchyObject& object, const char* group, const char* name,
                      const std::shared_ptr<CHierarchyObject>& target)
    {
        ASSERT_TRUE(object.SetPropertyText(group, name, GuidToString(target->GetGUID()))) << name;
    }

    // The dialog's triggers to the journal probe.
    void Listen(CHierarchyObject& dialog)
    {
        if (!m_Probe)
            m_Probe = std::dynamic_pointer_cast<CJournalProbe>(m_Dialogs->CreateObject(
                "probe", CJournalProbe::GetStaticTypeInfoRaw(), m_Dialogs->GetRoot()));
        dialog.ConnectTriggerTo("OnOpen", m_Probe, "HeardOpen");
        dialog.ConnectTriggerTo("OnDialogHide", m_Probe, "HeardHide");
        dialog.ConnectTriggerTo("OnDialogHiden", m_Probe, "HeardHiden");
        dialog.ConnectTriggerTo("OnAccept", m_Probe, "HeardAccept");
        dialog.ConnectTriggerTo("OnCancel", m_Probe, "HeardCancel");
    }

    // An action in the object's action list that writes "<list> list".
    void ListAction(const std::shared_ptr<CHierarchyObject>& object, const std::string& list)
    {
        m_Dialogs->CreateObject(list + "_journal", CJournalAction::GetStaticTypeInfoRaw(), object);
    }

    size_t OpenCount() const { return m_ProjectHierarchy->GetOpenDialogCount(); }

    std::shared_ptr<CHierarchy> m_Map;
    std::shared_ptr<CHierarchy> m_Dialogs;
    std::shared_ptr<CJournalProbe> m_Probe;
    std::vector<std::string> m_Sounds;
};
} // namespace ox::test
