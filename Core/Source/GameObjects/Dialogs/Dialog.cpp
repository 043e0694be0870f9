#include "GameObjects/Dialog.h"

#include "GameObjects/DialogProjectRole.h"
#include "GameObjects/DialogServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ScriptEvents.h"
#include "HierarchyAndObjects/SoundByName.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "Objects/Scene2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ox
{
namespace
{
CScriptEventDefSpawner* s_DialogEvents = nullptr;
// The spawners put themselves at the head: the list holds them in reverse.
CScriptEventDefSpawnerImpl<void()> s_SevOpened(&s_DialogEvents, "OnDialogOpened", "Dialog Opened");
CScriptEventDefSpawnerImpl<void()> s_SevOpenStart(&s_DialogEvents, "OnDialogOpenStart", "Dialog Open Start");
CScriptEventDefSpawnerImpl<void()> s_SevClosed(&s_DialogEvents, "OnDialogClosed", "Dialog Closed");
CScriptEventDefSpawnerImpl<void()> s_SevCloseStart(&s_DialogEvents, "OnDialogCloseStart",
                                                   "Dialog Close Start");
CScriptEventDefSpawnerImpl<void()> s_SevCancel(&s_DialogEvents, "OnCancel", "Cancel");
CScriptEventDefSpawnerImpl<void()> s_SevAccept(&s_DialogEvents, "OnAccept", "Accept");

sev::SRaisedEvent s_RaiseAccept{"CDialog", "SEV_OnAccept", {}};
sev::SRaisedEvent s_RaiseCancel{"CDialog", "SEV_OnCancel", {}};
sev::SRaisedEvent s_RaiseOpenStart{"CDialog", "SEV_OnDialogOpenStart", {}};
sev::SRaisedEvent s_RaiseOpened{"CDialog", "SEV_OnDialogOpened", {}};
sev::SRaisedEvent s_RaiseCloseStart{"CDialog", "SEV_OnDialogCloseStart", {}};
sev::SRaisedEvent s_RaiseClosed{"CDialog", "SEV_OnDialogClosed", {}};

constexpr float kDialogClickFade = 0.125f;
// A closing that may not overlap still takes a moment, so that the dialog
// below comes back after this one has gone.
constexpr float kNoOverlapHideTime = 0.01f;
constexpr uint32_t kAllDirty = 0xF;
constexpr int32_t kBackgroundAlphaMode = 1;
constexpr const char* kBackgroundTexture = "_whiteTex.png";

bool IsMovementEffect(int32_t type)
{
    return type >= 1 && type <= 5;
}

// The dialogs scene of a hierarchy: its root's last child scene of the
// dialogs type, made when missing.
std::shared_ptr<CWideScene2D> DialogsSceneOf(CHierarchy& destination)
{
    std::shared_ptr<CHierarchyObject> root = destination.GetRoot();
    if (!root)
        return nullptr;
    std::shared_ptr<CWideScene2D> scene;
    for (uint32_t index = root->GetChildCount(); index-- > 0;)
    {
        scene = std::dynamic_pointer_cast<CWideScene2D>(root->GetChild(index));
        if (scene)
            break;
    }
    if (scene && scene->GetSceneType() == CDialog::kDialogsSceneType)
        return scene;
    scene = std::dynamic_pointer_cast<CWideScene2D>(
        destination.CreateObject("dialogs_scene", CWideScene2D::GetStaticTypeInfoRaw(), root));
    if (scene)
        scene->SetSceneType(CDialog::kDialogsSceneType);
    return scene;
}

std::vector<std::shared_ptr<CDialog>> DialogsOf(CHierarchy* hierarchy)
{
    std::vector<std::shared_ptr<CDialog>> dialogs;
    if (!hierarchy)
        return dialogs;
    if (auto found = hierarchy->FindObjects(CDialog::GetStaticTypeInfoRaw()))
    {
        for (const auto& object : found->GetObjects())
        {
            if (auto dialog = std::dynamic_pointer_cast<CDialog>(object))
                dialogs.push_back(std::move(dialog));
        }
    }
    return dialogs;
}
} // namespace

OX_RTTI_IMPLEMENT_EX(CDialog, "CDialog", 0x1000, &s_DialogEvents)

bool CDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDialog;
    const std::string& name = type->GetName();
    type->AddField(OX_RTTI_FIELD(type, C, m_TreatAsFullScreen, "", "Treat as FullScreen Dialog"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PermanentDialog, "", "Permanent Dialog"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AllowReversedButtons, "", "Allow Reversed Buttons"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScreenBackground, "", "Screen Background"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScreenBackgroundColor, "", "Screen Background Color"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PausingGame, "", "Pausing Game"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowEffectType, "", "Show Effect Type")) << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowEffectInterpolation, "", "Show Effect Interpolation"))
        << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_HideEffectType, "", "Hide Effect Type")) << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_HideEffectInterpolation, "", "Hide Effect Interpolation"))
        << FieldFlags{0x40};
    type->AddField(OX_RTTI_FIELD(type, C, m_WidgetOverSound, "", "Widget Over Sound"));
    type->AddField(OX_RTTI_FIELD(type, C, m_WidgetClickSound, "", "Widget Click Sound"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ExitWidget, "", "Exit Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BlurGenerator, "", "Blur Generator"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ButtonsAlreadyReversed, "", "Buttons Already Reversed"))
        << FieldFlags{CFF_HIDDEN};
    for (const char* event : {"OnCancel", "OnAccept", "OnOpen", "OnDialogOpenStart", "OnDialogOpened",
                              "OnDialogCloseStart", "OnDialogClosed"})
        type->AddField(MakeListField(MakeFieldKey(name, "Events", event)) << FieldFlags{CFF_LIST});

    type->AddFunction(MakeFunctionDef("OnExitClick", &C::OnExitClick));
    type->AddFunction(MakeFunctionDef("OnWidgetOver", &C::OnWidgetOver));
    type->AddFunction(MakeFunctionDef("HideDialog", &C::HideDialog, 0x10000));
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &C::OnWindowChanged));
    for (const char* trigger : {"OnOpen", "OnDialogHide", "OnDialogHiden", "OnCancel", "OnAccept"})
        type->AddTriggerDef(MakeTriggerDef<void()>(trigger));
    return true;
}

