#include "Core/ParticleEffectDocument.h"
#include "Curves/Curve.h"
#include "Effects/ParticleClasses.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
uint32_t U32At(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::shared_ptr<ICurve> Keyed(std::vector<SCurveKey> keys)
{
    auto curve = CCurveManager().CreateCurve("", "", CCurveManager::kKeyedCurve);
    curve->SetKeys(keys);
    return curve;
}

std::string Document(const std::shared_ptr<CHierarchy>& hierarchy)
{
    auto buffer = Util::CreateMemoryStream("doc");
    EXPECT_TRUE(ParticleEffect::SaveToStream(hierarchy, Util::CreateStreamWriter(buffer, false)));
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize());
}

std::shared_ptr<CHierarchy> Read(const std::string& document, const CCurveManager* curves,
                                 const char* name = "effects/fire.vell_effect", int32_t creationSetting = 0)
{
    auto stream =
        Util::CreateMemoryStream(document.data(), static_cast<uint32_t>(document.size()), false, true, name);
    return ParticleEffect::LoadFromStream(Util::CreateStreamReader(stream, false), false, curves,
                                          creationSetting);
}

class ParticleEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        char pattern[] = "/tmp/ox-effect-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override { fs::remove_all(m_Root); }

    fs::path m_Root;
};
} // namespace

TEST_F(ParticleEffectTest, DocumentsRoundTrip)
{
    auto hierarchy = ParticleEffect::Create(m_Root.string(), "fire.big.vell_effect", 1);
    ASSERT_TRUE(hierarchy);
    auto root = hierarchy->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "fire.big");
    EXPECT_TRUE(fs::exists(m_Root / "fire.big.vell_effect"));

    auto emitter =
        std::dynamic_pointer_cast<CEmitter2D>(hierarchy->CreateObject("Emitter", "CEmitter2D", root));
    auto particle =
        std::dynamic_pointer_cast<CParticle2D>(hierarchy->CreateObject("Spark", "CParticle2D", emitter));
    auto nested = hierarchy->CreateObject("Inner", "CParticleSystem", emitter); // never listed
    auto plain =
        std::dynamic_pointer_cast<CParticle2D>(hierarchy->CreateObject("Plain", "CParticle2D", root));
    ASSERT_TRUE(emitter && particle && plain);
    emitter->m_UseVelocityCurve = true;
    particle->m_UseColorCurve = true;
    particle->m_UseRotationCurve = true;
    particle->SetCurves("Color", {Keyed({{0, 1}, {1, 0.5f}}), nullptr});

    const std::string document = Document(hierarchy);
    const uint32_t xmlLength = U32At(document, 0);
    ASSERT_LT(4 + xmlLength, document.size());
    EXPECT_NE(document.substr(4, xmlLength).find("HIERARCHY"), std::string::npos);
    // Emitter: one group in use with no curves; particle: Color (a curve and
    // an empty place) and Rotation (none); Plain: no group in use.
    size_t at = 4 + xmlLength;
    EXPECT_EQ(U32At(document, at), 1u);
    EXPECT_EQ(U32At(document, at + 4), 8u); // "Velocity"
    EXPECT_EQ(document.substr(at + 8, 8), "Velocity");
    EXPECT_EQ(U32At(document, at + 16), 0u);
    at += 20;
    EXPECT_EQ(U32At(document, at), 2u);
    EXPECT_EQ(document.substr(at + 8, 5), "Color");
    EXPECT_EQ(U32At(document, at + 13), 2u);
    EXPECT_EQ(U32At(document, at + 17), 1u); // present
    EXPECT_EQ(U32At(document, at + 21), CCurveManager::kKeyedCurve);
    at += 21 + 12 + 16;
    EXPECT_EQ(U32At(document, at), 0u); // the empty place
    EXPECT_EQ(document.substr(at + 8, 8), "Rotation");
    EXPECT_EQ(U32At(document, at + 16), 0u);
    EXPECT_EQ(U32At(document, at + 20), 0u); // Plain
    EXPECT_EQ(document.size(), at + 24);
    (void)nested;

    CCurveManager curves;
    auto loaded = Read(document, &curves);
    ASSERT_TRUE(loaded && loaded->GetRoot());
    EXPECT_EQ(loaded->GetName(), "fire");
    auto loadedRoot = loaded->GetRoot();
    ASSERT_EQ(loadedRoot->GetChildren().size(), 2u);
    auto* loadedEmitter = loadedRoot->GetChildren()[0];
    ASSERT_EQ(loadedEmitter->GetChildren().size(), 2u);
    auto* loadedParticle = dynamic_cast<CParticle2D*>(loadedEmitter->GetChildren()[0]);
    ASSERT_NE(loadedParticle, nullptr);
    const CurveList colors = loadedParticle->GetCurves("Color");
    ASSERT_EQ(colors.size(), 2u);
    ASSERT_TRUE(colors[0] && colors[1]); // an empty place comes back as a new empty curve
    EXPECT_EQ(colors[0]->GetKeys(), (std::vector<SCurveKey>{{0, 1}, {1, 0.5f}}));
    EXPECT_TRUE(colors[1]->GetKeys().empty());
    EXPECT_TRUE(loadedParticle->GetCurves("Rotation").empty());
    // Saved again, the empty place is now an empty curve; the rest is the same.
    const std::string again = Document(loaded);
    const std::string curvesAgain = again.substr(4 + U32At(again, 0));
    const std::string curvesBefore = document.substr(4 + xmlLength);
    EXPECT_EQ(curvesAgain.size(), curvesBefore.size() + 12);
    EXPECT_EQ(curvesAgain.substr(0, 65), curvesBefore.substr(0, 65));

    // Without a curve manager the objects come, the curves do not; the
    // hierarchy carries the caller's creation setting.
    auto bare = Read(document, nullptr, "effects/fire.vell_effect", 3);
    ASSERT_TRUE(bare && bare->GetRoot());
    EXPECT_EQ(bare->GetLoadFlags(), 3u);
    EXPECT_TRUE(dynamic_cast<CParticle2D*>(bare->GetRoot()->GetChildren()[0]->GetChildren()[0])
                    ->GetCurves("Color")
                    .empty());
}

