// The movie panels: the soundtrack of the second generation and its clock,
// the music hand-over, the scenario that follows the movie, the 4:3 picture
// and the movie that is loaded only while the panel is visible. The movie
// drawable is the widget fakes' image; the sound and music managers answer
// through the widgets' media services.

#include "Widgets/MoviePanels.h"
#include "Audio/SoundInstance.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "LogCapture.h"
#include "Objects/Scenario.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "Support/RecordingGfxRenderer.h"
#include "WidgetFakes.h"
#include "WidgetFixture.h"
#include "Widgets/AVSyncTimer2.h"
#include "Widgets/WidgetMediaServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ox::test
{
namespace
{
// A scenario of a fixed length that notes the times applied to its objects.
class CLengthScenario : public CScenario
{
    OX_RTTI_CLASS(CLengthScenario, CScenario)
public:
    float ComputeDuration() override { return m_Length; }
    void SetObjectsProperties(float seconds) override { m_Applied.push_back(seconds); }

    float m_Length = 10.0f;
    std::vector<float> m_Applied;
};

class CTestSoundtrack final : public CSoundInstance
{
public:
    bool IsPlaying() const override { return m_Playing; }
    void Stop() override { m_Playing = false; }
    bool m_Playing = true;
};
} // namespace

OX_RTTI_IMPLEMENT(CLengthScenario, "CLengthScenario", 0)

bool CLengthScenario::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class MoviePanelWidgetTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_SavedMedia = WidgetMediaServices();
        m_SavedPlay = HierarchyServices().m_PlaySoundByName;
        m_SavedRenderer = HierarchyServices().m_Renderer;
        m_Renderer.SetFactory(
            [this](EGfxObjectKind kind) -> std::shared_ptr<IGfxObject2D>
            {
                if (kind != EGfxObjectKind::Image2D)
                    return nullptr;
                m_Image = std::make_shared<CFakeImage>();
                return std::static_pointer_cast<CGfxObject2D>(m_Image);
            });
        HierarchyServices().m_Renderer = &m_Renderer;

        SWidgetMediaServices& media = WidgetMediaServices();
        media = {};
        media.m_MusicAvailable = [this] { return m_MusicAvailable; };
        media.m_StopMusic = [this](bool immediately)
        { m_Calls.push_back(immediately ? "music stop at once" : "music fade out"); };
        media.m_PlayMusicAfter = [this](float seconds) { m_MusicWaits.push_back(seconds); };
        media.m_StopSound = [this](const std::string& name, bool fadeOut)
        { m_Calls.push_back("stop " + name + (fadeOut ? " fading" : " at once")); };
        media.m_SoundObjects = [this](ISoundInstance&, std::vector<SSoundObjectState>& out)
        { out = m_Objects; };
        HierarchyServices().m_PlaySoundByName = [this](const std::string& name, bool)
        {
            m_Calls.push_back("play " + name);
            m_Sound = std::make_shared<CTestSoundtrack>();
            return std::weak_ptr<ISoundInstance>(m_Sound);
        };
        m_Scenario = Make<CLengthScenario>("track");
    }
    void TearDown() override
    {
        WidgetMediaServices() = m_SavedMedia;
        HierarchyServices().m_PlaySoundByName = m_SavedPlay;
        WidgetFixture::TearDown();
        HierarchyServices().m_Renderer = m_SavedRenderer;
    }

    // A panel of the class showing a movie, following the scenario.
    template <class T> std::shared_ptr<T> MakeMovie(const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto panel = MakeAt<T>("movie", 0.0f, 0.0f, 400.0f, 300.0f, parent);
        EXPECT_TRUE(panel->SetPropertyText("", "Texture Name", "intro.webm"));
        panel->OnCreate(false);
        EXPECT_TRUE(m_Image) << "the panel made its movie drawable";
        EXPECT_TRUE(panel->SetPropertyText("", "Fire Track Scenario", GuidToString(m_Scenario->GetGUID())));
        if constexpr (std::is_same_v<T, CMoviePanel2>)
        {
            EXPECT_TRUE(panel->SetPropertyText("", "Soundtrack", "theme.snd"));
        }
        return panel;
    }

    CRecordingGfxRenderer m_Renderer;
    IGfxRenderer* m_SavedRenderer = nullptr;
    SWidgetMediaServices m_SavedMedia;
    std::function<std::weak_ptr<ISoundInstance>(const std::string&, bool)> m_SavedPlay;
    std::shared_ptr<CFakeImage> m_Image;
    std::shared_ptr<CLengthScenario> m_Scenario;
    std::shared_ptr<CTestSoundtrack> m_Sound;
    bool m_MusicAvailable = true;
    std::vector<SSoundObjectState> m_Objects;
    std::vector<std::string> m_Calls;
    std::vector<float> m_MusicWaits;
};