CDialog::CDialog() = default;
CDialog::~CDialog() = default;

std::shared_ptr<CClassField> CDialog::GetNullObject(std::string_view name, std::string_view group,
                                                    bool& replaceWhole)
{
    // Older data spelled the key with a lower-case g.
    if (group.empty() && name == "Pausing game")
    {
        if (CClassTypeInfo* type = CDialog::GetStaticTypeInfoRaw())
        {
            if (auto field = type->FindMemberByName("", "Pausing Game"))
                return field;
        }
    }
    return CPanel::GetNullObject(name, group, replaceWhole);
}

// ---- Project and platform --------------------------------------------------------------

IDialogProjectRole* CDialog::GetDialogProject() const
{
    CHierarchy* hierarchy = GetCHierarchy();
    if (!hierarchy)
        return nullptr;
    if (auto* role = dynamic_cast<IDialogProjectRole*>(hierarchy->GetOwner().get()))
        return role;
    return dynamic_cast<IDialogProjectRole*>(hierarchy->GetRootRaw());
}

std::shared_ptr<CHierarchy> CDialog::GetDestination() const
{
    if (IDialogProjectRole* project = GetDialogProject())
        return project->GetProjectHierarchy();
    return GetHierarchy();
}

SDialogServices& DialogServices()
{
    static SDialogServices services;
    return services;
}

bool IsMacOrMobilePlatform()
{
    const std::function<int32_t()>& source = DialogServices().m_PlatformCode;
    const int32_t code = source ? source() : -1;
    return code == 1 || code == 2 || code == 3;
}

std::shared_ptr<CDialog> CDialog::FindDialogType(const std::string& className) const
{
    IDialogProjectRole* project = GetDialogProject();
    std::shared_ptr<CDialog> dialog = project ? project->FindDialog(className) : nullptr;
    if (!dialog)
        OX_LOG_ERROR("ox::CDialog::FindDialogType", 1, "Failed to find dialog: %s!", className.c_str());
    return dialog;
}