TEST_F(ParticleEffectTest, EdgesOfCreatingAndSaving)
{
    auto empty = ParticleEffect::Create("", "fire.vell_effect", 1);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(std::dynamic_pointer_cast<CParticleSystem>(empty->GetRoot()));
    EXPECT_TRUE(fs::is_empty(m_Root));
    // Without a root the document is the XML part only.
    const std::string document = Document(empty);
    EXPECT_EQ(U32At(document, 0) + 4, document.size());

    // A mode other than 1 keeps the curves out.
    auto other = ParticleEffect::Create(m_Root.string(), "smoke.vell_effect", 2);
    auto particle =
        std::dynamic_pointer_cast<CParticle2D>(other->CreateObject("P", "CParticle2D", other->GetRoot()));
    particle->m_UseColorCurve = true;
    const std::string noCurves = Document(other);
    EXPECT_EQ(U32At(noCurves, 0) + 4, noCurves.size());

    // A save that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(ParticleEffect::Save(other, (m_Root / "missing").string(), "x.vell_effect"));
    EXPECT_FALSE(ParticleEffect::LoadFromStream(nullptr, false, nullptr));
}

TEST_F(ParticleEffectTest, DamagedDocumentsStopWhereTheyBreak)
{
    auto hierarchy = ParticleEffect::Create(m_Root.string(), "fire.vell_effect", 1);
    auto particle = std::dynamic_pointer_cast<CParticle2D>(
        hierarchy->CreateObject("P", "CParticle2D", hierarchy->GetRoot()));
    particle->m_UseColorCurve = true;
    particle->SetCurves("Color", {Keyed({{0, 1}})});
    const std::string document = Document(hierarchy);
    CCurveManager curves;
    // Every cut and a huge XML length or count end the reading quietly.
    for (size_t cut = 0; cut < document.size(); ++cut)
        Read(document.substr(0, cut), &curves);
    std::string huge = document;
    std::memset(huge.data(), 0x7F, 4);
    auto none = Read(huge, &curves);
    ASSERT_TRUE(none);
    EXPECT_FALSE(std::dynamic_pointer_cast<CParticleSystem>(none->GetRoot()));
    std::string counts = document;
    const size_t curvesAt = 4 + U32At(document, 0);
    std::memset(counts.data() + curvesAt, 0x7F, 4);
    EXPECT_TRUE(Read(counts, &curves)->GetRoot());
}
