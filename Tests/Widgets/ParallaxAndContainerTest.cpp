// The parallax widget and its layers, the rotation synchronizer, the widget
// container, and the delayed-resource and localized widgets.

#include "LogCapture.h"
#include "Objects/Group.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "WidgetTestSupport.h"
#include "Widgets/DelayedResourceWidget.h"
#include "Widgets/LocalizedWidget.h"
#include "Widgets/ParallaxWidget.h"
#include "Widgets/RotationSynchronizer.h"
#include "Widgets/WidgetContainer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
std::vector<std::string>& ResourceJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A 2-D object that notes its resource hooks.
class CResourceJournalObject : public CHierarchyObject2D
{
    OX_RTTI_CLASS(CResourceJournalObject, CHierarchyObject2D)
public:
    void LoadResources() override { ResourceJournal().push_back("load " + GetName()); }
    void OnLoadResources() override { ResourceJournal().push_back("loaded " + GetName()); }
};

class CFakeAccelerometer final : public IAccelerometerReader
{
public:
    int Read(SAccelerometerSample* out, int count) override
    {
        int read = 0;
        while (read < count && !m_Waiting.empty())
        {
            out[read++] = m_Waiting.front();
            m_Waiting.pop_front();
        }
        return read;
    }
    std::deque<SAccelerometerSample> m_Waiting;
};

class CFakeHeadTracking final : public IHeadTrackingService
{
public:
    void RegisterListener(const std::shared_ptr<IHeadTrackingListener>& listener) override
    {
        m_Listeners.push_back(listener);
    }
    void UnregisterListener(const std::shared_ptr<IHeadTrackingListener>& listener) override
    {
        std::erase(m_Listeners, listener);
    }
    std::vector<std::shared_ptr<IHeadTrackingListener>> m_Listeners;
};

class ParallaxAndContainerTest : public WidgetSceneTest
{
protected:
    void SetUp() override
    {
        WidgetSceneTest::SetUp();
        ResourceJournal().clear();
    }

    template <class T>
    std::shared_ptr<T> MakeIn(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }
    static void Notify(CHierarchyObject& object, const char* name)
    {
        const std::shared_ptr<CClassField> field = object.GetTypeInfoRaw()->FindMemberByName("", name);
        ASSERT_TRUE(field) << name;
        object.NotifyFieldChanged(field);
    }
    // An editor command: its button reports the change itself.
    static void Command(CHierarchyObject& object, const char* name)
    {
        const std::shared_ptr<CClassField> field = object.GetTypeInfoRaw()->FindMemberByName("", name);
        ASSERT_TRUE(field) << name;
        object.OnPropertyChange(*field);
    }

    // A parallax widget with its "Layers" list group.
    std::shared_ptr<CParallaxWidget> MakeParallax()
    {
        auto widget = Make<CParallaxWidget>("parallax");
        m_Layers = MakeIn<CGroup>("Layers", widget);
        m_Layers->SetHidden(true);
        return widget;
    }
    std::shared_ptr<CParallaxWidgetLayer>
    AddLayer(const std::string& name, float distance,
             const std::shared_ptr<CHierarchyObject2D>& container = nullptr)
    {
        auto layer = MakeIn<CParallaxWidgetLayer>(name, m_Layers);
        layer->Set(true, distance, 1.0f, container);
        return layer;
    }

    std::shared_ptr<CGroup> m_Layers;
};

