// The dialog base: showing into the dialogs scene and back home, the order of
// the opening and closing events, the stack, the effects, the screen
// background and the saved data.

#include "DialogFixture.h"
#include "GameObjects/QuestionDialogs.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "LogCapture.h"
#include "Objects/Scene2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/RttiClass.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <algorithm>
#include <cmath>

namespace ox
{
std::vector<std::string>& DialogJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

OX_RTTI_IMPLEMENT(CJournalAction, "CJournalAction", 0)
OX_RTTI_IMPLEMENT(CJournalProbe, "CJournalProbe", 0)
OX_RTTI_IMPLEMENT(CJournalDialog, "CJournalDialog", 0)

bool CJournalAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CJournalAction::DoFireAction()
{
    const std::string& name = GetName();
    DialogJournal().push_back(name.substr(0, name.find('_')) + " list");
    return true;
}

bool CJournalProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("HeardOpen", &CJournalProbe::HeardOpen));
    type->AddFunction(MakeFunctionDef("HeardHide", &CJournalProbe::HeardHide));
    type->AddFunction(MakeFunctionDef("HeardHiden", &CJournalProbe::HeardHiden));
    type->AddFunction(MakeFunctionDef("HeardAccept", &CJournalProbe::HeardAccept));
    type->AddFunction(MakeFunctionDef("HeardCancel", &CJournalProbe::HeardCancel));
    type->AddFunction(MakeFunctionDef("HeardOther", &CJournalProbe::HeardOther));
    return true;
}

void CJournalProbe::HeardOther(const SEventCallInfo& info)
{
    auto sender = std::dynamic_pointer_cast<CHierarchyObject>(info.GetSender());
    DialogJournal().push_back("heard " + (sender ? sender->GetName() : std::string()));
}

bool CJournalDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CJournalDialog::OnDialogOpenStart()
{
    DialogJournal().push_back("OnDialogOpenStart");
    CDialog::OnDialogOpenStart();
}

void CJournalDialog::OnDialogOpened()
{
    DialogJournal().push_back("OnDialogOpened");
    CDialog::OnDialogOpened();
}

void CJournalDialog::OnDialogCloseStart()
{
    DialogJournal().push_back("OnDialogCloseStart");
    CDialog::OnDialogCloseStart();
}

void CJournalDialog::OnDialogClosed()
{
    DialogJournal().push_back("OnDialogClosed");
    CDialog::OnDialogClosed();
}
} // namespace ox

namespace ox::test
{
namespace
{
using Journal = std::vector<std::string>;

class DialogBaseTest : public DialogFixture
{
protected:
    std::shared_ptr<CJournalDialog> JournalDialog(const std::string& name)
    {
        auto dialog = InDialogs<CJournalDialog>(name);
        dialog->SetWidth(400.0f);
        dialog->SetHeight(300.0f);
        dialog->SetPosition(vec2{300.0f, 200.0f});
        dialog->Hide();
        DialogJournal().clear();
        return dialog;
    }
    void SetProperty(CHierarchyObject& object, const char* name, const std::string& text)
    {
        ASSERT_TRUE(object.SetPropertyText("", name, text)) << name;
        // As the editor reports an edit.
        object.OnPropertyChange(*object.GetTypeInfoRaw()->FindMemberByName("", name));
    }
    std::shared_ptr<CDialog> Top()
    {
        return std::dynamic_pointer_cast<CDialog>(m_ProjectHierarchy->GetTopDialog());
    }
};

TEST_F(DialogBaseTest, ShowMovesIntoTheDialogsSceneAndHideBringsItHome)
{
    auto dialog = JournalDialog("note");
    auto child = ButtonIn(dialog, "ok", 10.0f, 10.0f);
    dialog->ShowDialog(m_Map, 0.0f);

    auto scene = std::dynamic_pointer_cast<CWideScene2D>(dialog->GetParent());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetName(), "dialogs_scene");
    EXPECT_EQ(scene->GetSceneType(), 7);
    EXPECT_EQ(scene->GetCHierarchy(), m_ProjectHierarchy.get());
    EXPECT_EQ(scene->GetParent()->GetChild(scene->GetParent()->GetChildCount() - 1), scene) << "last child";
    EXPECT_EQ(dialog->GetRenderGroup(), 13);
    EXPECT_EQ(child->GetRenderGroup(), 13);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(Top(), dialog);
    EXPECT_EQ(dialog->GetHomeHierarchy(), m_Dialogs);
    {
        ScopedLogCapture log;
        dialog->ShowDialog(m_Map, 0.0f);
        EXPECT_EQ(log.Count("Dialog already shown: note"), 1u);
    }
    EXPECT_EQ(OpenCount(), 1u);

