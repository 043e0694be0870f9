#include "Widgets/Panel.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "IO/IStream.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/BinaryEncoding.h"
#include "Utilities/Log.h"
#include "Widgets/WidgetDeclare.h"
#include "Widgets/WidgetEvents.h"
#include "Widgets/WidgetServices.h"

#include <cmath>
#include <cstddef>

namespace ox
{
OX_RTTI_IMPLEMENT_EX(CPanel, "CPanel", 0x1000, &wsev::g_PanelEvents)

namespace
{
MemberHandle s_TextureNameField;
MemberHandle s_AlphaModeField;
MemberHandle s_TextureFilteringField;
MemberHandle s_PreviewFrameField;
MemberHandle s_LoopedField;
MemberHandle s_AutostartField;

} // namespace

bool CPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPanel;
    const std::string& name = type->GetName();
    CClassTypeInfo::SetDefaultCategory("Graphics");
    s_TextureNameField.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_TextureName, "", "Texture Name"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{kWidgetImageFileFilter}
        << FieldDescription{"Name of the image file to be used as a texture for this object."});
    s_AlphaModeField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_AlphaMode, "", "Alpha Blend Mode"))
                            << FieldFlags{0x40});
    s_TextureFilteringField.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_TextureFiltering, "", "Texture Filtering"))
        << FieldFlags{0x40});
    s_PreviewFrameField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_PreviewFrame, "", "Preview Frame")));
    s_LoopedField.Assign(AddFlagField(type, "Looped", LoopedFlag));
    s_AutostartField.Assign(AddFlagField(type, "Autostart", AutostartFlag));
    AddFlagField(type, "Autostart Once", AutostartOnceFlag);
    for (const char* event : {"OnPlay", "OnLoop", "OnEnd", "OnPause", "OnResume", "OnStop"})
        type->AddField(MakeListField(MakeFieldKey(name, "Events", event)) << FieldFlags{CFF_LIST});
    CClassTypeInfo::SetDefaultCategory("");
    type->AddField(OX_RTTI_FIELD(type, C, m_DurationRatio, "", "Duration Ratio")) << FieldFlags{CFF_HIDDEN};

    const auto function = [&](const std::shared_ptr<CFunctionDef>& definition)
    { type->AddFunction(ApplyFunctionFlags(definition, 2)); };
    function(MakeFunctionDef("Play", &C::Play, 0));
    function(MakeFunctionDef("Stop", &C::Stop, 0));
    function(MakeFunctionDef("Pause", &C::Pause, 0));
    function(MakeFunctionDef("Unpause", &C::Unpause, 0));
    function(MakeFunctionDef("GetTextureName", &C::GetTextureName, 0));
    function(MakeFunctionDef("GetAlphaMode", &C::GetAlphaMode, 0));
    function(MakeFunctionDef("GetTextureFilteringMode", &C::GetTextureFilteringMode, 0));
    function(MakeFunctionDef("GetFrameCount", &C::GetFrameCount, 0));
    function(MakeFunctionDef("GetAnimationTime", &C::GetAnimationTime, 0));
    function(MakeFunctionDef("GetAnimationDuration", &C::GetAnimationDuration, 0));
    function(MakeFunctionDef("IsPlaying", &C::IsPlaying, 0));
    function(MakeFunctionDef("IsLooped", &C::IsLooped, 0));
    function(MakeFunctionDef("IsPaused", &C::IsPaused, 0));
    function(MakeFunctionDef("SetTextureName", &C::SetTextureName, 0));
    function(MakeFunctionDef("SetTextureFilteringMode", &C::SetTextureFilteringMode, 0));
    function(MakeFunctionDef("SetAlphaMode", &C::SetAlphaMode, 0));
    function(MakeFunctionDef("SetLooped", &C::SetLooped, 0));
    function(MakeFunctionDef("SetFrame", &C::SetFrame, 0));
    function(MakeFunctionDef("SetAnimationDuration", &C::SetAnimationDuration, 0));
    function(MakeFunctionDef("SetAnimationTime", &C::SetAnimationTime, 0));
    function(MakeFunctionDef("AdjustToTextureSize", &C::AdjustToTextureSize, 0));

    for (const char* trigger : {"OnStart", "OnLoop", "OnEnd", "OnPause", "OnResume", "OnStop"})
        type->AddTriggerDef(MakeTriggerDef<void()>(trigger));
    return true;
}