void ExpectNearPoint(const vec2& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// ---- Parallax -------------------------------------------------------------------------

TEST_F(ParallaxAndContainerTest, ALayerMovesItsContainerByItsShareOfTheDistance)
{
    auto widget = MakeParallax();
    auto near = Make<CHierarchyObject2D>("near");
    auto layer = AddLayer("layer", 5.0f, near);
    widget->SetEffect(20.0f, 10.0f);
    widget->SetView(vec2{1.0f, 0.0f});
    widget->ApplyLayers();
    ExpectNearPoint(near->GetPosition(), 10, 0);

    // The layer's own edit applies it again.
    layer->Set(false, 5.0f, 0.5f, near);
    Notify(*layer, "Scale Factor");
    ExpectNearPoint(near->GetPosition(), 10, 0); // 20 x 0.5 without the distance

    layer->Set(true, 5.0f, 1.0f, near);
    widget->SetEffect(20.0f, 0.0f);
    widget->ApplyLayers();
    ExpectNearPoint(near->GetPosition(), 0, 0); // maximum distance 0
}

TEST(ParallaxAspect, TheLongerSideStretchesTheView)
{
    struct SCase
    {
        vec2 screen;
        vec2 expected;
    };
    // Landscape widens x, portrait shrinks y (y / r with r < 1), a screen
    // without a size leaves the view alone.
    const SCase cases[] = {{{1024, 768}, {1.3333333f, 1}},
                           {{768, 1024}, {1, 1.3333333f}},
                           {{800, 800}, {1, 1}},
                           {{0, 768}, {1, 1}},
                           {{1024, 0}, {1, 1}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        ExpectNearPoint(CParallaxWidget::CorrectAspectFor(vec2{1, 1}, c.screen), c.expected.x, c.expected.y);
    }
}

TEST_F(ParallaxAndContainerTest, SortingOrdersTheLayersFarthestFirstKeepingTies)
{
    auto widget = MakeParallax();
    AddLayer("one", 1.0f);
    AddLayer("three a", 3.0f);
    AddLayer("three b", 3.0f);
    AddLayer("two", 2.0f);
    Command(*widget, "Sort Layers");
    std::vector<std::string> order;
    for (const CParallaxWidgetLayer* layer : widget->GetLayers())
        order.push_back(layer->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"three a", "three b", "two", "one"}));

    Command(*widget, "Get Maximum Distance from Layers");
    EXPECT_FLOAT_EQ(widget->GetMaximumDistance(), 3.0f);
}

TEST_F(ParallaxAndContainerTest, HeadTrackingSetsTheViewFromValidUpdatesOnly)
{
    auto tracking = std::make_shared<CFakeHeadTracking>();
    WidgetServices().m_HeadTracking = [tracking] { return tracking; };
    auto widget = MakeParallax();
    auto container = Make<CHierarchyObject2D>("container");
    AddLayer("layer", 1.0f, container);
    widget->SetEffect(100.0f, 1.0f);
    widget->OnCreate(false);
    ASSERT_EQ(tracking->m_Listeners.size(), 1u);
    IHeadTrackingListener& listener = *tracking->m_Listeners[0];
    EXPECT_TRUE(listener.IsActive());

    listener.OnUpdate(SHeadTrackingUpdate{1.0f, 1.0f, 0.0f, true});
    listener.OnUpdate(SHeadTrackingUpdate{1.0f, 1.0f, 2.0f, false});
    ExpectNearPoint(widget->GetView(), 0, 0);
    // (-x / z, y / z) clamped, then the 4:3 window's aspect.
    listener.OnUpdate(SHeadTrackingUpdate{-1.0f, 4.0f, 2.0f, true});
    ExpectNearPoint(widget->GetView(), 0.5f * 1024.0f / 768.0f, 1);
    ExpectNearPoint(container->GetPosition(), 50.0f * 1024.0f / 768.0f, 100);

    widget->SetVisible(false);
    EXPECT_FALSE(listener.IsActive());
    widget->Deinitialize(0);
    EXPECT_TRUE(tracking->m_Listeners.empty());
}

TEST_F(ParallaxAndContainerTest, OnAHandheldTheViewMovesHalfWayToTheTilt)
{
    auto accelerometer = std::make_unique<CFakeAccelerometer>();
    CFakeAccelerometer* reader = accelerometer.get();
    WidgetServices().m_PlatformCode = [] { return int32_t{3}; };
    WidgetServices().m_ScreenOrientation = [] { return int32_t{8}; };
    WidgetServices().m_CreateAccelerometerReader = [&accelerometer]
    { return std::unique_ptr<IAccelerometerReader>(std::move(accelerometer)); };
    auto widget = MakeParallax();
    auto container = Make<CHierarchyObject2D>("container");
    AddLayer("layer", 1.0f, container);
    widget->Update(0.0f); // asks for the reader
    ASSERT_FALSE(accelerometer);

    // 150 waiting: only the last, short batch of 50 counts.
    for (int i = 0; i < 150; ++i)
    {
        SAccelerometerSample sample;
        sample.m_Acceleration[1] = i < 100 ? 9.81f : -9.81f * 0.5f;
        sample.m_Acceleration[2] = i < 100 ? 9.81f : -9.81f * 0.25f;
        reader->m_Waiting.push_back(sample);
    }
    widget->Update(0.0f);
    // Target (0.5, 0.25); half-way from (0, 0); the layers take the
    // aspect-corrected view, the widget keeps the uncorrected one.
    ExpectNearPoint(widget->GetView(), 0.25f, 0.125f);
    ExpectNearPoint(container->GetPosition(), 0.25f * 1024.0f / 768.0f, 0.125f);
    widget->Update(0.0f); // nothing new: on towards the same target
    ExpectNearPoint(widget->GetView(), 0.375f, 0.1875f);
}

