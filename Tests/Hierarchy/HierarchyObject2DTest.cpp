// 2-D objects and visible objects: defaults and declarations, the
// transformation and its caches, colour inheritance, hit tests, drawables,
// render groups and channels, and showing and hiding.

#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "LogCapture.h"
#include "Objects/Group.h"
#include "RTTI/ClassField.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RecordingGfxRenderer.h"
#include "RttiTestSupport.h"
#include "Utilities/MathOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace ox
{
// Records the fields it is told about, then reacts as a 2-D object does.
class CObj2DTestRecorder : public CHierarchyObject2D
{
    OX_RTTI_CLASS(CObj2DTestRecorder, CHierarchyObject2D)
public:
    void OnPropertyChange(const CClassField& field) override
    {
        m_Changes.push_back(field.GetFullName());
        CHierarchyObject2D::OnPropertyChange(field);
    }
    std::vector<std::string> m_Changes;
};

// Records what the dirty marking tells it.
class CObj2DTestComponent : public CComponent2D
{
    OX_RTTI_CLASS(CObj2DTestComponent, CComponent2D)
public:
    void OnOwnerDirty(uint32_t dirtyBits) override { m_Masks.push_back(dirtyBits); }
    std::vector<uint32_t> m_Masks;
};

// Counts the calls that triggers make.
class CObj2DTestSink : public CRttiClass
{
    OX_RTTI_CLASS(CObj2DTestSink, CRttiClass)
public:
    void Ping() { ++m_Pings; }
    int m_Pings = 0;
};

OX_RTTI_IMPLEMENT(CObj2DTestRecorder, "CObj2DTestRecorder", 0)
OX_RTTI_IMPLEMENT(CObj2DTestSink, "CObj2DTestSink", 0)
OX_RTTI_IMPLEMENT(CObj2DTestComponent, "CObj2DTestComponent", 0)

bool CObj2DTestComponent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CObj2DTestRecorder::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CObj2DTestSink::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Ping", &CObj2DTestSink::Ping));
    return true;
}

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const vec2& actual, const vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void ExpectCorners(const std::array<vec2, 4>& actual, const std::array<vec2, 4>& expected)
{
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        ExpectNear(actual[i], expected[i]);
    }
}

class HierarchyObject2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_SavedServices = HierarchyServices();
    }

    void TearDown() override
    {
        HierarchyServices() = m_SavedServices;
        for (const auto& sink : m_Sinks)
            ObjectTable::Unregister(*sink);
    }

    // The engine core with a renderer that records what it is told.
    void UseRecordingRenderer()
    {
        HierarchyServices().m_CoreExists = true;
        HierarchyServices().m_Renderer = &m_Renderer;
    }

    // A node under parent (none: a root), kept alive by the fixture.
    template <class T = CHierarchyObject2D>
    std::shared_ptr<T> Node(const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto node = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), name));
        if (node && parent)
        {
            node->SetParent(parent);
            parent->AddChild(node);
        }
        m_Nodes.push_back(node);
        return node;
    }

    // A sink with an identity of its own, so that triggers can call it.
    std::shared_ptr<CObj2DTestSink> Sink()
    {
        VELL_GUID guid;
        guid.m_guid.Data1 = static_cast<uint32_t>(m_Sinks.size() + 1);
        guid.m_guid.Data2 = 0x2D2D; // this file's objects
        auto sink = std::static_pointer_cast<CObj2DTestSink>(
            CObj2DTestSink::GetStaticTypeInfo()->CreateInstance(guid, "sink"));
        ObjectTable::Register(*sink);
        m_Sinks.push_back(sink);
        return sink;
    }

    static std::string Property(const CRttiClass& object, const char* group, const char* name)
    {
        std::string text;
        EXPECT_TRUE(object.GetPropertyText(group, name, text)) << group << "." << name;
        return text;
    }

    CRecordingGfxObject& Recorded(const std::shared_ptr<IGfxObject>& gfx)
    {
        return dynamic_cast<CRecordingGfxObject&>(*gfx->AsObject());
    }

    SHierarchyServices m_SavedServices;
    CRecordingGfxRenderer m_Renderer;
    std::vector<std::shared_ptr<CHierarchyObject>> m_Nodes;
    std::vector<std::shared_ptr<CObj2DTestSink>> m_Sinks;
};