bool CDialog::IsOverlapAllowed() const
{
    bool allow = true;
    IDialogProjectRole* project = GetDialogProject();
    if (!project || !m_HomeHierarchy || !project->GetDialogsOverlapping(*m_HomeHierarchy, allow))
        return true;
    return allow;
}

void CDialog::PlayDialogSound(const std::string& name)
{
    if (!name.empty())
        PlaySoundByName(name);
}

void CDialog::WireButton(const std::shared_ptr<CWidget>& widget, const char* function, bool withOver)
{
    if (!widget)
        return;
    widget->ConnectUniqueTriggerTo("OnClick", GetSelf(), function);
    if (withOver)
        widget->ConnectUniqueTriggerTo("OnMouseEnter", GetSelf(), "OnWidgetOver");
}

// ---- Showing and closing ---------------------------------------------------------------

void CDialog::ShowDialog(const std::shared_ptr<CHierarchy>&, float fadeTime)
{
    const std::shared_ptr<CHierarchy> destination = GetDestination();
    const std::shared_ptr<CHierarchy> current = GetHierarchy();
    if (!destination || !current)
        return;
    if (m_HomeHierarchy)
    {
        OX_LOG_ERROR("ox::CDialog::ShowDialog", 1, "Dialog already shown: %s", GetName().c_str());
        return;
    }
    const auto self = std::static_pointer_cast<CDialog>(GetSelf());
    if (destination != current)
    {
        std::shared_ptr<CWideScene2D> scene = DialogsSceneOf(*destination);
        if (!scene)
        {
            OX_LOG_ERROR("ox::CDialog::ShowDialog", 1,
                         "Can't find or create dialogs scene in destinaion hierarchy!");
        }
        else if (current->MoveObject(self, scene, false))
        {
            m_HomeHierarchy = current;
        }
    }
    if (m_Background)
    {
        UpdateScreenBackground();
        SetBackgroundVisible(true);
    }
    // Only one darkening background shows at a time.
    for (const std::shared_ptr<CDialog>& other : DialogsOf(GetCHierarchy()))
    {
        if (other == self || !other->m_Background || !other->m_Background->IsVisible())
            continue;
        other->SetBackgroundVisible(false);
        m_CoveredDialog = other;
    }
    MarkDirtyRecurse(kAllDirty);
    if (m_AllowReversedButtons && !m_ButtonsAlreadyReversed && IsMacOrMobilePlatform())
    {
        ReverseButtons();
        m_ButtonsAlreadyReversed = true;
    }
    OnDialogOpenStart();
    const bool allowOverlap = IsOverlapAllowed();
    if (CHierarchy* hierarchy = GetCHierarchy())
        hierarchy->ShowDialog(self, allowOverlap ? fadeTime : 0.0f, allowOverlap);
    SetRenderGroupRecursive(static_cast<EVellRenderGroup::TYPE>(kDialogRenderGroup));
    MarkDirtyRecurse(kAllDirty);
    OX_LOG_INFO("ox::CDialog::ShowDialog", 1, "ShowDialog: %s", GetName().c_str());
}

void CDialog::HideDialog(bool cancel, float fadeTime)
{
    OX_LOG_INFO("ox::CDialog::HideDialog", 1, "HideDialog: %s", GetName().c_str());
    CompleteFade();
    UpdateDialogsScene();
    OnDialogCloseStart();
    FireTrigger("OnDialogHide");
    const bool allowOverlap = IsOverlapAllowed();
    if (CHierarchy* hierarchy = GetCHierarchy())
    {
        hierarchy->HideDialog(std::static_pointer_cast<CHierarchyObject>(GetSelf()), cancel,
                              allowOverlap ? fadeTime : kNoOverlapHideTime, allowOverlap);
    }
}

void CDialog::Accept()
{
    FireTrigger("OnAccept");
    OnAccept();
    FireActions("OnAccept");
    sev::Raise(s_RaiseAccept, *this);
}