// ---- Rotation synchronizer ----------------------------------------------------------------

TEST_F(ParallaxAndContainerTest, TheSynchronizerFollowsItsSourcesRotation)
{
    auto source = Make<CWidget>("source");
    source->SetRotation(30.0f);
    auto follower = Make<CRotationSynchronizer>("follower");
    follower->Set(source, -1.0f, 90.0f);
    follower->Update(0.0f);
    EXPECT_FLOAT_EQ(follower->GetRotation(), 60.0f);

    follower->SetRotation(10.0f);
    const std::shared_ptr<CClassField> rotation =
        follower->GetTypeInfoRaw()->FindMemberByName("Transformation", "Rotation");
    ASSERT_TRUE(rotation);
    follower->NotifyFieldChanged(rotation);
    EXPECT_FLOAT_EQ(follower->GetRotation(), 60.0f) << "an edit snaps back to the driven value";
}

TEST_F(ParallaxAndContainerTest, InTheEditorTheSynchronizerFollowsOnlyOnRequest)
{
    const std::shared_ptr<CHierarchy> editor = CHierarchy::Create("editor", true);
    auto source = std::static_pointer_cast<CWidget>(
        editor->CreateObject("source", CWidget::GetStaticTypeInfoRaw(), nullptr));
    auto follower = std::static_pointer_cast<CRotationSynchronizer>(
        editor->CreateObject("follower", CRotationSynchronizer::GetStaticTypeInfoRaw(), nullptr));
    source->SetRotation(30.0f);
    follower->Set(source, 2.0f, 0.0f);
    follower->Update(0.0f);
    EXPECT_FLOAT_EQ(follower->GetRotation(), 0.0f) << "no frame-by-frame following in the editor";
    Command(*follower, "Synchronize Rotation");
    EXPECT_FLOAT_EQ(follower->GetRotation(), 60.0f);
}

// ---- Widget container -------------------------------------------------------------------

class WidgetContainerTest : public ParallaxAndContainerTest
{
protected:
    void SetUp() override
    {
        ParallaxAndContainerTest::SetUp();
        m_Container = Make<CWidgetContainer>("container");
        m_Container->SetWidth(100.0f);
        m_Container->SetHeight(50.0f);
        for (const char* name : {"a", "b"})
        {
            auto widget = MakeIn<CWidget>(name, m_Container);
            widget->SetWidth(30.0f);
            widget->SetHeight(10.0f);
            widget->SetPosition(vec2{7.0f, 7.0f});
            m_Widgets.push_back(widget);
        }
        m_Container->SetWidgets(m_Widgets);
    }

    std::shared_ptr<CWidgetContainer> m_Container;
    std::vector<std::shared_ptr<CWidget>> m_Widgets;
};

TEST_F(WidgetContainerTest, VisibleWidgetsGetEqualGapsAlongTheAxis)
{
    m_Container->EqualDistribution();
    ExpectNearPoint(m_Widgets[0]->GetPosition(), 7, 10);
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 7, 30);

    m_Container->SetDistributionAlign(0);
    m_Container->EqualDistribution();
    ExpectNearPoint(m_Widgets[0]->GetPosition(), 40.0f / 3.0f, 10);
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 40.0f / 3.0f * 2.0f + 30.0f, 30);

    // Too wide: no gap, edge to edge from the left.
    m_Container->SetWidth(40.0f);
    m_Container->EqualDistribution();
    ExpectNearPoint(m_Widgets[0]->GetPosition(), 0, 10);
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 30, 30);
}

