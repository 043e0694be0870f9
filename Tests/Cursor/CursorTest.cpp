// The cursor: type texts, requests by layer, the three display paths, the
// streaming rule, hot-spot types and presets.

#include "Cursor/Cursor.h"
#include "Cursor/CursorObject.h"
#include "Cursor/CursorPreset.h"
#include "CursorTestSupport.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "LogCapture.h"
#include "RttiTestSupport.h"

namespace ox::test
{
// A cursor object whose images always load, with a size a test sets.
class CTestCursorObject : public CCursorObject
{
    OX_RTTI_CLASS(CTestCursorObject, CCursorObject)
public:
    bool SetCursorImage(const std::string& name, const vec2&, const vec2&, float, const color&) override
    {
        m_Shown = name;
        return true;
    }
    std::string m_Shown;
};

OX_RTTI_IMPLEMENT(CTestCursorObject, "CTestCursorObject", 0)

bool CTestCursorObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        CursorServices().m_CreatePlatformImpl = [this] { return m_Impl; };
        CursorServices().m_TextureSize = [](const std::string& name, int32_t& w, int32_t& h)
        {
            w = h = name == "big.png" ? 32 : 0;
            return w != 0;
        };
        m_Scene = CHierarchy::Create("scene");
    }
    void TearDown() override { CursorServices() = {}; }

    std::unique_ptr<CCursor> MakeCursor()
    {
        auto cursor = std::make_unique<CCursor>();
        CursorServices().m_Cursor = nullptr;
        return cursor;
    }

    std::shared_ptr<CTestCursorObject> MakeObject()
    {
        return std::static_pointer_cast<CTestCursorObject>(
            m_Scene->CreateObject("cursor", CTestCursorObject::GetStaticTypeInfoRaw(), nullptr));
    }

    std::shared_ptr<CRecordingCursorImpl> m_Impl = std::make_shared<CRecordingCursorImpl>();
    std::shared_ptr<CHierarchy> m_Scene;
};

TEST_F(CursorTest, TypeTexts)
{
    EXPECT_EQ(ECursorType::FromString("Custom 10"), 33);
    EXPECT_EQ(ECursorType::FromString("default"), 41) << "compared exactly";
    EXPECT_EQ(ECursorType::FromString(""), 41);
    EXPECT_STREQ(ECursorType::ToString(40), "Unknown");
    EXPECT_STREQ(ECursorType::ToString(2), "Hand");
}

TEST_F(CursorTest, TheHighestLayerIsShown)
{
    auto cursor = MakeCursor();
    auto object = MakeObject();
    cursor->SetCursorObject(object);
    EXPECT_TRUE(cursor->SetCursorScaled(0, "low.png", {2, 2}));
    EXPECT_TRUE(cursor->SetCursorScaled(5, "high.png", {2, 2}));
    EXPECT_EQ(object->m_Shown, "high.png");
    EXPECT_TRUE(cursor->SetCursorScaled(3, "middle.png", {2, 2})) << "stored below the top";
    EXPECT_EQ(object->m_Shown, "high.png") << "the pointer does not change";
    EXPECT_EQ(cursor->GetCursor(3).name, "middle.png");

    cursor->ResetCursor(5);
    EXPECT_EQ(object->m_Shown, "middle.png");
    cursor->ResetCursor(3);
    cursor->ResetCursor(0);
    m_Impl->m_Calls.clear();
    const SCursorInfo top = cursor->GetCurrentCursor();
    EXPECT_EQ(top.layer, -1);
    EXPECT_TRUE(top.name.empty());
    EXPECT_TRUE(cursor->SetCursorByName(1, "system"));
    EXPECT_EQ(cursor->GetCurrentCursor().mode, 0);
    EXPECT_EQ(m_Impl->m_Calls, (std::vector<std::string>{"arrow"}));
}

TEST_F(CursorTest, AScaledRequestWithoutACursorObjectEndsWithTheArrow)
{
    auto cursor = MakeCursor();
    ScopedLogCapture log;
    EXPECT_FALSE(cursor->SetCursorScaled(0, "hand.png", {2, 2}));
    EXPECT_EQ(cursor->GetCurrentCursor().mode, 0);
    EXPECT_TRUE(m_Impl->IsSystemCursor());
    EXPECT_EQ(log.Count("Failed to set cursor, cursor object is empty"), 1u);
    EXPECT_TRUE(m_Impl->m_Images.empty()) << "the hardware path is skipped";
}