void CDialog::Cancel()
{
    FireTrigger("OnCancel");
    OnCancel();
    FireActions("OnCancel");
    sev::Raise(s_RaiseCancel, *this);
}

void CDialog::Hide()
{
    CPanel::Hide();
    OX_LOG_INFO("ox::CDialog::Hide", 1, "DialogHiden: %s", GetName().c_str());
    FireTrigger("OnDialogHiden");
    if (CHierarchy* hierarchy = GetCHierarchy())
    {
        if (std::shared_ptr<CHierarchy> host = hierarchy->GetDialogHost())
            host->RemoveDialog(*this);
    }
    if (m_HomeHierarchy)
    {
        const std::shared_ptr<CHierarchy> home = m_HomeHierarchy;
        m_HomeHierarchy.reset();
        if (CHierarchy* hierarchy = GetCHierarchy())
            hierarchy->MoveObject(std::static_pointer_cast<CHierarchyObject>(GetSelf()), home->GetRoot(),
                                  false);
    }
    SetBackgroundVisible(false);
}

void CDialog::OnExitClick()
{
    PlayClickSound();
    HideDialog(true, kDialogClickFade);
}

void CDialog::OnWidgetOver()
{
    PlayDialogSound(m_WidgetOverSound);
}

// ---- Events ------------------------------------------------------------------------------

void CDialog::OnDialogOpenStart()
{
    FireActions("OnDialogOpenStart");
    sev::Raise(s_RaiseOpenStart, *this);
}

void CDialog::OnDialogOpened()
{
    FireActions("OnDialogOpened");
    sev::Raise(s_RaiseOpened, *this);
}

void CDialog::OnDialogCloseStart()
{
    FireActions("OnDialogCloseStart");
    sev::Raise(s_RaiseCloseStart, *this);
}

void CDialog::OnDialogClosed()
{
    FireActions("OnDialogClosed");
    sev::Raise(s_RaiseClosed, *this);
}

void CDialog::OnFadeInFinished()
{
    CPanel::OnFadeInFinished();
    OnDialogOpened();
}

void CDialog::OnFadeOutFinished()
{
    CPanel::OnFadeOutFinished();
    Hide();
    OnDialogClosed();
}

// ---- Screen background and buttons -------------------------------------------------------

void CDialog::OnWindowChanged(const vec2i&)
{
    UpdateScreenBackground();
}

void CDialog::UpdateScreenBackground()
{
    if (!m_ScreenBackground)
    {
        if (m_Background)
        {
            RemoveGfx(m_Background);
            m_Background.reset();
        }
        return;
    }
    if (!m_Background)
    {
        m_Background = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
        if (!m_Background)
            return;
        m_Background->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(kBackgroundAlphaMode));
        m_Background->SetImageName(kBackgroundTexture);
        m_Background->SetVisible(false);
        // Screen coordinates: the background does not follow the dialog.
        m_Background->SetTransform(matrix4{});
    }
    IDialogProjectRole* project = GetDialogProject();
    const vec2i size = project ? project->GetScreenSize()
                               : vec2i{static_cast<int32_t>(CBaseScene2D::kDesignWidth),
                                       static_cast<int32_t>(CBaseScene2D::kDesignHeight)};
    m_Background->SetSize(static_cast<float>(size.x), static_cast<float>(size.y));
    m_Background->SetColor(m_ScreenBackgroundColor);
}

void CDialog::TransformColor()
{
    CPanel::TransformColor();
    if (m_Background)
        m_Background->SetColor(GetColorAbsolute() * m_ScreenBackgroundColor);
}

void CDialog::AssignRenderPriorities(bool changed)
{
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    const auto first = renderer ? static_cast<uint32_t>(renderer->NextId()) : 0u;
    CPanel::AssignRenderPriorities(changed);
    if (m_Background && renderer)
        m_Background->SetRenderPriority(first);
}

void CDialog::SetBackgroundVisible(bool visible)
{
    if (m_Background)
        m_Background->SetVisible(visible);
}