TEST_F(WidgetContainerTest, AWidgetThatHidesClosesTheGapAtOnce)
{
    m_Container->OnLoad();
    m_Container->EqualDistribution();
    m_Widgets[0]->SetVisible(false);
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 7, 20);
    ExpectNearPoint(m_Widgets[0]->GetPosition(), 7, 10); // a hidden widget is not moved

    // Changing the alignment alone does not lay out again.
    m_Container->SetDistributionAlign(0);
    Notify(*m_Container, "Distribution Align");
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 7, 20);
    Command(*m_Container, "Distribute");
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 35, 20);
}

TEST_F(WidgetContainerTest, NothingListedOrNothingVisibleMovesNothing)
{
    m_Widgets[0]->SetVisible(false);
    m_Widgets[1]->SetVisible(false);
    m_Container->EqualDistribution();
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 7, 7);
    m_Container->SetWidgets({});
    m_Container->EqualDistribution();
    ExpectNearPoint(m_Widgets[1]->GetPosition(), 7, 7);
}

// ---- Delayed-resource and localized widgets ------------------------------------------------

TEST_F(ParallaxAndContainerTest, AHiddenDelayedWidgetLoadsItsSubtreeWhenShown)
{
    auto delayed = Make<CDelayedResourceWidget>("delayed");
    MakeIn<CResourceJournalObject>("child", delayed);
    auto nested = MakeIn<CDelayedResourceWidget>("nested", delayed);
    nested->SetVisible(false);
    MakeIn<CResourceJournalObject>("grandchild", nested);
    Make<CResourceJournalObject>("outside");
    delayed->SetVisible(false);

    ScopedLogCapture log;
    m_Scene->LoadResources();
    EXPECT_EQ(ResourceJournal(), (std::vector<std::string>{"load outside", "loaded outside"}));
    EXPECT_TRUE(delayed->IsResourceLoadPending());
    EXPECT_EQ(log.Count("Delayed Load Resources " + delayed->GetNameAbsolute()), 0u);

    ResourceJournal().clear();
    delayed->SetVisible(true);
    // The hidden nested widget keeps its own subtree waiting.
    EXPECT_EQ(ResourceJournal(), (std::vector<std::string>{"load child", "loaded child"}));
    EXPECT_EQ(log.Count("Delayed Load Resources " + delayed->GetNameAbsolute()), 1u);
    EXPECT_FALSE(delayed->IsResourceLoadPending());
    EXPECT_TRUE(nested->IsResourceLoadPending());

    ResourceJournal().clear();
    delayed->SetVisible(false);
    delayed->SetVisible(true);
    EXPECT_TRUE(ResourceJournal().empty()) << "loaded once";
}

TEST_F(ParallaxAndContainerTest, UnloadingADelayedWidgetDropsTheWaitingLoad)
{
    auto delayed = Make<CDelayedResourceWidget>("delayed");
    MakeIn<CResourceJournalObject>("child", delayed);
    delayed->SetVisible(false);
    delayed->LoadResources();
    ASSERT_TRUE(delayed->IsResourceLoadPending());
    delayed->UnloadResources();
    EXPECT_FALSE(delayed->IsResourceLoadPending());
    delayed->SetVisible(true);
    EXPECT_TRUE(ResourceJournal().empty()) << "nothing loads after an unload";
}

TEST_F(ParallaxAndContainerTest, ALocalizedWidgetIsVisibleOnlyInItsLocalizations)
{
    std::string language = "en";
    WidgetServices().m_Language = [&language] { return language; };
    auto listed = Make<CLocalizedWidget>("listed");
    listed->SetVisibleLocalizations({"de", "EN"});
    EXPECT_FALSE(listed->IsVisible());
    listed->OnLoad();
    EXPECT_TRUE(listed->IsVisible());
    EXPECT_EQ(listed->GetVisibleLocalizations(), (std::vector<std::string>{"de", "en"}));
    listed->SetVisible(false);
    EXPECT_FALSE(listed->IsVisible()) << "its own flag still counts";
    listed->SetVisible(true);

    // Once shown it stays shown.
    language = "fr";
    listed->OnLoad();
    EXPECT_TRUE(listed->IsVisible());

    auto empty = Make<CLocalizedWidget>("empty");
    empty->OnLoad();
    EXPECT_FALSE(empty->IsVisible());
}
} // namespace

OX_RTTI_IMPLEMENT(CResourceJournalObject, "CResourceJournalObject", 0)

bool CResourceJournalObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox::test