TEST_F(HierarchyObject2DTest, NewObjectHasTheDefaults)
{
    auto object = Node("a");
    EXPECT_EQ(object->GetWidth(), 100.0f);
    EXPECT_EQ(object->GetHeight(), 100.0f);
    EXPECT_EQ(object->GetScale(), (vec2{1.0f, 1.0f}));
    EXPECT_EQ(object->GetColor(), (color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(object->GetRenderGroup(), EVellRenderGroup::DEFAULT);
    EXPECT_EQ(object->GetRenderGroup(), 7);
    EXPECT_EQ(object->GetRenderChannels(), 0x00FF);
    EXPECT_EQ(object->GetDepthOrder(), 0u);
    EXPECT_EQ(object->GetStateFlags() & (OSF_OBJECT_2D | OSF_VISIBLE_OBJECT),
              OSF_OBJECT_2D | OSF_VISIBLE_OBJECT);
    EXPECT_EQ(object->GetTransformation(), matrix4());
    EXPECT_FALSE(object->IsTransformationDirty());
    EXPECT_TRUE(object->IsVisibleLocal());

    EXPECT_EQ(Property(*object, "", "Visible"), "1");
    EXPECT_EQ(Property(*object, "", "Force Color"), "0");
    EXPECT_EQ(Property(*object, "", "Pivot In Center"), "0");
    EXPECT_EQ(Property(*object, "", "Load Resources On Show"), "0");
    EXPECT_EQ(Property(*object, "Render Channels", "All"), "255");
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(Property(*object, "Render Channels", ("Channel " + std::to_string(bit)).c_str()), "1");
}

TEST_F(HierarchyObject2DTest, DeclaresItsFieldsByGroup)
{
    auto type = CHierarchyObject2D::GetStaticTypeInfo();
    std::map<std::string, int> perGroup;
    for (const auto& field : type->GetLocalFields())
        ++perGroup[field->GetGroup()];
    EXPECT_EQ(perGroup, (std::map<std::string, int>{{"", 6}, {"Render Channels", 9}, {"Transformation", 4}}));
    // Inherited: "Visible" and the base object's fields come first.
    EXPECT_EQ(type->GetFieldsCount(), CVisibleObject::GetStaticTypeInfo()->GetFieldsCount() + 19);
    EXPECT_TRUE(type->FindMemberByName("", "Visible"));
    EXPECT_EQ(CClassTypeInfo::GetDefaultCategory(), "");

    struct SExpected
    {
        const char* group;
        const char* name;
        const char* fullName;
        const char* category;
        uint32_t flags;
        int precision;
        float step;
    };
    const SExpected table[] = {
        {"Transformation", "Position", "Transformation.Position", "", CFF_TRANSFORM, 0, 1.0f},
        {"Transformation", "Scale", "Transformation.Scale", "", CFF_TRANSFORM, 3, 0.05f},
        {"Transformation", "Rotation", "Transformation.Rotation", "", CFF_ANGLE, 2, 0.01f},
        {"", "Width", "Width", "|General|Graphics", CFF_TRANSFORM, 0, 1.0f},
        {"", "Color", "Color", "Graphics", 0, -1, -1.0f},
        {"", "Force Color", "Force Color", "Graphics", CFF_NO_BINARY, -1, -1.0f},
        {"", "Pivot In Center", "Pivot In Center", "", CFF_NO_BINARY, -1, -1.0f},
        {"Render Channels", "All", "Render Channels.All", "|Effects",
         CFF_HIDDEN | CFF_NO_XML_ASSIGN | CFF_NO_XML, -1, -1.0f},
        {"Render Channels", "Channel 7", "Render Channels.Channel 7", "|Effects", CFF_NO_BINARY, -1, -1.0f},
    };
    for (const SExpected& expected : table)
    {
        auto field = type->FindMemberByName(expected.group, expected.name);
        ASSERT_TRUE(field) << expected.fullName;
        EXPECT_EQ(field->GetFullName(), expected.fullName);
        EXPECT_EQ(field->GetCategory(), expected.category) << expected.fullName;
        EXPECT_EQ(field->GetFlags() & expected.flags, expected.flags) << expected.fullName;
        if (expected.precision >= 0)
        {
            EXPECT_EQ(field->GetPrecision(), expected.precision) << expected.fullName;
            EXPECT_FLOAT_EQ(field->GetStep(), expected.step) << expected.fullName;
        }
    }
    auto visible = CVisibleObject::GetStaticTypeInfo()->FindMemberByName("", "Visible");
    ASSERT_TRUE(visible);
    EXPECT_EQ(visible->GetCategory(), "|General|Graphics");
    EXPECT_EQ(visible->GetFlags() & CFF_TRANSFORM, CFF_TRANSFORM);
    EXPECT_EQ(visible->GetFlagMask(), 0x1u);
    // A field of that name without the group is another member.
    EXPECT_NE(type->FindMemberByName("Transformation", "Position")->GetPathHash(),
              MakeFieldKey("CHierarchyObject2D", "", "Position").m_PathHash);
}

TEST_F(HierarchyObject2DTest, DeclaresItsFunctionsAndTriggers)
{
    auto type = CHierarchyObject2D::GetStaticTypeInfo();
    EXPECT_EQ(type->GetOwnFunctionsCount(), 31u);
    EXPECT_TRUE(type->FindTriggerDef("OnFlightUpdate"));
    EXPECT_TRUE(type->FindTriggerDef("OnFlightFinished"));
    EXPECT_TRUE(type->FindTriggerDef("OnShow"));
    for (const char* name :
         {"SetPosition", "GetPositionAbsolute", "GetRenderGroup", "IsPointInside", "Rotate"})
    {
        auto function = type->FindFunction(name);
        ASSERT_TRUE(function) << name;
        EXPECT_EQ(function->GetFunctionFlags() & (FF_CONSOLE | FF_SCRIPT_CALLABLE), FF_CONSOLE) << name;
    }
    for (const char* name : {"PointWorldToLocal", "VectorLocalToWorld"})
    {
        auto function = type->FindFunction(name);
        ASSERT_TRUE(function) << name;
        EXPECT_EQ(function->GetFunctionFlags() & (FF_CONSOLE | FF_SCRIPT_CALLABLE), FF_SCRIPT_CALLABLE)
            << name;
    }
    auto visibleType = CVisibleObject::GetStaticTypeInfo();
    EXPECT_EQ(visibleType->GetOwnFunctionsCount(), 5u);
    EXPECT_EQ(visibleType->GetTriggerDefsCount(), type->GetTriggerDefsCount() - 2);

    // Text calls reach the setters and the enumeration of the render group.
    auto object = Node("a");
    std::string result;
    ASSERT_TRUE(object->CallFunction("SetPosition", {"3:4"}, nullptr));
    EXPECT_EQ(object->GetPosition(), (vec2{3.0f, 4.0f}));
    ASSERT_TRUE(object->CallFunction("SetRenderGroup", {"12"}, nullptr));
    ASSERT_TRUE(object->CallFunction("GetRenderGroup", {}, &result));
    EXPECT_EQ(result, "12");
    ASSERT_TRUE(object->CallFunction("GetPositionAbsolute", {}, &result));
    EXPECT_EQ(result, "3:4");
}

TEST_F(HierarchyObject2DTest, RenderChannelFieldsShareTheMask)
{
    auto object = Node("a");
    ASSERT_TRUE(object->SetPropertyText("Render Channels", "Channel 3", "0"));
    EXPECT_EQ(object->GetRenderChannels(), 247);
    EXPECT_EQ(Property(*object, "Render Channels", "All"), "247");
    ASSERT_TRUE(object->SetPropertyText("Render Channels", "All", "0"));
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(Property(*object, "Render Channels", ("Channel " + std::to_string(bit)).c_str()), "0");
}

TEST_F(HierarchyObject2DTest, PivotLandsOnThePositionAndRotationTurnsAboutIt)
{
    auto object = Node("a");
    object->SetPivot(vec2{50.0f, 50.0f});
    object->SetPosition(vec2{200.0f, 100.0f});
    object->SetRotation(kPi / 2.0f);
    ExpectNear(object->PointLocalToWorld(vec2{50.0f, 50.0f}, true), vec2{200.0f, 100.0f});
    ExpectNear(object->PointLocalToWorld(vec2{}, false), vec2{200.0f, 100.0f});
    // A quarter turn takes the x axis onto the y axis.
    ExpectNear(object->PointLocalToWorld(vec2{100.0f, 50.0f}, true), vec2{200.0f, 150.0f});
    ExpectNear(object->PointWorldToLocal(vec2{200.0f, 150.0f}, false), vec2{50.0f, 0.0f});
    ExpectNear(object->VectorLocalToWorld(vec2{1.0f, 0.0f}), vec2{0.0f, 1.0f});
    ExpectNear(object->VectorWorldToLocal(vec2{0.0f, 1.0f}), vec2{1.0f, 0.0f});
    EXPECT_FLOAT_EQ(object->GetRotationAbsolute(), kPi / 2.0f);
    ExpectNear(object->GetPositionAbsolute(), vec2{200.0f, 100.0f});
}

TEST_F(HierarchyObject2DTest, ChildrenFollowTheirTwoDimensionalParent)
{
    auto parent = Node("parent");
    parent->SetPivot(vec2{5.0f, 5.0f});
    parent->SetPosition(vec2{10.0f, 20.0f});
    // A plain node in between does not count as a parent.
    auto plain = Node<CHierarchyObject>("plain", parent);
    auto child = Node("child", plain);
    EXPECT_EQ(child->GetParent2D(), parent.get());
    // At position 0:0 the child's pivot sits on the parent's pivot.
    child->SetPivot(vec2{3.0f, 4.0f});
    child->SetPosition(vec2{});
    ExpectNear(child->PointLocalToWorld(vec2{}, false), parent->PointLocalToWorld(vec2{}, false));
    ExpectNear(child->GetPositionAbsolute(), vec2{10.0f, 20.0f});

    // Changing the parent reaches the child's caches.
    parent->Rotate(kPi / 2.0f);
    parent->Move(vec2{100.0f, 0.0f});
    child->SetPosition(vec2{10.0f, 0.0f});
    ExpectNear(child->GetPositionAbsolute(), vec2{110.0f, 30.0f});
    ExpectNear(child->PointLocalToWorld(vec2{}, false), vec2{110.0f, 30.0f});
    child->SetRotationAbsolute(kPi);
    EXPECT_NEAR(child->GetRotation(), kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(child->GetRotationAbsolute(), kPi, 1e-5f);
    child->SetPositionAbsolute(vec2{0.0f, 0.0f});
    ExpectNear(child->GetPositionAbsolute(), vec2{0.0f, 0.0f});
    ExpectNear(child->PointLocalToWorld(vec2{}, false), vec2{0.0f, 0.0f});
}

TEST_F(HierarchyObject2DTest, PointTestsAreStrictAtTheEdges)
{
    auto object = Node("a");
    object->SetPosition(vec2{10.0f, 10.0f});
    struct SCase
    {
        vec2 point;
        bool inside;
    };
    const SCase cases[] = {
        {{60.0f, 60.0f}, true},   {{10.5f, 10.5f}, true},  {{10.0f, 60.0f}, false},
        {{110.0f, 60.0f}, false}, {{60.0f, 10.0f}, false}, {{60.0f, 110.0f}, false},
        {{10.0f, 10.0f}, false},  {{0.0f, 0.0f}, false},   {{109.9f, 109.9f}, true},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(object->IsWorldPointInRect(c.point), c.inside) << c.point.x << ":" << c.point.y;
        EXPECT_EQ(object->IsPointInside(c.point, true), c.inside) << c.point.x << ":" << c.point.y;
    }
    // The local form measures from the pivot.
    object->SetPivot(vec2{50.0f, 50.0f});
    EXPECT_TRUE(object->IsPointInside(vec2{60.0f, 60.0f}, false));
    EXPECT_FALSE(object->IsPointInside(vec2{50.0f, 0.0f}, false));
    // Scaled to nothing, the object covers no point.
    object->SetScale(vec2{0.0f, 1.0f});
    EXPECT_FALSE(object->IsWorldPointInRect(vec2{10.0f, 10.0f}));
}

TEST_F(HierarchyObject2DTest, CornersInTheirOrder)
{
    auto object = Node("a");
    object->SetWidth(40.0f);
    object->SetHeight(20.0f);
    object->SetPivot(vec2{20.0f, 10.0f});
    object->SetPosition(vec2{100.0f, 100.0f});
    const auto local = object->GetLocalCorners();
    EXPECT_EQ(local[0], (vec2{0.0f, 0.0f}));
    EXPECT_EQ(local[1], (vec2{40.0f, 0.0f}));
    EXPECT_EQ(local[2], (vec2{0.0f, 20.0f}));
    EXPECT_EQ(local[3], (vec2{40.0f, 20.0f}));
    const auto world = object->GetWorldCorners();
    ExpectNear(world[0], vec2{80.0f, 90.0f});
    ExpectNear(world[1], vec2{120.0f, 90.0f});
    ExpectNear(world[2], vec2{80.0f, 110.0f});
    ExpectNear(world[3], vec2{120.0f, 110.0f});
}

TEST_F(HierarchyObject2DTest, ColourMultipliesDownTheTwoDimensionalAncestors)
{
    auto grandparent = Node("grandparent");
    grandparent->SetColor(color{0.0f, 1.0f, 1.0f, 0.5f});
    auto parent = Node("parent", grandparent);
    parent->SetColor(color{1.0f, 0.5f, 0.0f, 1.0f});
    auto plain = Node<CHierarchyObject>("plain", parent);
    auto child = Node("child", plain);
    child->SetColor(color{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(child->GetColorAbsolute(), (color{0.0f, 0.25f, 0.0f, 0.5f}));
    EXPECT_EQ(child->GetObjectColor(), (color{0.5f, 0.5f, 0.5f, 1.0f}));

    // "Force Color" only marks the colour out of date.
    grandparent->SetForceColor(true);
    EXPECT_EQ(child->GetColorAbsolute(), (color{0.0f, 0.25f, 0.0f, 0.5f}));

    // SetAlpha keeps the other components; a change reaches the descendants.
    parent->SetAlpha(0.25f);
    EXPECT_EQ(parent->GetColor(), (color{1.0f, 0.5f, 0.0f, 0.25f}));
    EXPECT_EQ(child->GetColorAbsolute(), (color{0.0f, 0.25f, 0.0f, 0.125f}));
}

TEST_F(HierarchyObject2DTest, SettersReportOnlyRealChanges)
{
    auto object = Node<CObj2DTestRecorder>("a");
    object->GetTransformation();
    object->SetPosition(vec2{1.0f, 2.0f});
    EXPECT_TRUE(object->IsTransformationDirty());
    object->GetTransformation();
    object->SetPosition(vec2{1.0f, 2.0f});
    EXPECT_FALSE(object->IsTransformationDirty());
    object->Move(vec2{});
    object->SetRotation(0.5f);
    object->Rotate(0.0f);
    object->SetScale(vec2{2.0f, 2.0f});
    EXPECT_FALSE(object->SetScaleField(vec2{2.0f, 2.0f}));
    object->SetPivot(vec2{1.0f, 1.0f});
    EXPECT_FALSE(object->SetPivotField(vec2{1.0f, 1.0f}));
    object->SetWidth(100.0f);
    object->SetHeight(50.0f);
    object->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    object->SetAlpha(0.5f);
    object->SetVisible(true);
    object->SetVisible(false);
    // The pivot change moves the object so that its picture stays.
    EXPECT_EQ(object->m_Changes,
              (std::vector<std::string>{"Transformation.Position", "Transformation.Rotation",
                                        "Transformation.Scale", "Transformation.Pivot",
                                        "Transformation.Position", "Height", "Color", "Visible"}));
}

TEST_F(HierarchyObject2DTest, PivotInCenterKeepsTheTopLeftCornerOnResize)
{
    auto object = Node<CObj2DTestRecorder>("a");
    object->SetPosition(vec2{10.0f, 10.0f});
    object->SetScale(vec2{2.0f, 1.0f});
    object->SetRotation(kPi / 2.0f);
    ASSERT_TRUE(object->SetPropertyText("", "Pivot In Center", "1"));
    const vec2 topLeft = object->GetWorldCorners()[0];
    object->m_Changes.clear();

    object->SetWidth(200.0f);
    EXPECT_EQ(object->GetPivot(), (vec2{100.0f, 50.0f}));
    ExpectNear(object->GetWorldCorners()[0], topLeft);
    object->SetHeight(60.0f);
    EXPECT_EQ(object->GetPivot(), (vec2{100.0f, 30.0f}));
    ExpectNear(object->GetWorldCorners()[0], topLeft);
    // The pivot lies on the position: the position moved with it.
    ExpectNear(object->PointLocalToWorld(object->GetPivot(), true), object->GetPosition());
    EXPECT_EQ(object->m_Changes,
              (std::vector<std::string>{"Width", "Transformation.Pivot", "Transformation.Position", "Height",
                                        "Transformation.Pivot", "Transformation.Position"}));

    // Without the flag the pivot stays where it is.
    ASSERT_TRUE(object->SetPropertyText("", "Pivot In Center", "0"));
    object->SetWidth(50.0f);
    EXPECT_EQ(object->GetPivot(), (vec2{100.0f, 30.0f}));
}

TEST_F(HierarchyObject2DTest, DrawablesNeedARenderer)
{
    HierarchyServices().m_CoreExists = true;
    HierarchyServices().m_Renderer = nullptr;
    auto object = Node("a");
    EXPECT_FALSE(object->AddGfx(CHierarchyObject2D::GFX_IMAGE));
    HierarchyServices().m_CoreExists = false; // a renderer, but the core is shut down
    HierarchyServices().m_Renderer = &m_Renderer;
    EXPECT_FALSE(object->AddImage2D());
    EXPECT_TRUE(object->GetGfxObjects().empty());
    EXPECT_TRUE(m_Renderer.GetCreated().empty());
}

TEST_F(HierarchyObject2DTest, DrawablesGetOwnerGroupAndChannels)
{
    UseRecordingRenderer();
    auto object = Node("a");
    object->SetRenderGroup(EVellRenderGroup::TYPE(3));
    const EGfxObjectKind kinds[] = {EGfxObjectKind::Image2D, EGfxObjectKind::Text2D, EGfxObjectKind::Custom2D,
                                    EGfxObjectKind::ParticleEmitter2D};
    for (int code = 0; code < 4; ++code)
    {
        std::shared_ptr<IGfxObject> gfx = object->AddGfx(code);
        ASSERT_TRUE(gfx) << code;
        EXPECT_EQ(Recorded(gfx).GetKind(), kinds[code]);
        EXPECT_EQ(gfx->GetOwner(), object->GetGfxOwner());
        EXPECT_EQ(gfx->GetRenderGroup(), 3u);
        EXPECT_EQ(Recorded(gfx).GetRenderKey() >> IGfxObject::PRIORITY_BITS, 3u);
        EXPECT_EQ(Recorded(gfx).GetRenderChannels(), 0x00FF);
        EXPECT_FALSE(gfx->IsLoaded()); // no hierarchy with loaded resources
    }
    EXPECT_EQ(Recorded(object->AddWideImage2D()).GetKind(), EGfxObjectKind::WideImage2D);
    EXPECT_EQ(Recorded(object->AddAnimatedCustom2D()).GetKind(), EGfxObjectKind::AnimatedCustom2D);
    EXPECT_EQ(object->GetGfxObjects().size(), 6u);

    // Other codes are the base class's, which has no drawables.
    test::ScopedLogCapture log;
    EXPECT_FALSE(object->AddGfx(4));
    EXPECT_EQ(log.Count("Can't add gfx to this class (CHierarchyObject2D)"), 1u);
    EXPECT_EQ(object->GetGfxObjects().size(), 6u);

    object->LoadGfx();
    object->LoadGfx();
    for (const auto& gfx : object->GetGfxObjects())
    {
        EXPECT_TRUE(gfx->IsLoaded());
        EXPECT_EQ(Recorded(gfx).GetResourceLoads(), 1u);
    }
}

TEST_F(HierarchyObject2DTest, ImageWhoseOwnerDoesNotStickIsStillAttached)
{
    UseRecordingRenderer();
    m_Renderer.SetKeepOwners(false);
    auto object = Node("a");
    test::ScopedLogCapture log;
    std::shared_ptr<IGfxObject> image = object->AddImage2D();
    ASSERT_TRUE(image);
    EXPECT_EQ(log.Count("Failed to set parent!!! CHierarchyObject2D"), 1u);
    EXPECT_EQ(object->GetGfxObjects().size(), 1u);
    // Only the image checks its owner.
    EXPECT_TRUE(object->AddText2D());
    EXPECT_EQ(log.Count("Failed to set parent!!! CHierarchyObject2D"), 1u);
}

TEST_F(HierarchyObject2DTest, TransformationChangesReachTheDrawables)
{
    UseRecordingRenderer();
    auto parent = Node("parent");
    auto child = Node("child", parent);
    auto& gfx = Recorded(child->AddCustom2D());
    child->GetTransformation();
    EXPECT_EQ(gfx.GetTransformationChanges(), 1u);
    child->GetTransformation(); // clean: nothing recomputed
    EXPECT_EQ(gfx.GetTransformationChanges(), 1u);
    parent->SetPosition(vec2{5.0f, 5.0f});
    EXPECT_TRUE(child->IsTransformationDirty());
    child->GetTransformation();
    EXPECT_EQ(gfx.GetTransformationChanges(), 2u);
    // The absolute colour is handed to the drawables when it is recomputed.
    parent->SetColor(color{0.5f, 1.0f, 1.0f, 1.0f});
    child->GetColorAbsolute();
    EXPECT_EQ(gfx.GetColor(), (color{0.5f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(HierarchyObject2DTest, RenderChannelsReachTheDrawablesOnlyOnChange)
{
    UseRecordingRenderer();
    auto root = Node("root");
    auto& rootGfx = Recorded(root->AddImage2D());
    auto plain = Node<CHierarchyObject>("plain", root);
    auto child = Node("child", plain);
    auto& childGfx = Recorded(child->AddImage2D());
    const uint32_t calls = rootGfx.GetRenderChannelCalls();

    root->AddRenderChannels(0x000F); // all set already
    EXPECT_EQ(rootGfx.GetRenderChannelCalls(), calls);
    root->RemoveRenderChannels(0x0100); // none set
    EXPECT_EQ(rootGfx.GetRenderChannelCalls(), calls);
    root->AddRenderChannels(0x0100);
    EXPECT_EQ(rootGfx.GetRenderChannels(), 0x01FF);
    EXPECT_EQ(rootGfx.GetRenderChannelCalls(), calls + 1);

    root->RemoveRenderChannelsRecursive(0x0001);
    EXPECT_EQ(root->GetRenderChannels(), 0x01FE);
    EXPECT_EQ(child->GetRenderChannels(), 0x00FE);
    EXPECT_EQ(childGfx.GetRenderChannels(), 0x00FE);
    root->AddRenderChannelsRecursive(0x0300);
    EXPECT_EQ(child->GetRenderChannels(), 0x03FE);
    root->SetRenderChannelsRecursive(0x0003);
    EXPECT_EQ(root->GetRenderChannels(), 0x0003);
    EXPECT_EQ(childGfx.GetRenderChannels(), 0x0003);

    std::vector<CHierarchyObject2D*> collected;
    CHierarchyObject2D::CollectObjects2D(*root, collected);
    EXPECT_EQ(collected, (std::vector<CHierarchyObject2D*>{root.get(), child.get()}));
    std::vector<CVisibleObject*> visible;
    CHierarchyObject2D::CollectVisibleObjects(*plain, visible);
    EXPECT_EQ(visible, (std::vector<CVisibleObject*>{child.get()}));
}

TEST_F(HierarchyObject2DTest, RenderGroupsReachEveryDrawable)
{
    UseRecordingRenderer();
    auto root = Node("root");
    auto& rootGfx = Recorded(root->AddImage2D());
    auto child = Node("child", root);
    auto& childGfx = Recorded(child->AddText2D());
    const uint32_t calls = rootGfx.GetRenderGroupCalls();
    root->SetRenderGroup(EVellRenderGroup::DEFAULT); // the same value still reaches the drawables
    EXPECT_EQ(rootGfx.GetRenderGroupCalls(), calls + 1);
    root->SetRenderGroupRecursive(EVellRenderGroup::LAST);
    EXPECT_EQ(child->GetRenderGroup(), EVellRenderGroup::LAST);
    EXPECT_EQ(childGfx.GetRenderKey(), 15u << IGfxObject::PRIORITY_BITS);

    // A group beyond the 4 bits is refused by assertion and kept in range.
    test::ScopedLogCapture log;
    root->SetRenderGroup(EVellRenderGroup::TYPE(17));
    EXPECT_EQ(root->GetRenderGroup(), 1);
    EXPECT_EQ(rootGfx.GetRenderGroup(), 1u);
    CRecordingGfxObject drawable(EGfxObjectKind::Image2D, true);
    drawable.SetRenderGroup(16);
    EXPECT_EQ(drawable.GetRenderGroup(), 0u);
    size_t assertions = 0;
    for (const auto& entry : log.Entries())
        assertions += entry.message.rfind("ASSERTION FAILED", 0) == 0;
    EXPECT_EQ(assertions, 2u);
}

TEST_F(HierarchyObject2DTest, RenderSceneTakesTheDrawablesOfTheSubtree)
{
    UseRecordingRenderer();
    auto root = Node("root");
    auto& early = Recorded(root->AddImage2D());
    auto child = Node("child", root);
    auto scene = std::make_shared<CRecordingGfxScene>();
    root->SetRenderScene(std::static_pointer_cast<void>(std::static_pointer_cast<IGfxScene>(scene)), true);
    EXPECT_EQ(scene->GetObjects().size(), 1u);
    EXPECT_EQ(child->GetRenderTarget(), scene);
    // A drawable added later goes into the scene at once.
    std::shared_ptr<IGfxObject> late = child->AddText2D();
    EXPECT_TRUE(scene->Contains(late));

    child->RemoveGfx(late);
    EXPECT_FALSE(scene->Contains(late));
    EXPECT_TRUE(child->GetGfxObjects().empty());

    // Deinitialising takes the drawables out of the scene and releases them.
    root->Deinitialize(1);
    EXPECT_TRUE(scene->GetObjects().empty());
    EXPECT_TRUE(root->GetGfxObjects().empty());
    EXPECT_FALSE(root->GetRenderTarget());
    EXPECT_EQ(early.GetOwnerCalls(), 1u);
}

TEST_F(HierarchyObject2DTest, InitializeGivesEarlyDrawablesTheirOwnerAgain)
{
    UseRecordingRenderer();
    auto object = Node("a");
    auto& gfx = Recorded(object->AddImage2D());
    object->Initialize(nullptr);
    EXPECT_EQ(gfx.GetOwnerCalls(), 2u);
    EXPECT_FALSE(object->IsAlive()); // no hierarchy
    // Flights are dropped even when none exists.
    object->StopFlight();
    object->FastForward();
    EXPECT_FALSE(object->GetFlight());
}

TEST_F(HierarchyObject2DTest, InitializedInAHierarchyWhileTheCoreExists)
{
    UseRecordingRenderer();
    auto hierarchy = CHierarchy::Create("scene");
    ASSERT_TRUE(hierarchy);
    auto object = std::static_pointer_cast<CHierarchyObject2D>(
        hierarchy->CreateObject("a", "CHierarchyObject2D", nullptr));
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(object->GetCHierarchy(), hierarchy.get());
    // Resources loaded: new drawables load at once.
    hierarchy->SetResourcesLoaded(true);
    EXPECT_TRUE(object->AddImage2D()->IsLoaded());
    auto child = std::static_pointer_cast<CHierarchyObject2D>(
        hierarchy->CreateObject("b", "CHierarchyObject2D", object));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetParent2D(), object.get());
    object->SetPosition(vec2{7.0f, 8.0f});
    ExpectNear(child->GetPositionAbsolute(), vec2{7.0f, 8.0f});
}

TEST_F(HierarchyObject2DTest, ShowAndHideFireTheirTriggersOnlyOnChange)
{
    auto object = Node<CObj2DTestRecorder>("a");
    auto shown = Sink();
    auto hidden = Sink();
    ASSERT_TRUE(object->ConnectTriggerTo("OnShow", shown, "Ping"));
    ASSERT_TRUE(object->ConnectTriggerTo("OnHide", hidden, "Ping"));

    object->Show(); // visible already
    EXPECT_EQ(shown->m_Pings, 0);
    object->Hide();
    EXPECT_EQ(hidden->m_Pings, 1);
    EXPECT_FALSE(object->IsVisibleLocal());
    object->Hide();
    EXPECT_EQ(hidden->m_Pings, 1);
    object->Show(SEventCallInfo{});
    EXPECT_EQ(shown->m_Pings, 1);
    // SetVisible changes the flag without firing triggers.
    object->SetVisible(false);
    EXPECT_EQ(hidden->m_Pings, 1);
    EXPECT_EQ(object->m_Changes, (std::vector<std::string>{"Visible", "Visible", "Visible"}));

    ASSERT_TRUE(object->CallFunction("Show", {}, nullptr));
    EXPECT_EQ(shown->m_Pings, 2);
}

TEST_F(HierarchyObject2DTest, VisibilityFollowsVisibleAncestorsOnly)
{
    auto grandparent = Node("grandparent");
    auto plain = Node<CHierarchyObject>("plain", grandparent);
    auto child = Node("child", plain);
    EXPECT_TRUE(child->IsVisible());
    grandparent->SetVisible(false);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(child->IsVisibleLocal());
    grandparent->SetVisible(true);
    child->SetVisible(false);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(grandparent->IsVisible());
}

// ---- Placement -------------------------------------------------------------------------

TEST_F(HierarchyObject2DTest, WorldCornersFollowPositionPivotScaleAndRotation)
{
    struct SCase
    {
        const char* name;
        vec2 position;
        vec2 pivot;
        vec2 scale;
        float rotation;
        std::array<vec2, 4> corners;
    };
    const SCase cases[] = {
        {"defaults", {}, {}, {1, 1}, 0.0f, {vec2{0, 0}, vec2{40, 0}, vec2{0, 20}, vec2{40, 20}}},
        {"position", {10, 20}, {}, {1, 1}, 0.0f, {vec2{10, 20}, vec2{50, 20}, vec2{10, 40}, vec2{50, 40}}},
        {"pivot on the position",
         {100, 100},
         {20, 10},
         {1, 1},
         0.0f,
         {vec2{80, 90}, vec2{120, 90}, vec2{80, 110}, vec2{120, 110}}},
        {"scaled about the pivot",
         {},
         {20, 10},
         {2, 0.5f},
         0.0f,
         {vec2{-40, -5}, vec2{40, -5}, vec2{-40, 5}, vec2{40, 5}}},
        {"a quarter turn takes x onto y",
         {},
         {},
         {1, 1},
         kPi / 2,
         {vec2{0, 0}, vec2{0, 40}, vec2{-20, 0}, vec2{-20, 40}}},
        {"half a turn is upside down",
         {5, 5},
         {20, 10},
         {2, 1},
         kPi,
         {vec2{45, 15}, vec2{-35, 15}, vec2{45, -5}, vec2{-35, -5}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto object = Node("a");
        object->SetWidth(40.0f);
        object->SetHeight(20.0f);
        object->SetPivot(c.pivot);
        object->SetScale(c.scale);
        object->SetRotation(c.rotation);
        object->SetPosition(c.position);
        ExpectCorners(object->GetWorldCorners(), c.corners);
        // The pivot is where the position puts it.
        ExpectNear(object->PointLocalToWorld(vec2{}, false), c.position);
    }
    // Rotate adds radians.
    auto object = Node("b");
    object->Rotate(kPi);
    ExpectNear(object->VectorLocalToWorld(vec2{1.0f, 2.0f}), vec2{-1.0f, -2.0f});
}

TEST_F(HierarchyObject2DTest, DirtyMarksReachTheSubtreeAndTellTheComponentsOfRealMoves)
{
    auto owner = Node("owner");
    auto direct = Node<CObj2DTestComponent>("direct", owner);
    auto group = Node<CGroup>("Components", owner);
    group->SetHidden(true);
    auto grouped = Node<CObj2DTestComponent>("grouped", group);
    auto child = Node("child", owner);
    owner->SetPosition(vec2{1.0f, 2.0f});
    ASSERT_FALSE(direct->m_Masks.empty());
    EXPECT_EQ(direct->m_Masks, grouped->m_Masks);
    for (uint32_t mask : direct->m_Masks)
        EXPECT_EQ(mask, 9u);
    EXPECT_TRUE(child->IsTransformationDirty());

    // Nothing when nothing changes, and colour alone moves nothing.
    const auto told = direct->m_Masks;
    child->GetTransformation();
    owner->SetPosition(vec2{1.0f, 2.0f});
    owner->Move(vec2{});
    owner->SetColor(color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(direct->m_Masks, told);
    EXPECT_FALSE(child->IsTransformationDirty());
    EXPECT_EQ(child->GetColorAbsolute(), (color{1.0f, 0.0f, 0.0f, 1.0f}));

    owner->SetScale(vec2{2.0f, 2.0f});
    EXPECT_EQ(direct->m_Masks.back(), 8u);
    EXPECT_TRUE(child->IsTransformationDirty());
    owner->SetRotation(1.0f);
    EXPECT_EQ(direct->m_Masks.back(), 10u);

    // Another 2-D parent: the colour and the transformation follow it.
    auto other = Node("other");
    other->SetColor(color{0.0f, 0.0f, 1.0f, 1.0f});
    owner->RemChild(*child);
    other->AddChild(child);
    child->SetParent(other);
    EXPECT_EQ(child->GetParent2D(), other.get());
    EXPECT_EQ(child->GetColorAbsolute(), (color{0.0f, 0.0f, 1.0f, 1.0f}));

    test::ScopedLogCapture log;
    const auto before = direct->m_Masks;
    owner->MarkDirtyRecurse(0x10);
    EXPECT_EQ(log.Count("ASSERTION FAILED: !(bits & ~AllDirtyBits)"), 1u);
    EXPECT_EQ(direct->m_Masks, before);
}

TEST_F(HierarchyObject2DTest, APivotChangeKeepsThePictureUnlessThePivotIsCentred)
{
    auto parent = Node("parent");
    parent->SetScale(vec2{1.5f, 1.5f});
    parent->SetRotation(0.3f);
    parent->SetPosition(vec2{50.0f, 60.0f});
    auto object = Node("object", parent);
    object->SetWidth(40.0f);
    object->SetHeight(20.0f);
    object->SetScale(vec2{2.0f, 0.5f});
    object->SetRotation(0.7f);
    object->SetPosition(vec2{5.0f, -3.0f});
    const auto corners = object->GetWorldCorners();

    object->SetPivot(vec2{10.0f, 5.0f});
    EXPECT_EQ(object->GetPivot(), (vec2{10.0f, 5.0f}));
    ExpectCorners(object->GetWorldCorners(), corners);
    // The position now names the new pivot's place.
    ExpectNear(object->PointLocalToWorld(vec2{}, false),
               object->PointParentToWorld(object->GetPosition(), false));
    object->MovePivot(vec2{-4.0f, 1.0f});
    object->MovePivotByWorldVector(vec2{3.0f, 4.0f});
    ExpectCorners(object->GetWorldCorners(), corners);

    // Centred: the pivot goes to the middle and the picture stays.
    object->SetPivotInCenter(true);
    EXPECT_EQ(object->GetPivot(), (vec2{20.0f, 10.0f}));
    ExpectCorners(object->GetWorldCorners(), corners);
    // Now a pivot set by hand moves the object by that local offset.
    const vec2 offset = object->VectorLocalToWorld(vec2{5.0f, 0.0f});
    object->SetPivot(vec2{25.0f, 10.0f});
    EXPECT_EQ(object->GetPivot(), (vec2{20.0f, 10.0f}));
    const auto moved = object->GetWorldCorners();
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(moved[i], corners[i] + offset);
    // And a pivot dragged in the world drags the whole object.
    object->MovePivotByWorldVector(vec2{7.0f, 0.0f});
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(object->GetWorldCorners()[i], moved[i] + vec2{7.0f, 0.0f});
}

TEST_F(HierarchyObject2DTest, MovesAndConversionsGoThroughTheParentFrame)
{
    auto parent = Node("parent");
    parent->SetScale(vec2{2.0f, 2.0f});
    parent->SetRotation(kPi / 2.0f);
    parent->SetPivot(vec2{10.0f, 0.0f});
    parent->SetPosition(vec2{100.0f, 0.0f});
    auto child = Node("child", parent);
    child->SetPosition(vec2{3.0f, 4.0f});

    // A world vector moves the pivot by exactly that vector in the world.
    const vec2 before = child->PointLocalToWorld(vec2{}, false);
    child->MoveByWorldVector(vec2{10.0f, 0.0f});
    ExpectNear(child->PointLocalToWorld(vec2{}, false), before + vec2{10.0f, 0.0f});
    child->SetPositionAbsolute(vec2{});
    ExpectNear(child->GetPositionAbsolute(), vec2{});
    ExpectNear(child->PointLocalToWorld(vec2{}, false), vec2{});

    child->AddRotation(0.5f);
    child->AddRotation(0.5f);
    EXPECT_FLOAT_EQ(child->GetRotation(), 1.0f);
    child->SetRotationAbsolute(kPi);
    EXPECT_NEAR(child->GetRotation(), kPi / 2.0f, 1e-5f);
    // Turned back by its own rotation, a local vector keeps only the parent's.
    ExpectNear(child->VectorLocalToWorldUnrotated(vec2{1.0f, 0.0f}), vec2{0.0f, 2.0f});
    ExpectNear(child->VectorWorldToParent(child->VectorParentToWorld(vec2{3.0f, -1.0f})), vec2{3.0f, -1.0f});

    // The parent frame measures from the parent's pivot, the pixel form
    // from its corner.
    child->SetPosition(vec2{3.0f, 4.0f});
    const vec2 pivotInWorld = child->PointLocalToWorld(vec2{}, false);
    ExpectNear(child->PointWorldToParent(pivotInWorld, false), vec2{3.0f, 4.0f});
    ExpectNear(child->PointWorldToParent(pivotInWorld, true), vec2{13.0f, 4.0f});
    ExpectNear(child->PointParentToWorld(vec2{3.0f, 4.0f}, false), pivotInWorld);
    ExpectNear(child->PointParentToWorld(vec2{13.0f, 4.0f}, true), pivotInWorld);

    // Below a parent scaled to nothing no move is possible; nothing
    // non-finite is stored.
    parent->SetScale(vec2{0.0f, 0.0f});
    child->MoveByWorldVector(vec2{1.0f, 1.0f});
    child->SetPositionAbsolute(vec2{50.0f, 50.0f});
    EXPECT_EQ(child->GetPosition(), (vec2{3.0f, 4.0f}));
}

TEST_F(HierarchyObject2DTest, HitAndOverlapTestsAreStrictAtTheEdges)
{
    auto big = Node("big");
    EXPECT_EQ(big->HitTest(50.0f, 50.0f), CHierarchyObject2D::HIT_INSIDE);
    EXPECT_EQ(big->HitTest(0.0f, 50.0f), CHierarchyObject2D::HIT_OUTSIDE);
    EXPECT_EQ(big->HitTest(100.0f, 100.0f), CHierarchyObject2D::HIT_OUTSIDE);
    EXPECT_EQ(big->HitTest(50.0f, 100.5f), CHierarchyObject2D::HIT_OUTSIDE);

    const auto box = [&](const char* name, vec2 position, float size)
    {
        auto object = Node(name);
        object->SetWidth(size);
        object->SetHeight(size);
        object->SetPosition(position);
        return object;
    };
    auto inside = box("inside", vec2{40.0f, 40.0f}, 10.0f);
    auto crossing = box("crossing", vec2{90.0f, 90.0f}, 20.0f);
    auto away = box("away", vec2{200.0f, 200.0f}, 10.0f);
    auto overhang = box("overhang", vec2{-5.0f, 0.0f}, 10.0f);
    struct SCase
    {
        std::shared_ptr<CHierarchyObject2D> self;
        std::shared_ptr<CHierarchyObject2D> other;
        bool containment;
        float margin;
        bool expected;
    };
    const SCase cases[] = {
        {big, inside, false, 0.0f, true}, // no edge crosses: the corner test
        {inside, big, false, 0.0f, true},  {big, crossing, false, 0.0f, true},
        {big, away, false, 0.0f, false},   {big, inside, true, 0.0f, true},
        {inside, big, true, 0.0f, false},  {big, overhang, true, 0.0f, false},
        {big, overhang, true, 5.0f, true}, {big, nullptr, false, 0.0f, false},
        {big, nullptr, true, 0.0f, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SCase& c = cases[i];
        EXPECT_EQ(c.self->IntersectsObject(c.other, c.containment, c.margin), c.expected) << i;
    }
}

TEST_F(HierarchyObject2DTest, ResizeHandlesKeepTheOppositeEdges)
{
    // The corner that stays for each handle, in the corner order.
    const int staying[8] = {3, 1, 1, 0, 0, 0, 2, 2};
    for (int handle = 0; handle < 8; ++handle)
    {
        SCOPED_TRACE(handle);
        auto object = Node("a");
        object->SetWidth(100.0f);
        object->SetHeight(50.0f);
        object->SetPivot(vec2{30.0f, 10.0f});
        object->SetScale(vec2{2.0f, 0.5f});
        object->SetRotation(0.4f);
        object->SetPosition(vec2{10.0f, 20.0f});
        const vec2 kept = object->GetWorldCorners()[staying[handle]];
        // Drag outwards by 10 local pixels on each edge the handle moves.
        const bool left = handle <= 2;
        const bool top = handle == 0 || handle == 6 || handle == 7;
        const vec2 drag = object->VectorLocalToWorld(vec2{left ? -10.0f : 10.0f, top ? -10.0f : 10.0f});
        object->ResizeByHandle(drag.x, drag.y, handle);
        ExpectNear(object->GetWorldCorners()[staying[handle]], kept);
        const bool horizontal = handle != 3 && handle != 7;
        const bool vertical = handle != 1 && handle != 5;
        EXPECT_NEAR(object->GetWidth(), horizontal ? 110.0f : 100.0f, 1e-3f);
        EXPECT_NEAR(object->GetHeight(), vertical ? 60.0f : 50.0f, 1e-3f);
    }
    auto object = Node("b");
    object->ResizeByHandle(10.0f, 10.0f, 8); // no such handle
    object->ResizeByHandle(-500.0f, 0.0f, CHierarchyObject2D::HANDLE_RIGHT);
    EXPECT_EQ(object->GetWidth(), 0.0f);
    EXPECT_EQ(object->GetHeight(), 100.0f);
}

TEST_F(HierarchyObject2DTest, ScaleHandlesScaleWithoutMoving)
{
    auto object = Node("a");
    object->SetScale(vec2{2.0f, 1.0f});
    object->ScaleByHandle(20.0f, 0.0f, CHierarchyObject2D::HANDLE_RIGHT); // 10 local pixels
    ExpectNear(object->GetScale(), vec2{2.2f, 1.0f});
    object->ScaleByHandle(0.0f, -10.0f, CHierarchyObject2D::HANDLE_TOP);
    ExpectNear(object->GetScale(), vec2{2.2f, 1.1f});
    EXPECT_EQ(object->GetPosition(), vec2{});
    object->ScaleByHandle(-1000.0f, 0.0f, CHierarchyObject2D::HANDLE_RIGHT);
    EXPECT_EQ(object->GetScale().x, 0.0f);

    // A side of no length keeps its scale instead of a non-finite one.
    auto flat = Node("flat");
    flat->SetWidth(0.0f);
    flat->ScaleByHandle(10.0f, 10.0f, CHierarchyObject2D::HANDLE_BOTTOM_RIGHT);
    EXPECT_EQ(flat->GetScale().x, 1.0f);
    EXPECT_NEAR(flat->GetScale().y, 1.1f, 1e-5f);
}
} // namespace
} // namespace ox