void CDialog::ShowCoveredBackground()
{
    const std::shared_ptr<CDialog> covered = m_CoveredDialog.lock();
    if (!covered || !covered->m_Background)
        return;
    // Only a dialog still open gets its background back.
    CHierarchy* hierarchy = GetCHierarchy();
    std::shared_ptr<CHierarchy> host = hierarchy ? hierarchy->GetDialogHost() : nullptr;
    if (!host)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> open;
    host->GetOpenDialogsFrom("CDialog", false, open);
    if (std::find(open.begin(), open.end(), std::static_pointer_cast<CHierarchyObject>(covered)) !=
        open.end())
        covered->SetBackgroundVisible(true);
}

void CDialog::UpdateDialogsScene()
{
    const std::shared_ptr<CHierarchy> destination = GetDestination();
    if (!destination)
        return;
    bool hasScene = false;
    if (auto scenes = destination->FindObjects(CWideScene2D::GetStaticTypeInfoRaw()))
    {
        for (const auto& object : scenes->GetObjects())
        {
            auto scene = std::dynamic_pointer_cast<CWideScene2D>(object);
            if (scene && scene->GetSceneType() == kDialogsSceneType && scene->GetName() == "dialogs_scene")
            {
                hasScene = true;
                break;
            }
        }
    }
    if (!hasScene)
        return;
    std::shared_ptr<CDialog> remembered;
    for (const std::shared_ptr<CDialog>& other : DialogsOf(destination.get()))
    {
        if (other.get() == this || !other->IsVisible() || !other->m_ScreenBackground || !other->m_Background)
            continue;
        if (other->m_Background->IsVisible())
            return;
        remembered = other;
    }
    if (remembered)
        remembered->SetBackgroundVisible(true);
}

bool CDialog::SwapButtonPositions(const std::shared_ptr<CWidget>& ok, const std::shared_ptr<CWidget>& cancel,
                                  const std::shared_ptr<CDialog>& dialog)
{
    if (!dialog || !ok || !cancel)
        return false;
    if (ok->GetParent() != cancel->GetParent())
    {
        OX_LOG_ERROR("ox::CDialog::SwapButtonPositions", 1,
                     "OK and Cancel buttons have different parents! %s", dialog->GetNameAbsolute().c_str());
        return false;
    }
    const vec2 remembered = ok->GetPosition();
    ok->SetPosition(cancel->GetPosition());
    cancel->SetPosition(remembered);
    return true;
}

bool CDialog::SwapButtonPositions(const std::shared_ptr<CWidget>& ok, const std::shared_ptr<CWidget>& cancel)
{
    return SwapButtonPositions(ok, cancel, std::static_pointer_cast<CDialog>(GetSelf()));
}

// ---- Animation ---------------------------------------------------------------------------