CPanel::CPanel()
{
    m_BoolFields |= AutostartOnceFlag;
}

CPanel::~CPanel() = default;

// ---- Image ---------------------------------------------------------------------------

void CPanel::SetTextureName(const std::string& name)
{
    if (name == m_TextureName)
        return;
    m_TextureName = name;
    NotifyFieldChanged(s_TextureNameField.Get());
}

void CPanel::SetAlphaMode(EGfxAlphaMode::TYPE mode)
{
    if (mode == m_AlphaMode)
        return;
    m_AlphaMode = mode;
    NotifyFieldChanged(s_AlphaModeField.Get());
}

void CPanel::SetTextureFilteringMode(EGfxTextureFiltering::TYPE mode)
{
    if (mode == m_TextureFiltering)
        return;
    m_TextureFiltering = mode;
    NotifyFieldChanged(s_TextureFilteringField.Get());
}

void CPanel::GetTextureCoords(float& left, float& top, float& right, float& bottom) const
{
    left = 0.0f;
    top = 0.0f;
    right = 1.0f;
    bottom = 1.0f;
}

void CPanel::CreateImage()
{
    const std::string texture = WidgetResolveImageName(m_TextureName);
    if (texture.empty())
        return;
    if (!m_Image)
        m_Image = std::dynamic_pointer_cast<IGfxImage2D>(AddGfx(GFX_IMAGE));
    if (!m_Image)
        return;
    m_Image->SetImageName(texture);
    m_Image->SetAlphaMode(GetAlphaMode());
    m_Image->SetTextureFiltering(GetTextureFilteringMode());
    m_Image->SetColor(GetColorAbsolute());
    UpdateImageSize();
    ApplyTextureCoords();
    m_Image->SetVisible(IsVisible());
    m_Image->SetFrame(static_cast<int>(m_PreviewFrame));
    m_Image->SetTextureRepeated(GetNoTextureClamp());

    // The animation state a save restored; frame 0 when nothing was saved.
    const uint32_t state = m_LoadedImageState;
    const bool current = (state & ImageStateLayout) != 0;
    const bool playing = (state & (current ? ImageStatePlaying : 0x8000u)) != 0;
    const bool paused = (state & (current ? ImageStatePaused : 0x4000u)) != 0;
    const bool looped = (state & (current ? ImageStateLooped : 0x2000u)) != 0;
    int frame = static_cast<int>(state & (current ? ImageStateFrameMask : 0xFFu));
    // A frame the image does not have becomes its last.
    const int count = m_Image->GetFrameCount();
    if (count > 0 && frame >= count)
        frame = count - 1;
    if (playing)
        m_Image->Play(looped);
    if (paused)
        m_Image->Pause();
    m_Image->SetFrame(frame);
    m_PreviewFrame = static_cast<uint32_t>(std::max(m_Image->GetCurrentFrame(), 0));
}

void CPanel::ApplyTextureCoords()
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    GetTextureCoords(left, top, right, bottom);
    m_Image->SetTextureRect(left, top, right, bottom);
}

void CPanel::ConfigureNewImage(const std::string& texture)
{
    m_Image->SetAlphaMode(GetAlphaMode());
    m_Image->SetTextureFiltering(GetTextureFilteringMode());
    m_Image->SetColor(GetColorAbsolute());
    m_Image->SetSize(GetWidth(), GetHeight());
    m_Image->SetImageName(texture);
    ApplyTextureCoords();
    m_Image->SetVisible(IsVisible());
    m_Image->SetFrame(static_cast<int>(m_PreviewFrame));
    m_PreviewFrame = static_cast<uint32_t>(std::max(m_Image->GetCurrentFrame(), 0));
    m_Image->SetTextureRepeated(GetNoTextureClamp());
}

