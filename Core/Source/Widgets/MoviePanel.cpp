#include "HierarchyAndObjects/Hierarchy.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/IAVSyncTimer.h"
#include "MoviePanelResources.h"
#include "Objects/Scenario.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/MoviePanels.h"
#include "Widgets/WidgetMediaServices.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CMoviePanel, "CMoviePanel", 0)

bool CMoviePanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoviePanel;
    CClassTypeInfo::SetDefaultCategory("Graphics");
    type->AddField(OX_RTTI_FIELD(type, C, m_AVSync, "", "AV Sync"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeOffset, "", "Time Offset"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FireTrackScenario, "", "Fire Track Scenario"));
    CClassTypeInfo::SetDefaultCategory("");
    return true;
}

namespace movie
{
bool HierarchyResourcesLoaded(const CHierarchyObject2D& panel)
{
    const std::shared_ptr<CHierarchy> hierarchy = panel.GetHierarchy();
    return hierarchy && hierarchy->AreResourcesLoaded();
}

void LoadAttachedGraphics(CHierarchyObject2D& panel, bool load)
{
    for (const std::shared_ptr<IGfxObject2D>& gfx : panel.GetGfxObjects())
    {
        if (gfx && load)
            gfx->Load();
        else if (gfx)
            gfx->Unload();
    }
}

bool AnyGraphicLoaded(const CHierarchyObject2D& panel)
{
    for (const std::shared_ptr<IGfxObject2D>& gfx : panel.GetGfxObjects())
    {
        if (gfx && gfx->IsLoaded())
            return true;
    }
    return false;
}
} // namespace movie

std::shared_ptr<CScenario> CMoviePanel::GetTrackScenario() const
{
    return m_FireTrackScenario.lock();
}

void CMoviePanel::Play()
{
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (image && !image->IsPlaying() && m_AVSync)
    {
        const auto& makeClock = WidgetMediaServices().m_MakeMusicClock;
        if (WidgetMusicAvailable() && makeClock)
        {
            // The movie owns its clock; the panel only watches it.
            const std::shared_ptr<IAVSyncTimer> timer = makeClock(m_TimeOffset);
            m_AVSyncTimer = timer;
            image->SetAVSyncTimer(timer);
        }
        if (const std::shared_ptr<CScenario> scenario = GetTrackScenario())
            scenario->UpdateTotalTime();
    }
    CPanel::Play();
}

void CMoviePanel::Update(float deltaTime)
{
    CPanel::Update(deltaTime);
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image || !image->IsPlaying() || !m_AVSync)
        return;
    const std::shared_ptr<CScenario> scenario = GetTrackScenario();
    const std::shared_ptr<IAVSyncTimer> timer = m_AVSyncTimer.lock();
    if (scenario && timer && scenario->GetPlayedTime() < scenario->GetTotalScenarioTime())
        scenario->SetPlayedTime(timer->GetTime());
}

void CMoviePanel::LoadResources()
{
    if (IsVisible())
        CPanel::LoadResources();
}

void CMoviePanel::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    if (movie::HierarchyResourcesLoaded(*this))
        movie::LoadAttachedGraphics(*this, IsVisible());
}
} // namespace ox