float CDialog::Ease(int32_t curve, float t)
{
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    switch (curve)
    {
    case 1:
    case 5:
        return t * t * (3.0f - 2.0f * t);
    case 2:
        return std::sin(t * kHalfPi);
    case 3:
        return 1.0f - std::cos(t * kHalfPi);
    case 4:
    {
        const float rest = 1.0f - t;
        const float wave = std::sin((2.5f * t * t * t + 0.2f) * std::numbers::pi_v<float> * t);
        return (wave * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
    }
    default:
        return t;
    }
}

bool CDialog::IsAnimating() const
{
    return GetFader() != nullptr || m_AnimState != AnimNone;
}

bool CDialog::ComputeEffectStart(int32_t type)
{
    m_StartPosition = GetPosition();
    m_StartScale = GetScale();
    auto scene = std::dynamic_pointer_cast<CBaseScene2D>(GetParentScene());
    if (!scene || !IsMovementEffect(type))
        return false;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool first = true;
    for (const vec2& corner : GetWorldCorners())
    {
        const vec2 point = scene->ScreenToScene(corner);
        minX = first ? point.x : std::min(minX, point.x);
        minY = first ? point.y : std::min(minY, point.y);
        maxX = first ? point.x : std::max(maxX, point.x);
        maxY = first ? point.y : std::max(maxY, point.y);
        first = false;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    scene->GetVisibleRect(left, top, right, bottom);
    switch (type)
    {
    case 1:
        m_StartScale = vec2{0.0f, 0.0f};
        break;
    case 2:
        m_StartPosition.y += top - maxY;
        break;
    case 3:
        m_StartPosition.y += bottom - minY;
        break;
    case 4:
        m_StartPosition.x += left - maxX;
        break;
    default:
        m_StartPosition.x += right - minX;
        break;
    }
    return true;
}

void CDialog::InvokeShowAnim(float fade)
{
    FastForwardAnim();
    const float time = m_CoveredDialog.expired() ? fade : 0.0f;
    SetAlpha(1.0f);
    Show();
    if (time <= 0.0f)
        return;
    m_StartScale = m_TargetScale = GetScale();
    m_StartPosition = m_TargetPosition = GetPosition();
    m_Duration = time;
    m_Elapsed = 0.0f;
    if (m_ShowEffectType == 0)
    {
        SetAlpha(0.0f);
        FadeIn(time);
        return;
    }
    if (ComputeEffectStart(m_ShowEffectType))
    {
        SetEnabled(false);
        m_AnimState = AnimShowing;
    }
}

void CDialog::InvokeHideAnim(float fade)
{
    FastForwardAnim();
    if (fade <= 0.0f)
    {
        Hide();
        if (m_HideEffectType == 0)
        {
            FadeOut(fade);
            CompleteFade();
        }
        ShowCoveredBackground();
        return;
    }
    ShowCoveredBackground();
    m_StartScale = m_TargetScale = GetScale();
    m_StartPosition = m_TargetPosition = GetPosition();
    m_Duration = fade;
    m_Elapsed = 0.0f;
    if (m_HideEffectType == 0)
    {
        FadeOut(fade);
        return;
    }
    if (ComputeEffectStart(m_HideEffectType))
    {
        SetEnabled(false);
        m_AnimState = AnimHiding;
        return;
    }
    // No effect would ever end this hide: the dialog would stay shown and
    // stacked after its outcome ran. It ends at once, as a show does.
    Hide();
}

void CDialog::FinishAnim()
{
    const EAnimState state = m_AnimState;
    m_AnimState = AnimNone;
    SetScale(m_TargetScale);
    SetPosition(m_TargetPosition);
    SetEnabled(true);
    if (state == AnimHiding)
        Hide();
}

void CDialog::FastForwardAnim()
{
    CompleteFade();
    if (GetFader() != nullptr)
        OX_ASSERT(false && "m_fader == NULL");
    if (m_AnimState != AnimNone)
        FinishAnim();
}

void CDialog::Update(float deltaTime)
{
    CPanel::Update(deltaTime);
    if (m_AnimState == AnimNone)
        return;
    m_Elapsed += deltaTime;
    float t = m_Duration > 0.0f ? m_Elapsed / m_Duration : 1.0f;
    if (t >= 1.0f)
    {
        FinishAnim();
        return;
    }
    int32_t curve = m_ShowEffectInterpolation;
    if (m_AnimState == AnimHiding)
    {
        curve = m_HideEffectInterpolation;
        t = 1.0f - t;
    }
    const float f = Ease(curve, t);
    SetScale(m_StartScale + (m_TargetScale - m_StartScale) * f);
    SetPosition(m_StartPosition + (m_TargetPosition - m_StartPosition) * f);
}

bool CDialog::CanFastForward(float& time)
{
    if (IsAnimating())
        return true;
    return CPanel::CanFastForward(time);
}

void CDialog::FastForward()
{
    CPanel::FastForward();
    if (IsAnimating())
        FastForwardAnim();
}

void CDialog::SetAlpha(float alpha)
{
    CPanel::SetAlpha(alpha);
}

// ---- Loading and editing -----------------------------------------------------------------

void CDialog::OnLoad()
{
    CPanel::OnLoad();
    UpdateScreenBackground();
    if (IsHierarchyFlagSet())
        return;
    WireButton(m_ExitWidget.lock(), "OnExitClick");
}

void CDialog::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Screen Background" || name == "Screen Background Color")
        UpdateScreenBackground();
}
} // namespace ox