void CPanel::UpdateImageSize()
{
    if (m_Image)
        m_Image->SetSize(GetWidth(), GetHeight());
}

void CPanel::AdjustToTextureSize()
{
    if (!m_Image)
        return;
    SetHeight(m_Image->GetTextureHeight());
    SetWidth(m_Image->GetTextureWidth());
}

void CPanel::SetHeightKeepAspect(float height)
{
    if (!m_Image)
        return;
    const float textureHeight = m_Image->GetTextureHeight();
    // A texture without height gives no aspect: the size stays.
    if (textureHeight == 0.0f)
        return;
    SetHeight(height);
    SetWidth(m_Image->GetTextureWidth() * height / textureHeight);
}

void CPanel::SetWidthKeepAspect(float width)
{
    if (!m_Image)
        return;
    const float textureWidth = m_Image->GetTextureWidth();
    if (textureWidth == 0.0f)
        return;
    SetWidth(width);
    SetHeight(m_Image->GetTextureHeight() * width / textureWidth);
}

// ---- Animation -----------------------------------------------------------------------

void CPanel::Play()
{
    if (!m_Image || m_Image->IsPlaying())
        return;
    m_Image->SetFrame(0);
    m_Image->Play(IsLooped());
    RaiseOnPlay();
}

void CPanel::Stop()
{
    if (!m_Image || !m_Image->IsPlaying())
        return;
    m_Image->Stop();
    RaiseOnStop(false);
}

void CPanel::Pause()
{
    if (!m_Image || !m_Image->IsPlaying() || m_Image->IsPaused())
        return;
    m_Image->Pause();
    RaiseOnPause();
}

void CPanel::Unpause()
{
    if (!m_Image || !m_Image->IsPlaying() || !m_Image->IsPaused())
        return;
    m_Image->Unpause();
    RaiseOnResume();
}

bool CPanel::JumpToEnd()
{
    if (!m_Image || IsLooped())
        return false;
    const int count = m_Image->GetFrameCount();
    if (count <= 0)
        return false;
    const int last = count - 1;
    if (m_Image->GetCurrentFrame() == last)
        return true;
    if (IsPlaying())
    {
        m_Image->Stop();
        m_Image->SetFrame(last);
        RaiseOnEnd();
        RaiseOnStop(true);
        return true;
    }
    m_Image->SetFrame(last);
    return true;
}

bool CPanel::IsPlaying() const
{
    return m_Image && m_Image->IsPlaying();
}

void CPanel::SetLooped(bool looped)
{
    if (looped == IsLooped())
        return;
    m_BoolFields = looped ? (m_BoolFields | LoopedFlag) : (m_BoolFields & ~LoopedFlag);
    NotifyFieldChanged(s_LoopedField.Get());
}

void CPanel::SetFrame(uint32_t frame)
{
    if (m_Image)
        m_Image->SetFrame(static_cast<int>(frame));
}

bool CPanel::SetAnimationTime(float seconds)
{
    if (!m_Image)
        return false;
    const int frame = m_Image->GetFrameAtTime(seconds);
    if (frame < 0 || frame >= m_Image->GetFrameCount())
        return false;
    m_Image->SetFrame(frame);
    return true;
}

uint32_t CPanel::GetFrameCount() const
{
    return m_Image ? static_cast<uint32_t>(std::max(m_Image->GetFrameCount(), 0)) : 0;
}

bool CPanel::IsPaused() const
{
    return m_Image && m_Image->IsPaused();
}

float CPanel::GetAnimationTime() const
{
    if (!m_Image)
        return 0.0f;
    if (!m_Image->IsPlaying() && m_Image->GetCurrentFrame() == m_Image->GetFrameCount() - 1)
        return GetAnimationDuration();
    return m_Image->GetFrameTime(m_Image->GetCurrentFrame());
}

