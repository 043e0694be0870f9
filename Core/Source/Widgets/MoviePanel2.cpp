#include "Audio/ISoundInstance.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "MoviePanelResources.h"
#include "Objects/Scenario.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/MemberHandle.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Widgets/AVSyncTimer2.h"
#include "Widgets/MoviePanels.h"
#include "Widgets/WidgetMediaServices.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CMoviePanel2, "CMoviePanel2", 0)

namespace
{
MemberHandle s_FullscreenMovieHandle;
// The longest fade of a soundtrack that is stopped before its end.
constexpr float kSoundtrackFadeSeconds = 2.01f;
// The fast-forward mode bit under which soundtracks stop without a fade.
constexpr uint32_t kFastForwardSoundsAtOnce = 0x10;
// The platform code of iOS devices, where the music stops without a fade.
constexpr int32_t kIosPlatformCode = 2;
} // namespace

bool CMoviePanel2::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoviePanel2;
    CClassTypeInfo::SetDefaultCategory("Graphics");
    type->AddField(OX_RTTI_FIELD(type, C, m_AVSync, "", "AV Sync"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeOffset, "", "Time Offset"));
    s_FullscreenMovieHandle.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_FullscreenMovie, "", "Fullscreen movie")));
    CClassTypeInfo::SetDefaultCategory("");
    type->AddField(OX_RTTI_FIELD(type, C, m_FireTrackScenario, "", "Fire Track Scenario"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SoundtrackName, "", "Soundtrack"))
        << FieldFlags{CFF_FILENAME} << FieldFileFilter{""}
        << FieldDescription{"Soundtrack which movie will be synchronized with"};
    type->AddField(OX_RTTI_FIELD(type, C, m_SoundtrackContinue, "", "Soundtrack Continue"));
    return true;
}

// ---- Soundtrack clock ----------------------------------------------------------------

CAVSyncTimer2::CAVSyncTimer2(float offset, std::weak_ptr<ISoundInstance> sound)
    : m_Offset(offset), m_Sound(std::move(sound))
{
}

float CAVSyncTimer2::GetTime()
{
    if (const std::shared_ptr<ISoundInstance> sound = m_Sound.lock(); sound && sound->IsPlaying())
    {
        const std::vector<SSoundObjectState> objects = WidgetSoundObjects(*sound);
        if (!objects.empty() && objects.front().m_Playing && objects.front().m_Position > 0.0f)
            m_LastPosition = objects.front().m_Position;
    }
    return std::max(0.0f, m_Offset + m_LastPosition);
}

bool CAVSyncTimer2::IsValid()
{
    return !WidgetAudioDisabled() && !m_Sound.expired();
}

// ---- Panel ---------------------------------------------------------------------------

std::shared_ptr<CScenario> CMoviePanel2::GetTrackScenario() const
{
    return m_FireTrackScenario.lock();
}

bool CMoviePanel2::IsFullscreenImage() const
{
    if (!m_FullscreenMovie || !WidgetWideContent())
        return false;
    const std::shared_ptr<CHierarchyObject> scene = GetParentScene();
    if (!scene)
        return false;
    const std::shared_ptr<CClassTypeInfo> nonWide = FindClassByName("CNonWideScene2D", false);
    return !(nonWide && scene->IsType(nonWide));
}

void CMoviePanel2::UpdateImageSize()
{
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image)
        return;
    const float width = GetWidth();
    const float height = GetHeight();
    if (IsFullscreenImage())
    {
        const float pictureWidth = 4.0f * height / 3.0f;
        image->SetSize(pictureWidth, height);
        matrix4 centred;
        centred.m[12] = (width - pictureWidth) / 2.0f;
        image->SetTransform(centred);
        return;
    }
    image->SetSize(width, height);
    // A picture centred before stands at the panel's origin again.
    if (image->GetTransform())
        image->SetTransform(matrix4{});
}

void CMoviePanel2::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    if (s_FullscreenMovieHandle.Refers(field))
        UpdateImageSize();
}

void CMoviePanel2::Play()
{
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (image && !image->IsPlaying())
    {
        if (m_AVSync && !m_SoundtrackName.empty() && WidgetMusicAvailable())
        {
            if (const auto& stopMusic = WidgetMediaServices().m_StopMusic)
                stopMusic(WidgetPlatformCode() == kIosPlatformCode);
            StartSoundtrack();
        }
        if (const std::shared_ptr<CScenario> scenario = GetTrackScenario())
        {
            scenario->UpdateTotalTime();
            scenario->RewindToStart();
            // Without a soundtrack the scenario runs on its own clock.
            if (!m_AVSyncTimer)
                scenario->Play();
        }
    }
    CPanel::Play();
}

