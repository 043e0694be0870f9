#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/FunctionTypeInfo.h"
#include "WidgetTestClasses.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class PanelTest : public WidgetSceneTest
{
protected:
    void SetUp() override
    {
        WidgetSceneTest::SetUp();
        m_Panel = Make<CJournalPanel>("p");
        // A panel without texture has no image.
        m_Panel->SetTextureName("anim.png");
        m_Panel->OnCreate(false);
        ASSERT_EQ(m_Images.size(), 1u);
        m_Image = m_Images.back();
        WidgetJournal().clear();
    }

    std::vector<std::string> Journal() const { return WidgetJournal(); }

    std::shared_ptr<CJournalPanel> m_Panel;
    std::shared_ptr<CFakeImage> m_Image;
};

TEST_F(PanelTest, PlayStopPauseAndUnpauseActOnlyInTheirState)
{
    m_Panel->Stop();
    m_Panel->Pause();
    m_Panel->Unpause();
    EXPECT_TRUE(Journal().empty()) << "nothing plays";

    m_Image->SetFrame(4);
    m_Panel->Play();
    EXPECT_EQ(m_Image->GetCurrentFrame(), 0) << "play starts from frame 0";
    m_Image->SetFrame(2);
    m_Panel->Play();
    EXPECT_EQ(m_Image->GetCurrentFrame(), 2) << "a playing panel does not restart";
    m_Panel->Unpause();
    m_Panel->Pause();
    m_Panel->Pause();
    m_Panel->Unpause();
    m_Panel->Stop();
    m_Panel->Stop();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p OnStart", "p OnPause", "p OnResume", "p OnStop"}));
}

TEST_F(PanelTest, AutostartOncePlaysOnlyOnTheFirstEntry)
{
    m_Panel->BoolFields() |= CPanel::AutostartFlag;
    m_Panel->EnterLocation();
    m_Panel->Stop();
    m_Panel->EnterLocation();
    EXPECT_EQ(WidgetJournalCount("p OnStart"), 1u);
    EXPECT_FALSE(m_Panel->IsAutostart());
}

TEST_F(PanelTest, JumpToEndRaisesEndThenStopOnAPlayingPanel)
{
    m_Panel->Play();
    WidgetJournal().clear();
    EXPECT_TRUE(m_Panel->JumpToEnd());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p OnEnd", "p OnStop"}));
    EXPECT_EQ(m_Image->GetCurrentFrame(), 9);

    WidgetJournal().clear();
    m_Image->SetFrame(3);
    EXPECT_TRUE(m_Panel->JumpToEnd());
    EXPECT_TRUE(Journal().empty()) << "a stopped panel only moves to its last frame";
    EXPECT_EQ(m_Image->GetCurrentFrame(), 9);

    m_Panel->SetLooped(true);
    EXPECT_FALSE(m_Panel->JumpToEnd());
}

TEST_F(PanelTest, AnimationTimeAndDuration)
{
    m_Panel->SetDurationRatio(2.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetAnimationDuration(), 2.0f);
    m_Image->SetFrame(9);
    EXPECT_FLOAT_EQ(m_Panel->GetAnimationTime(), 2.0f) << "stopped on the last frame";
    EXPECT_TRUE(m_Panel->SetAnimationTime(0.35f));
    EXPECT_EQ(m_Image->GetCurrentFrame(), 3);
    EXPECT_FALSE(m_Panel->SetAnimationTime(5.0f));
    EXPECT_EQ(m_Image->GetCurrentFrame(), 3);

    ScopedLogCapture log;
    m_Panel->SetAnimationDuration(0.0005f);
    EXPECT_EQ(
        log.Count("Trying to set incorrect animation duration 0.000500 in: " + m_Panel->GetNameAbsolute()),
        1u);
    EXPECT_EQ(m_Image->m_Duration, 0.0f);
    m_Panel->SetAnimationDuration(1.5f);
    EXPECT_EQ(m_Image->m_Duration, 1.5f);
}