TEST_F(MoviePanelWidgetTest, WithoutAVSyncNoSoundtrackPlaysAndTheScenarioRunsOnItsOwn)
{
    auto panel = MakeMovie<CMoviePanel2>();
    ASSERT_TRUE(panel->SetPropertyText("", "AV Sync", "0"));
    panel->Play();
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_FALSE(panel->GetAVSyncTimer());
    EXPECT_TRUE(m_Scenario->IsPlaying());
    EXPECT_TRUE(m_Image->IsPlaying());
}

TEST_F(MoviePanelWidgetTest, PlayHandsTheMusicOverToTheSoundtrack)
{
    auto panel = MakeMovie<CMoviePanel2>();
    m_Scenario->SetPlayedTime(4.0f);
    panel->Play();
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"music fade out", "play theme.snd"}));
    ASSERT_TRUE(panel->GetAVSyncTimer());
    // The scenario is rewound and left to the soundtrack's clock.
    EXPECT_EQ(m_Scenario->GetPlayedTime(), 0.0f);
    EXPECT_EQ(m_Scenario->GetTotalScenarioTime(), 10.0f);
    EXPECT_FALSE(m_Scenario->IsPlaying());

    // Without music (or an audio device) the soundtrack is not played.
    panel->Stop();
    m_Calls.clear();
    m_MusicAvailable = false;
    panel->Play();
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_TRUE(m_Scenario->IsPlaying());
}

TEST_F(MoviePanelWidgetTest, TheSoundtrackClockHoldsItsLastPositionAndIsNeverNegative)
{
    auto sound = std::make_shared<CTestSoundtrack>();
    CAVSyncTimer2 clock(0.5f, sound);
    m_Objects = {{true, 2.0f, 10.0f}};
    EXPECT_FLOAT_EQ(clock.GetTime(), 2.5f);
    // Position 0 (between objects), a finished object, no object, a stopped
    // or vanished sound: the last position stands.
    for (const std::vector<SSoundObjectState>& objects :
         {std::vector<SSoundObjectState>{{true, 0.0f, 10.0f}},
          std::vector<SSoundObjectState>{{false, 7.0f, 10.0f}}, std::vector<SSoundObjectState>{}})
    {
        m_Objects = objects;
        EXPECT_FLOAT_EQ(clock.GetTime(), 2.5f);
    }
    m_Objects = {{true, 3.0f, 10.0f}};
    sound->m_Playing = false;
    EXPECT_FLOAT_EQ(clock.GetTime(), 2.5f);
    EXPECT_TRUE(clock.IsValid());
    sound.reset();
    EXPECT_FLOAT_EQ(clock.GetTime(), 2.5f);
    EXPECT_FALSE(clock.IsValid());

    CAVSyncTimer2 early(-1.0f, std::weak_ptr<ISoundInstance>());
    EXPECT_EQ(early.GetTime(), 0.0f);
}

TEST_F(MoviePanelWidgetTest, StopFadesTheSoundtrackOverAtMostItsRemainingTime)
{
    struct SCase
    {
        float position;
        float expectedFade;
    };
    // 5 s left: the usual 2.01 s fade; 1 s left: the fade ends with it.
    for (const SCase& c : {SCase{5.0f, 2.01f}, SCase{9.0f, 1.0f}})
    {
        auto panel = MakeMovie<CMoviePanel2>();
        panel->Play();
        m_Objects = {{true, c.position, 10.0f}};
        m_Calls.clear();
        m_MusicWaits.clear();
        panel->Stop();
        // Once directly, once through the stopped hook, which finds no soundtrack.
        EXPECT_EQ(m_Calls, std::vector<std::string>{"stop theme.snd fading"});
        ASSERT_EQ(m_MusicWaits.size(), 2u);
        EXPECT_FLOAT_EQ(m_MusicWaits[0], c.expectedFade);
        EXPECT_EQ(m_MusicWaits[1], 0.0f);
        EXPECT_FALSE(panel->GetAVSyncTimer());
        EXPECT_FALSE(panel->IsPlaying());
        panel->GetHierarchy()->RemoveObject(panel);
    }

    // A panel that does not play hands the music back once.
    auto idle = MakeMovie<CMoviePanel2>();
    m_MusicWaits.clear();
    idle->Stop();
    EXPECT_EQ(m_MusicWaits, std::vector<float>{0.0f});
}