void CPanel::SetAnimationDuration(float seconds)
{
    if (!(seconds >= 0.001f))
    {
        OX_LOG_ERROR("ox::CPanel::SetAnimationDuration", 0,
                     "Trying to set incorrect animation duration %f in: %s", static_cast<double>(seconds),
                     GetNameAbsolute().c_str());
        return;
    }
    if (m_Image)
        m_Image->SetAnimationDuration(seconds);
}

float CPanel::GetAnimationDuration() const
{
    if (!m_Image)
        return 0.0f;
    return m_Image->GetFrameTime(m_Image->GetFrameCount()) * m_DurationRatio;
}

bool CPanel::IsAnimationPending() const
{
    if (IsLooped() || !IsPlaying())
        return false;
    if (!m_FastForwardRestricted)
        return true;
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && (hierarchy->GetFastForwardMode() & 1) != 0;
}

// ---- Event sequences -----------------------------------------------------------------

void CPanel::RaiseOnPlay()
{
    OnPlayStarted();
    FireTrigger("OnStart");
    FireActions("OnPlay");
    wsev::OnPlay(*this);
}

void CPanel::RaiseOnLoop()
{
    OnLoopHook();
    FireTrigger("OnLoop");
    FireActions("OnLoop");
    wsev::OnLoop(*this);
}

void CPanel::RaiseOnEnd()
{
    OnPlayEnded();
    FireTrigger("OnEnd");
    FireActions("OnEnd");
    wsev::OnEnd(*this);
}

void CPanel::RaiseOnPause()
{
    OnPlayPaused();
    FireTrigger("OnPause");
    FireActions("OnPause");
    wsev::OnPause(*this);
}

void CPanel::RaiseOnResume()
{
    OnPlayResumed();
    FireTrigger("OnResume");
    FireActions("OnResume");
    wsev::OnResume(*this);
}

void CPanel::RaiseOnStop(bool atEnd)
{
    OnPlayStopped(atEnd);
    FireTrigger("OnStop");
    FireActions("OnStop");
    wsev::OnStop(*this, atEnd);
}

// ---- Inherited -----------------------------------------------------------------------

void CPanel::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (!m_Image)
        return;
    // Both in one frame: the loop events come first.
    if (m_Image->HasLooped())
        RaiseOnLoop();
    if (m_Image->HasEnded())
    {
        RaiseOnEnd();
        RaiseOnStop(true);
    }
}

void CPanel::EnterLocation()
{
    CWidget::EnterLocation();
    if (IsAutostart())
    {
        Play();
        if (m_BoolFields & AutostartOnceFlag)
        {
            m_BoolFields &= ~AutostartFlag;
            NotifyFieldChanged(s_AutostartField.Get());
        }
    }
}

void CPanel::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
        CreateImage();
}

void CPanel::OnLoad()
{
    CWidget::OnLoad();
    CreateImage();
}

bool CPanel::CanFastForward(float& time)
{
    if (IsAnimationPending() || IsFading())
        return true;
    return CHierarchyObject2D::CanFastForward(time);
}

void CPanel::FastForward()
{
    CWidget::FastForward();
    if (!IsAnimationPending())
        return;
    m_Image->Stop();
    if (m_Image->GetAnimationKind() == 1)
        m_Image->SetFrame(m_Image->GetFrameCount() - 1);
    RaiseOnEnd();
    RaiseOnStop(true);
}

void CPanel::StartHighlighter(bool transformAnimation)
{
    if (m_Image)
        m_Image->SetVisible(false);
    CWidget::StartHighlighter(transformAnimation);
}

void CPanel::StartHighlighter(const SHighlightSettings& settings)
{
    CWidget::StartHighlighter(settings);
}

void CPanel::HighlighterEnded()
{
    if (m_Image)
        m_Image->SetVisible(IsVisible());
    CWidget::HighlighterEnded();
}