void CMoviePanel2::Stop()
{
    StopSoundtrack(false);
    CPanel::Stop();
}

void CMoviePanel2::StartSoundtrack()
{
    const SWidgetMediaServices& services = WidgetMediaServices();
    if (const std::shared_ptr<ISoundInstance> former = m_Soundtrack.lock(); former && former->IsPlaying())
    {
        former->Stop();
        if (services.m_StopSound)
            services.m_StopSound(m_SoundtrackName, false);
    }
    const auto& play = HierarchyServices().m_PlaySoundByName;
    m_Soundtrack = play ? play(m_SoundtrackName, false) : std::weak_ptr<ISoundInstance>();
    if (!m_Soundtrack.expired())
        m_AVSyncTimer = std::make_shared<CAVSyncTimer2>(m_TimeOffset, m_Soundtrack);
}

void CMoviePanel2::StopSoundtrack(bool ended)
{
    const SWidgetMediaServices& services = WidgetMediaServices();
    float fade = 0.0f;
    if (const std::shared_ptr<ISoundInstance> sound = m_Soundtrack.lock())
    {
        const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        const bool fastForward = hierarchy && hierarchy->IsFastForwarding() &&
                                 (hierarchy->GetFastForwardMode() & kFastForwardSoundsAtOnce) != 0;
        const bool keep = m_SoundtrackContinue && !fastForward && ended;
        fade = kSoundtrackFadeSeconds;
        const std::vector<SSoundObjectState> objects = WidgetSoundObjects(*sound);
        if (!objects.empty() && objects.front().m_Playing)
        {
            const float remaining = objects.front().m_Duration - objects.front().m_Position;
            fade = keep ? remaining : std::min(kSoundtrackFadeSeconds, remaining);
        }
        if (!keep && services.m_StopSound)
            services.m_StopSound(m_SoundtrackName, !fastForward);
        m_Soundtrack.reset();
    }
    // The background music comes back as the soundtrack fades.
    if (services.m_PlayMusicAfter)
        services.m_PlayMusicAfter(fade);
    if (const std::shared_ptr<CScenario> scenario = GetTrackScenario(); scenario && !m_AVSyncTimer)
        scenario->Stop();
    m_AVSyncTimer.reset();
}

void CMoviePanel2::OnLoopHook()
{
    if (IsLooped())
        StartSoundtrack();
}

void CMoviePanel2::OnPlayStopped(bool atEnd)
{
    StopSoundtrack(atEnd);
}

void CMoviePanel2::Update(float deltaTime)
{
    if (deltaTime > 0.0f)
        CPanel::Update(deltaTime);
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    const std::shared_ptr<CScenario> scenario = GetTrackScenario();
    if (!image || !image->IsPlaying() || !scenario || !m_AVSyncTimer)
        return;
    const float time = m_AVSyncTimer->GetTime();
    const float length = scenario->GetTotalScenarioTime();
    if (time <= length || scenario->GetPlayedTime() < length)
    {
        scenario->SetPlayedTime(time);
        scenario->SetObjectsProperties(time);
    }
}

void CMoviePanel2::LoadResources()
{
    if (IsVisible())
        CPanel::LoadResources();
}

void CMoviePanel2::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    if (!movie::HierarchyResourcesLoaded(*this))
        return;
    const bool visible = IsVisible();
    // A panel hears of one change more than once (through its parent's
    // notification too): the warning belongs to the hiding of a loaded movie.
    if (!visible && IsPlaying() && movie::AnyGraphicLoaded(*this))
        OX_LOG_ERROR("ox::CMoviePanel2::OnVisibilityChange", 0,
                     "\"%s\" : Visibility changed to false while movie was still playing! This might cause "
                     "unknown behaviour!",
                     GetNameAbsolute().c_str());
    movie::LoadAttachedGraphics(*this, visible);
}

void CMoviePanel2::Deinitialize(uint32_t reason)
{
    CPanel::Deinitialize(reason);
    m_AVSyncTimer.reset();
}
} // namespace ox