TEST_F(PanelTest, KeepAspectSettersFollowTheTexture)
{
    m_Panel->SetHeightKeepAspect(64.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetWidth(), 128.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetHeight(), 64.0f);
    m_Panel->SetWidthKeepAspect(64.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetHeight(), 32.0f);

    m_Image->m_TextureHeight = 0.0f;
    m_Panel->SetHeightKeepAspect(10.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetHeight(), 32.0f) << "no aspect without a texture side";
}

// The panel's custom data: block header (size, id 1) and the state word.
std::vector<uint8_t> SaveState(CPanel& panel)
{
    auto stream = Util::CreateMemoryStream();
    auto writer = Util::CreateStreamWriter(stream, false);
    EXPECT_TRUE(panel.SaveCustomData(*writer));
    if (stream->GetSize() == 0)
        return {};
    return std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize());
}

TEST_F(PanelTest, TheAnimationStateIsSavedInBlockOne)
{
    EXPECT_FALSE(m_Panel->HasCustomData(true));
    EXPECT_TRUE(SaveState(*m_Panel).empty()) << "stopped on frame 0 writes nothing";

    m_Panel->SetLooped(true);
    m_Panel->Play();
    m_Panel->Pause();
    m_Image->SetFrame(3);
    EXPECT_EQ(SaveState(*m_Panel), (std::vector<uint8_t>{4, 0, 0, 0, 1, 0, 0, 0, 0x03, 0x00, 0x00, 0xF0}));
}

TEST_F(PanelTest, ALoadedStateIsAppliedWhenTheImageIsSetUp)
{
    struct SCase
    {
        std::vector<uint8_t> block;
        bool playing;
        bool paused;
        bool looped;
        int frame;
    };
    const SCase cases[] = {
        {{4, 0, 0, 0, 1, 0, 0, 0, 0x05, 0xE0, 0x00, 0x00}, true, true, true, 5},
        {{4, 0, 0, 0, 1, 0, 0, 0, 0x05, 0xC0, 0x00, 0x00}, true, true, false, 5},
        {{4, 0, 0, 0, 1, 0, 0, 0, 0x2A, 0x00, 0x00, 0xC0}, true, false, false, 9},
        // Current form: playing and looped at frame 12; compact form: playing at frame 3.
        {{4, 0, 0, 0, 1, 0, 0, 0, 0x0C, 0x00, 0x00, 0xD0}, true, false, true, 12},
        {{4, 0, 0, 0, 1, 0, 0, 0, 0x03, 0x80, 0x00, 0x00}, true, false, false, 3},
        // A block of another size holds no state and is skipped whole.
        {{8, 0, 0, 0, 1, 0, 0, 0, 0x05, 0xE0, 0, 0, 0, 0, 0, 0}, false, false, false, 0},
    };
    for (const SCase& c : cases)
    {
        auto panel = Make<CPanel>("loaded");
        panel->SetTextureName("anim.png");
        m_Images.back()->m_FrameCount = c.frame == 9 ? 10 : 20;
        auto stream =
            Util::CreateMemoryStream(c.block.data(), uint32_t(c.block.size()), false, true, nullptr);
        auto reader = Util::CreateStreamReader(stream, false);
        EXPECT_TRUE(panel->LoadCustomData(*reader, SLoadContext{}));
        EXPECT_EQ(stream->Tell(), c.block.size()) << "the reader ends after the block";
        panel->OnCreate(false);
        const auto image = m_Images.back();
        EXPECT_EQ(image->IsPlaying(), c.playing);
        EXPECT_EQ(image->IsPaused(), c.paused);
        EXPECT_EQ(image->IsLooped(), c.looped);
        EXPECT_EQ(image->GetCurrentFrame(), c.frame);
        EXPECT_EQ(panel->GetPreviewFrame(), static_cast<uint32_t>(c.frame));
    }
}

TEST_F(PanelTest, AnEnumerationArgumentIsReadAsAnInteger)
{
    const auto function = CPanel::GetStaticTypeInfo()->FindFunction("SetAlphaMode");
    ASSERT_TRUE(function);
    std::string result;
    ASSERT_TRUE(function->ExecCall({"2"}, m_Panel.get(), &result));
    EXPECT_EQ(m_Panel->GetAlphaMode(), EGfxAlphaMode::ADDITIVE);
    EXPECT_EQ(m_Image->GetAlphaMode(), EGfxAlphaMode::ADDITIVE);
    ASSERT_TRUE(function->ExecCall({"x"}, m_Panel.get(), &result));
    EXPECT_EQ(m_Panel->GetAlphaMode(), EGfxAlphaMode::OPAQUE);
}