void CPanel::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    if (s_TextureNameField.Refers(field))
    {
        const std::string texture = WidgetResolveImageName(m_TextureName);
        if (!texture.empty())
        {
            if (m_Image)
                m_Image->SetImageName(texture);
            else if ((m_Image = std::dynamic_pointer_cast<IGfxImage2D>(AddGfx(GFX_IMAGE))))
                ConfigureNewImage(texture);
        }
        else if (m_Image)
        {
            RemoveGfx(m_Image);
            m_Image.reset();
        }
    }
    if (!m_Image)
        return;
    const std::string& name = field.GetName();
    if (name == "Width" || name == "Height")
        UpdateImageSize();
    else if (s_AlphaModeField.Refers(field))
        m_Image->SetAlphaMode(GetAlphaMode());
    else if (s_TextureFilteringField.Refers(field))
        m_Image->SetTextureFiltering(GetTextureFilteringMode());
    else if (s_PreviewFrameField.Refers(field))
    {
        // The image clamps the frame; the property takes what it shows.
        m_Image->SetFrame(static_cast<int>(m_PreviewFrame));
        m_PreviewFrame = static_cast<uint32_t>(std::max(m_Image->GetCurrentFrame(), 0));
    }
    else if (s_LoopedField.Refers(field))
        m_Image->SetLooped(IsLooped());
}

bool CPanel::HasCustomData(bool binary) const
{
    if (CWidget::HasCustomData(binary))
        return true;
    return m_Image && (m_Image->IsPlaying() || m_Image->IsPaused() || m_Image->IsLooped() ||
                       m_Image->GetCurrentFrame() != 0);
}

bool CPanel::SaveCustomData(IStreamWriter& writer)
{
    if (!CWidget::SaveCustomData(writer))
        return false;
    if (!m_Image || !(m_Image->IsPlaying() || m_Image->IsPaused() || m_Image->IsLooped() ||
                      m_Image->GetCurrentFrame() != 0))
        return true;
    uint32_t state = static_cast<uint32_t>(std::max(m_Image->GetCurrentFrame(), 0));
    OX_ASSERT((state & ImageStateControlMask) == 0 && "(imageState & PanelLoadHelpers::ALF_CONTROL_MASK)==0");
    state &= ImageStateFrameMask;
    state |= m_Image->IsPlaying() ? (ImageStateLayout | ImageStatePlaying) : ImageStateLayout;
    if (m_Image->IsPaused())
        state |= ImageStatePaused;
    if (m_Image->IsLooped())
        state |= ImageStateLooped;
    const uint32_t position = OpenCustomDataChunk(CustomDataId, writer);
    uint8_t bytes[4];
    Util::StoreLittleEndian32(bytes, state);
    writer.Write(bytes, 4);
    return CloseCustomDataChunk(position, 4, writer);
}

bool CPanel::LoadCustomData(IStreamReader& reader, const SLoadContext& context)
{
    if (!CWidget::LoadCustomData(reader, context))
        return false;
    const uint32_t size = OpenCustomDataChunk(CustomDataId, reader);
    if (size == 0)
        return true;
    if (size != sizeof(m_LoadedImageState))
    {
        // Only a block of four bytes holds a state: another is skipped whole.
        OX_ASSERT(false && "size == sizeof(m_LoadedImageState)");
        if (const std::shared_ptr<IStream> stream = reader.GetStream())
            stream->Seek(static_cast<int32_t>(size), STREAM_SEEK_CURRENT);
        return true;
    }
    uint8_t bytes[4];
    if (reader.Read(bytes, 4) != 4)
        return false;
    m_LoadedImageState = Util::LoadLittleEndian32(bytes);
    return true;
}

bool CPanel::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    const std::string prefix = GetNameAbsolute() + " reason:";
    std::string text = prefix;
    if (AppendNonIntegerPlacement(text) && reporter)
        reporter->Report("Non-integer values", text, 0, GetGUID());
    if (m_Image)
    {
        text = prefix;
        bool differs = false;
        if (GetWidth() != m_Image->GetTextureWidth())
        {
            text += " Width";
            differs = true;
        }
        if (GetHeight() != m_Image->GetTextureHeight())
        {
            text += " Height";
            differs = true;
        }
        if (differs && reporter)
            reporter->Report("Panel size different than texture size", text, 0, GetGUID());
    }
    return CWidget::CheckTriggerConnections(reporter);
}
} // namespace ox