TEST_F(CursorTest, StreamingHidesTheDefaultSoftwareCursorOnly)
{
    CursorServices().m_JsonString = [](const std::string& key) { return key == "streaming" ? "true" : ""; };
    CursorFolder folder;
    folder.WriteBmp("default.bmp", 8, 8, 255, 0, 0);
    folder.Mount();
    CursorServices().m_CreatePlatformImpl = [this] { return m_Impl; };
    auto cursor = MakeCursor();
    auto object = MakeObject();
    cursor->SetCursorObject(object);

    SCursorInfo software;
    software.name = "Default";
    software.fileName = "default.bmp";
    software.layer = 0;
    software.scale = {2, 2};
    ASSERT_TRUE(cursor->SetCursor(software));
    EXPECT_EQ(cursor->GetCurrentCursor().mode, 2);
    EXPECT_FALSE(object->IsCursorVisible());

    SCursorInfo hardware = software;
    hardware.scale = {1, 1};
    ASSERT_TRUE(cursor->SetCursor(hardware));
    EXPECT_EQ(cursor->GetCurrentCursor().mode, 1);
    EXPECT_TRUE(m_Impl->IsVisible());
}

TEST_F(CursorTest, TheSimulatorShowsThePlatformHandOnce)
{
    int hands = 0;
    CursorServices().m_ShowSimulatorHand = [&hands] { ++hands; };
    CursorServices().m_UseSimulatorCursor = [] { return true; };
    const auto cursor = MakeCursor();
    EXPECT_TRUE(std::dynamic_pointer_cast<SimulatorCursorImpl>(cursor->GetImplementation()));
    EXPECT_EQ(hands, 1);
}

TEST_F(CursorTest, HotSpotTypes)
{
    auto cursor = MakeCursor();
    struct SCase
    {
        int32_t type;
        vec2 expected;
    };
    for (const SCase& c : {SCase{7, {-16, -16}}, SCase{14, {8, -8}}, SCase{25, {3, 4}}, SCase{1, {0, 0}}})
    {
        SCursorInfo info;
        info.name = "anything";
        info.fileName = "big.png";
        info.hotSpot = {3, 4};
        info.hotSpotType = c.type;
        info.layer = 0;
        cursor->SetCursor(info);
        EXPECT_EQ(cursor->GetCursor(0).hotSpot, c.expected) << c.type;
    }
    ScopedLogCapture log;
    SCursorInfo missing;
    missing.name = "x";
    missing.fileName = "missing.png";
    missing.hotSpot = {5, 6};
    missing.hotSpotType = 3;
    missing.layer = 0;
    cursor->SetCursor(missing);
    EXPECT_EQ(cursor->GetCursor(0).hotSpot, (vec2{5, 6}));
    EXPECT_EQ(log.Count("Failed to get image size: missing.png"), 1u);
}

TEST_F(CursorTest, PresetsRegisterOnceAndFillTypeRequests)
{
    auto cursor = std::make_shared<CCursor>();
    CursorServices().m_Cursor = [cursor] { return std::static_pointer_cast<ICursor>(cursor); };
    cursor->SetUseCustomPreset(false);
    auto first = std::static_pointer_cast<CCursorPreset>(
        m_Scene->CreateObject("first", CCursorPreset::GetStaticTypeInfoRaw(), nullptr));
    first->Entry(ECursorType::Hand).fileName = "hand.png";
    first->Entry(ECursorType::Hand).hotSpotType = 1;
    EXPECT_EQ(cursor->GetCursorImageFile("Hand", false), "hand.png");
    EXPECT_EQ(cursor->GetCursorImageFile("hand.png", false), "hand.png");

    ScopedLogCapture log;
    auto second = std::static_pointer_cast<CCursorPreset>(
        m_Scene->CreateObject("second", CCursorPreset::GetStaticTypeInfoRaw(), nullptr));
    second->Entry(ECursorType::Hand).fileName = "other.png";
    EXPECT_EQ(log.Count("Cursor preset already exists"), 1u);
    EXPECT_EQ(cursor->GetCursorImageFile("Hand", false), "hand.png") << "the first stays";

    SCursorInfo info;
    info.name = "Hand Active";
    EXPECT_FALSE(first->FillCursorInfo(info));
    cursor->SetCursorType(0, ECursorType::Hand);
    EXPECT_EQ(cursor->GetCursor(0).fileName, "hand.png");

    const auto plain = m_Scene->CreateObject("plain", "CHierarchyObject", nullptr);
    EXPECT_EQ(first->GetPropertyCount() - plain->GetPropertyCount(), 161u);
    EXPECT_TRUE(first->GetProperty("", "Nav Back HotSpot"));
    CursorServices().m_Cursor = nullptr;
}
} // namespace
} // namespace ox::test