TEST_F(MoviePanelWidgetTest, AMovieEndingItselfWithSoundtrackContinueKeepsTheSoundtrack)
{
    auto panel = MakeMovie<CMoviePanel2>();
    ASSERT_TRUE(panel->SetPropertyText("", "Soundtrack Continue", "1"));
    panel->Play();
    m_Objects = {{true, 5.0f, 10.0f}};
    m_Calls.clear();
    m_Image->m_ReportsEnd = true;
    panel->Update(kFrameSeconds);
    EXPECT_TRUE(m_Calls.empty()) << "the soundtrack plays on";
    ASSERT_FALSE(m_MusicWaits.empty());
    EXPECT_FLOAT_EQ(m_MusicWaits.front(), 5.0f);
    EXPECT_FALSE(panel->GetAVSyncTimer());
    EXPECT_FALSE(panel->GetSoundtrack());
}

TEST_F(MoviePanelWidgetTest, FastForwardingWithBit0x10StopsTheSoundtrackAtOnce)
{
    auto panel = MakeMovie<CMoviePanel2>();
    ASSERT_TRUE(panel->SetPropertyText("", "Soundtrack Continue", "1"));
    panel->Play();
    m_Calls.clear();
    // The movie is run to its end, but the soundtrack does not play on.
    m_Scene->FastForward(0x11);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"stop theme.snd at once"});
    EXPECT_FALSE(panel->GetSoundtrack());
}

TEST_F(MoviePanelWidgetTest, UpdateSyncsTheScenarioToTheSoundtrackEvenWithoutATimeStep)
{
    auto panel = MakeMovie<CMoviePanel2>();
    panel->Play();
    m_Objects = {{true, 3.0f, 10.0f}};
    m_Scenario->m_Applied.clear();
    m_Image->m_ReportsLoop = true; // an animation step would raise the loop
    m_Calls.clear();
    panel->Update(0.0f);
    EXPECT_TRUE(m_Calls.empty()) << "no animation step without time";
    EXPECT_FLOAT_EQ(m_Scenario->GetPlayedTime(), 3.0f);
    EXPECT_EQ(m_Scenario->m_Applied, std::vector<float>{3.0f});

    // A looped movie restarts its soundtrack on each pass.
    m_Image->m_ReportsLoop = false;
    panel->SetLooped(true);
    m_Image->m_ReportsLoop = true;
    panel->Update(kFrameSeconds);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"stop theme.snd at once", "play theme.snd"}));
}

TEST_F(MoviePanelWidgetTest, TheFirstGenerationFollowsTheMusicClock)
{
    struct CFixedClock final : IAVSyncTimer
    {
        float GetTime() override { return 6.0f; }
        bool IsValid() override { return true; }
    };
    std::vector<float> offsets;
    // The movie drawable owns the clock; here the test keeps it for it.
    std::shared_ptr<IAVSyncTimer> owned;
    WidgetMediaServices().m_MakeMusicClock = [&offsets, &owned](float offset)
    {
        offsets.push_back(offset);
        owned = std::make_shared<CFixedClock>();
        return owned;
    };
    auto panel = MakeMovie<CMoviePanel>();
    ASSERT_TRUE(panel->SetPropertyText("", "Time Offset", "1.5"));
    panel->Play();
    EXPECT_EQ(offsets, std::vector<float>{1.5f});
    EXPECT_EQ(panel->GetAVSyncTimer(), owned);
    EXPECT_EQ(m_Scenario->GetTotalScenarioTime(), 10.0f);
    panel->Update(kFrameSeconds);
    EXPECT_FLOAT_EQ(m_Scenario->GetPlayedTime(), 6.0f);

    // A clock the movie dropped syncs nothing.
    owned.reset();
    m_Scenario->SetPlayedTime(1.0f);
    panel->Update(kFrameSeconds);
    EXPECT_FLOAT_EQ(m_Scenario->GetPlayedTime(), 1.0f);
}