TEST_F(PanelTest, HighlightHidesTheImageUntilItEnds)
{
    m_Panel->StartHighlighter(false);
    EXPECT_FALSE(m_Image->IsVisible());
    m_Panel->HighlighterEnded();
    EXPECT_TRUE(m_Image->IsVisible());
}

// Sets a property as the editor does: the panel hears of the change.
void Edit(CPanel& panel, const char* name, const std::string& text)
{
    ASSERT_TRUE(panel.SetPropertyText("", name, text));
    for (const auto& field : CPanel::GetStaticTypeInfo()->GetFields())
        if (field->GetName() == name)
            panel.NotifyFieldChanged(field);
}

TEST_F(PanelTest, LoopAndEndInOneFrameRunTheLoopEventsFirst)
{
    m_Panel->Update(0.1f);
    EXPECT_TRUE(Journal().empty()) << "neither loop nor end";
    m_Image->m_ReportsLoop = true;
    m_Image->m_ReportsEnd = true;
    m_Panel->Update(0.1f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p OnLoop", "p OnEnd", "p OnStop"}));
}

TEST_F(PanelTest, TheTexturePropertyMakesAndDropsTheImage)
{
    m_Image->m_FrameCount = 20;
    Edit(*m_Panel, "Preview Frame", "50");
    EXPECT_EQ(m_Panel->GetPreviewFrame(), 19u) << "clamped by the image";
    Edit(*m_Panel, "Preview Frame", "4");
    m_Panel->SetTextureName("");
    EXPECT_FALSE(m_Panel->GetImage());
    m_Panel->SetTextureName("other.png");
    ASSERT_TRUE(m_Panel->GetImage());
    EXPECT_NE(m_Panel->GetImage(), std::static_pointer_cast<IGfxImage2D>(m_Image));
    EXPECT_EQ(m_Images.back()->GetCurrentFrame(), 4) << "a new image shows the preview frame";
    EXPECT_EQ(m_Images.back()->GetImageName(), "other.png");

    m_Panel->SetLooped(true);
    EXPECT_TRUE(m_Images.back()->IsLooped());
    WidgetJournal().clear();
    m_Panel->SetAlphaMode(m_Panel->GetAlphaMode());
    EXPECT_TRUE(Journal().empty()) << "the same mode reports nothing";
}

TEST_F(PanelTest, WithoutASavedStateTheImageStartsOnFrameZero)
{
    auto panel = Make<CPanel>("fresh");
    panel->SetPropertyText("", "Preview Frame", "6");
    panel->SetTextureName("anim.png");
    ASSERT_EQ(m_Images.back()->GetCurrentFrame(), 6);
    panel->OnCreate(false);
    EXPECT_EQ(m_Images.back()->GetCurrentFrame(), 0);
    EXPECT_EQ(panel->GetPreviewFrame(), 0u);

    auto bare = Make<CPanel>("bare");
    const size_t images = m_Images.size();
    bare->OnCreate(false);
    EXPECT_EQ(m_Images.size(), images) << "no texture, no image";
}

TEST_F(PanelTest, AnAnimationIsPendingWhilePlayingUnlessLoopedOrRestricted)
{
    EXPECT_FALSE(m_Panel->IsAnimationPending()) << "not playing";
    m_Panel->Play();
    EXPECT_TRUE(m_Panel->IsAnimationPending());
    m_Panel->SetFastForwardRestricted(true);
    EXPECT_FALSE(m_Panel->IsAnimationPending()) << "fast-forward mode without bit 0";
    m_Panel->SetFastForwardRestricted(false);
    m_Panel->SetLooped(true);
    EXPECT_FALSE(m_Panel->IsAnimationPending());
}
} // namespace
} // namespace ox::test