    // A second dialog reuses the scene.
    auto other = JournalDialog("other");
    other->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(other->GetParent(), scene);

    other->HideDialog(false, 0.0f);
    dialog->HideDialog(false, 0.0f);
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(dialog->GetCHierarchy(), m_Dialogs.get());
    EXPECT_EQ(dialog->GetParent(), m_Dialogs->GetRoot());
    EXPECT_FALSE(dialog->GetHomeHierarchy());
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(DialogBaseTest, ADialogOfTheProjectHierarchyIsRefusedByTheStack)
{
    auto dialog = std::dynamic_pointer_cast<CDialog>(
        m_ProjectHierarchy->CreateObject("resident", CDialog::GetStaticTypeInfoRaw(), nullptr));
    dialog->ShowDialog(nullptr, 0.0f);
    ScopedLogCapture log;
    dialog->ShowDialog(nullptr, 0.0f);
    EXPECT_EQ(log.Count("Dialog is already opened!"), 1u);
    EXPECT_EQ(OpenCount(), 1u);
}

TEST_F(DialogBaseTest, OpeningAndClosingEventsComeInOrder)
{
    auto dialog = JournalDialog("note");
    Listen(*dialog);
    for (const char* list : {"OnDialogOpenStart", "OnOpen", "OnDialogOpened", "OnDialogCloseStart",
                             "OnAccept", "OnCancel", "OnDialogClosed"})
        ListAction(dialog, list);

    dialog->ShowDialog(m_Map, 0.125f);
    EXPECT_EQ(DialogJournal(),
              (Journal{"OnDialogOpenStart", "OnDialogOpenStart list", "OnOpen list", "trigger OnOpen"}));
    DialogJournal().clear();
    Run(0.2f);
    EXPECT_EQ(DialogJournal(), (Journal{"OnDialogOpened", "OnDialogOpened list"})) << "after the fade-in";

    DialogJournal().clear();
    dialog->HideDialog(false, 0.125f);
    EXPECT_EQ(DialogJournal(),
              (Journal{"OnDialogCloseStart", "OnDialogCloseStart list", "trigger OnDialogHide",
                       "trigger OnAccept", "note OnAccept", "OnAccept list"}));
    DialogJournal().clear();
    Run(0.2f);
    ASSERT_FALSE(DialogJournal().empty());
    EXPECT_EQ(DialogJournal().front(), "trigger OnDialogHiden");
    EXPECT_EQ(DialogJournal().back(), "OnDialogClosed list");
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(dialog->GetCHierarchy(), m_Dialogs.get());

    // An instant show runs no fade-in, so no "opened".
    DialogJournal().clear();
    dialog->ShowDialog(m_Map, 0.0f);
    Run(0.2f);
    EXPECT_EQ(std::count(DialogJournal().begin(), DialogJournal().end(), "OnDialogOpened"), 0);
}

TEST_F(DialogBaseTest, HidingALowerDialogClosesThoseAboveWithTheSameOutcome)
{
    auto a = JournalDialog("a");
    auto b = JournalDialog("b");
    auto c = JournalDialog("c");
    for (auto& dialog : {a, b, c})
        dialog->ShowDialog(m_Map, 0.0f);
    DialogJournal().clear();
    a->HideDialog(true, 0.0f);
    // An instant close also completes a fade-out, which ends the closing.
    EXPECT_EQ(DialogJournal(), (Journal{"OnDialogCloseStart", "OnDialogClosed", "c OnCancel",
                                        "OnDialogClosed", "b OnCancel", "OnDialogClosed", "a OnCancel"}));
    EXPECT_EQ(OpenCount(), 0u);
    for (auto& dialog : {a, b, c})
        EXPECT_EQ(dialog->GetCHierarchy(), m_Dialogs.get()) << dialog->GetName();
}

TEST_F(DialogBaseTest, WithoutOverlappingTheShowIsInstantAndTheDialogBelowFades)
{
    auto settings = std::dynamic_pointer_cast<CProject_Dialogs>(m_ProjectHierarchy->CreateObject(
        "dialogs_entry", CProject_Dialogs::GetStaticTypeInfoRaw(), m_Project));
    ASSERT_TRUE(settings->SetPropertyText("", "Allow Dialogs Overlapping", "0"));
    m_Dialogs->SetProjectEntry(settings);
    auto below = JournalDialog("below");
    auto above = JournalDialog("above");
    below->ShowDialog(m_Map, 0.125f);
    EXPECT_FALSE(below->IsAnimating()) << "shown at once";
    above->ShowDialog(m_Map, 0.125f);
    EXPECT_FLOAT_EQ(below->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(above->GetColor().a, 1.0f);

    above->HideDialog(false, 0.125f);
    EXPECT_FLOAT_EQ(below->GetColor().a, 1.0f);
    EXPECT_TRUE(above->IsAnimating());
    Frame(0.005f);
    EXPECT_TRUE(above->IsAnimating());
    Frame(0.01f);
    EXPECT_FALSE(above->IsAnimating()) << "0.01 s";
    EXPECT_EQ(Top(), below);
}

TEST_F(DialogBaseTest, EasingCurves)
{
    struct SCase
    {
        int curve;
        float expected;
    };
    for (const SCase& c : {SCase{0, 0.5f}, SCase{1, 0.5f}, SCase{5, 0.5f}, SCase{2, 0.70711f},
                           SCase{3, 0.29289f}, SCase{9, 0.5f}, SCase{-1, 0.5f}})
        EXPECT_NEAR(CDialog::Ease(c.curve, 0.5f), c.expected, 1e-4f) << c.curve;
    for (int curve = 0; curve <= 9; ++curve)
    {
        EXPECT_NEAR(CDialog::Ease(curve, 0.0f), 0.0f, 1e-6f) << curve;
        EXPECT_NEAR(CDialog::Ease(curve, 1.0f), 1.0f, 1e-6f) << curve;
    }
    float highest = 0.0f;
    for (int step = 0; step <= 100; ++step)
        highest = std::max(highest, CDialog::Ease(4, step / 100.0f));
    EXPECT_GT(highest, 1.0f) << "the elastic curve overshoots";
}

TEST_F(DialogBaseTest, AMovementShowFromTheTopOvershootsAndEndsOnItsPlace)
{
    auto dialog = JournalDialog("mover");
    SetProperty(*dialog, "Show Effect Type", "2");
    SetProperty(*dialog, "Show Effect Interpolation", "4");
    dialog->ShowDialog(m_Map, 0.5f);
    EXPECT_FALSE(dialog->IsEnabled()) << "no input while it moves";
    Frame(0.0f);
    // Its lower edge starts on the visible area's top edge.
    EXPECT_FLOAT_EQ(dialog->GetPosition().y, 200.0f - 500.0f);
    float lowest = 200.0f;
    float highest = -1000.0f;
    for (int i = 0; i < 40 && dialog->IsAnimating(); ++i)
    {
        Frame(1.0f / 60.0f);
        lowest = std::min(lowest, dialog->GetPosition().y);
        highest = std::max(highest, dialog->GetPosition().y);
    }
    EXPECT_FALSE(dialog->IsAnimating());
    EXPECT_GT(highest, 200.0f) << "overshoots its place";
    EXPECT_EQ(dialog->GetPosition(), (vec2{300.0f, 200.0f}));
    EXPECT_TRUE(dialog->IsEnabled());
}

TEST_F(DialogBaseTest, AMovementShowWithoutAParentSceneIsInstant)
{
    // Outside a project the dialog stays in its hierarchy, under no scene.
    auto dialog = std::dynamic_pointer_cast<CDialog>(
        m_Map->CreateObject("loose", CDialog::GetStaticTypeInfoRaw(), nullptr));
    m_Map->SetOwner(nullptr);
    ASSERT_TRUE(dialog->SetPropertyText("", "Show Effect Type", "3"));
    dialog->ShowDialog(nullptr, 0.5f);
    EXPECT_FALSE(dialog->IsAnimating());
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_TRUE(dialog->IsEnabled());
}

TEST_F(DialogBaseTest, FastForwardDuringAHideEndsHiddenEnabledAndInPlace)
{
    auto dialog = JournalDialog("mover");
    SetProperty(*dialog, "Hide Effect Type", "5");
    dialog->ShowDialog(m_Map, 0.0f);
    dialog->HideDialog(true, 0.5f);
    Frames(5);
    EXPECT_NE(dialog->GetPosition().x, 300.0f) << "on its way out";
    float time = 0.0f;
    EXPECT_TRUE(dialog->CanFastForward(time));
    dialog->FastForward();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(dialog->GetPosition(), (vec2{300.0f, 200.0f}));
    EXPECT_EQ(OpenCount(), 0u);
}

TEST_F(DialogBaseTest, AHideWithAnUnknownEffectEndsAtOnce)
{
    auto dialog = JournalDialog("odd");
    SetProperty(*dialog, "Hide Effect Type", "9");
    dialog->ShowDialog(m_Map, 0.0f);
    dialog->HideDialog(false, 0.5f);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(dialog->GetCHierarchy(), m_Dialogs.get());

    // A movement hide with no parent scene to move in ends at once too.
    auto loose = std::dynamic_pointer_cast<CDialog>(
        m_Map->CreateObject("loose", CDialog::GetStaticTypeInfoRaw(), nullptr));
    m_Map->SetOwner(nullptr);
    ASSERT_TRUE(loose->SetPropertyText("", "Hide Effect Type", "4"));
    loose->ShowDialog(nullptr, 0.0f);
    const std::shared_ptr<CHierarchy> host = m_Map->GetDialogHost();
    ASSERT_TRUE(host);
    ASSERT_EQ(host->GetOpenDialogCount(), 1u);
    loose->HideDialog(true, 0.5f);
    EXPECT_FALSE(loose->IsVisible());
    EXPECT_FALSE(loose->IsAnimating());
    EXPECT_EQ(host->GetOpenDialogCount(), 0u);
}

TEST_F(DialogBaseTest, ScreenBackgroundCoversTheProjectScreenAndPassesBetweenDialogs)
{
    m_Project->SetGameAreaSize(vec2i{1280, 720});
    auto first = JournalDialog("first");
    SetProperty(*first, "Screen Background", "1");
    auto image = first->GetBackgroundImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetImageName(), "_whiteTex.png");
    EXPECT_FLOAT_EQ(image->GetWidth(), 1280.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 720.0f);
    EXPECT_NEAR(image->GetColor().a, 200.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(image->GetColor().r + image->GetColor().g + image->GetColor().b, 0.0f);
    EXPECT_FALSE(image->IsVisible()) << "until shown";
    first->OnWindowChanged(vec2i{10, 10});
    EXPECT_FLOAT_EQ(image->GetWidth(), 1280.0f) << "the project's size, not the window's";

    first->ShowDialog(m_Map, 0.0f);
    EXPECT_TRUE(image->IsVisible());
    auto second = JournalDialog("second");
    SetProperty(*second, "Screen Background", "1");
    second->ShowDialog(m_Map, 0.125f);
    EXPECT_FALSE(image->IsVisible()) << "one darkening at a time";
    EXPECT_FALSE(second->IsAnimating()) << "shown at once over the other background";
    second->HideDialog(false, 0.0f);
    EXPECT_TRUE(image->IsVisible()) << "given back";

    // The covered dialog is remembered: a later show is instant too, but a
    // background comes back only to a dialog still open.
    first->HideDialog(false, 0.0f);
    second->ShowDialog(m_Map, 0.125f);
    EXPECT_FALSE(second->IsAnimating());
    second->HideDialog(false, 0.0f);
    EXPECT_FALSE(image->IsVisible());

    SetProperty(*first, "Screen Background", "0");
    EXPECT_FALSE(first->GetBackgroundImage());
}

TEST_F(DialogBaseTest, TheOlderPausingKeyLoadsIntoPausingGame)
{
    auto node = CreateXMLNode();
    node->SetName("SCHEMA");
    auto property = node->AddChild();
    property->SetName("PROPERTY");
    property->SetAttribute("NAME", "Pausing game");
    property->SetText("1");
    auto loaded = JournalDialog("loaded");
    EXPECT_TRUE(loaded->Load(*node, SLoadContext{}));
    EXPECT_TRUE(loaded->IsPausingGame());
}
} // namespace
} // namespace ox::test