TEST_F(MoviePanelWidgetTest, TheMovieIsLoadedOnlyWhileThePanelIsVisible)
{
    ScopedLogCapture log;
    auto panel = MakeMovie<CMoviePanel2>();
    panel->SetVisible(false);
    panel->LoadResources();
    EXPECT_FALSE(m_Image->IsLoaded());
    panel->SetVisible(true);
    EXPECT_FALSE(m_Image->IsLoaded()) << "the scene has not loaded its resources yet";
    m_Scene->SetResourcesLoaded(true);
    panel->SetVisible(false);
    panel->SetVisible(true);
    EXPECT_TRUE(m_Image->IsLoaded());

    panel->Play();
    panel->SetVisible(false);
    EXPECT_FALSE(m_Image->IsLoaded());
    EXPECT_EQ(1u,
              log.Count("\"" + panel->GetNameAbsolute() +
                        "\" : Visibility changed to false while movie was still playing! This might cause "
                        "unknown behaviour!"));
}

TEST_F(MoviePanelWidgetTest, AFullscreenMovieStandsAsA4To3PictureInAWideScreen)
{
    bool wide = true;
    WidgetMediaServices().m_WideContent = [&wide] { return wide; };
    auto scene = CreateObject("scene2d", FindClassByName("CBaseScene2D", false).get(), nullptr);
    ASSERT_TRUE(scene);
    auto panel = MakeMovie<CMoviePanel2>(scene);
    panel->SetWidth(1600.0f);
    panel->SetHeight(900.0f);
    panel->UpdateImageSize();
    EXPECT_FLOAT_EQ(m_Image->GetWidth(), 1600.0f) << "not asked for";
    ASSERT_TRUE(panel->SetPropertyText("", "Fullscreen movie", "1"));
    panel->UpdateImageSize();
    EXPECT_FLOAT_EQ(m_Image->GetWidth(), 1200.0f);
    EXPECT_FLOAT_EQ(m_Image->GetHeight(), 900.0f);
    ASSERT_TRUE(m_Image->GetTransform());
    EXPECT_FLOAT_EQ(m_Image->GetTransform()->m[12], 200.0f);

    // Narrow content, or a panel outside a scene, shows the movie over the panel.
    wide = false;
    panel->UpdateImageSize();
    EXPECT_FLOAT_EQ(m_Image->GetWidth(), 1600.0f);
    EXPECT_FLOAT_EQ(m_Image->GetTransform() ? m_Image->GetTransform()->m[12] : 0.0f, 0.0f);
    wide = true;
    auto loose = MakeMovie<CMoviePanel2>();
    ASSERT_TRUE(loose->SetPropertyText("", "Fullscreen movie", "1"));
    EXPECT_FALSE(loose->IsFullscreenImage());
}
} // namespace
} // namespace ox::test

namespace ox::test
{
namespace
{
using MoviePanelMovieTest = WidgetFixture;

// A committed test movie through the movie decoders on the null renderer.
TEST_F(MoviePanelMovieTest, ACommittedMoviePlaysAndIsUnloadedWhenHidden)
{
    std::ifstream in(std::string(OX_TEST_MEDIA_DIR) + "/sized_vp8.webm", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty());
    WriteGameFile("intro.webm", bytes);
    HierarchyServices().m_FileSystem->PostponeRefresh(0);
    HierarchyServices().m_FileSystem->RefreshMap();

    m_Scene->SetResourcesLoaded(true);
    auto panel = MakeAt<CMoviePanel2>("movie", 0.0f, 0.0f, 320.0f, 240.0f);
    ASSERT_TRUE(panel->SetPropertyText("", "Texture Name", "intro.webm"));
    panel->OnCreate(false);
    const std::shared_ptr<IGfxImage2D> image = panel->GetImage();
    ASSERT_TRUE(image);
    panel->LoadResources();
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_GT(image->GetFrameCount(), 1);
    panel->Play();
    EXPECT_TRUE(panel->IsPlaying());
    Frames(3);
    EXPECT_TRUE(panel->IsPlaying());

    ScopedLogCapture log;
    panel->SetVisible(false);
    EXPECT_FALSE(image->IsLoaded());
    EXPECT_EQ(log.Count("\"" + panel->GetNameAbsolute() +
                        "\" : Visibility changed to false while movie was still playing! This might cause "
                        "unknown behaviour!"),
              1u);
    panel->SetVisible(true);
    EXPECT_TRUE(image->IsLoaded());
}
} // namespace
} // namespace ox::test
