// Touch picking: taps pick up and drop, and the drag proxy over the
// inventory's item widget.

#include "Input/TouchGrabManager.h"
#include "GameObjects/Inventory.h"
#include "GameObjects/ItemObject.h"
#include "Input/TouchDragProxy.h"
#include "LogCapture.h"
#include "WidgetInputTestSupport.h"

namespace ox::test
{
namespace
{
// An inventory item picked up by tap.
class CTapItem : public CItemObject
{
    OX_RTTI_CLASS(CTapItem, CItemObject)
public:
    bool IsGrabbedByTap() const override { return true; }
    void GrabStart(SGrabGestureEventInfo& grab) override
    {
        Note(GetName() + " GrabStart under " + NameOf(grab.underWidget));
    }
    void GrabEnd(SGrabGestureEventInfo& grab) override
    {
        Note(GetName() + " GrabEnd drop " + NameOf(grab.dropTarget) + " under " + NameOf(grab.underWidget));
    }
    void GrabCancel(SGrabGestureEventInfo&) override { Note(GetName() + " GrabCancel"); }
};

class TouchGrabManagerTest : public WidgetInputFixture
{
protected:
    void SetUp() override
    {
        WidgetInputFixture::SetUp();
        m_Inventory = MakeWidget<CInventory>("inventory", 0, 400, 200);
        m_ItemWidget = MakeWidget("itemWidget", 10, 10, 60, m_Inventory);
        m_Inventory->SetItemWidget(m_ItemWidget);
        m_Item = MakeWidget<CTapItem>("key", 300, 300, 20);
    }

    CTouchGrabManager& Grabs() { return *m_Manager->GetTouchGrabManager(); }

    static SDragGestureEventInfo TouchDrag()
    {
        SDragGestureEventInfo drag;
        drag.type = EGestureType::Drag;
        drag.device = 8;
        drag.state = EGestureState::Began;
        return drag;
    }

    std::shared_ptr<CInventory> m_Inventory;
    std::shared_ptr<CJournalWidget> m_ItemWidget;
    std::shared_ptr<CTapItem> m_Item;
};

TEST_F(TouchGrabManagerTest, TwoTapsPickUpAndDropOnTheItemItself)
{
    EXPECT_TRUE(Grabs().HandleTap(m_Item, {1, 1}));
    EXPECT_TRUE(Grabs().HandleTap(m_Item, {1, 1}));
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"key GrabStart under key", "key GrabEnd drop key under key"}));
    EXPECT_FALSE(Grabs().GetHeldWidget());
    EXPECT_FALSE(Grabs().GetDragProxy()) << "dropped with the item";
}

TEST_F(TouchGrabManagerTest, TouchTapsThroughTheManagerTellListenersOfTheGrab)
{
    auto listener = std::static_pointer_cast<CJournalListener>(
        m_Scene->CreateObject("listener", CJournalListener::GetStaticTypeInfoRaw(), nullptr));
    m_Manager->AddInputListener(listener, {});
    for (int tap = 0; tap < 2; ++tap)
    {
        ASSERT_EQ(m_Manager->CreateSequence({310, 310}, false, false), TOUCH_SEQUENCE_ID);
        m_Manager->OnTap(TOUCH_SEQUENCE_ID, {310, 310});
        m_Manager->RemoveSequence(TOUCH_SEQUENCE_ID);
    }
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"key GrabStart under key", "listener began key Grab",
                                        "key GrabEnd drop key under key", "listener began key Grab"}));
    EXPECT_EQ(JournalIndex("key OnTouchClick"), -1) << "a used tap is no click";
}

TEST_F(TouchGrabManagerTest, TheDragProxyLiesOverTheItemWidgetAndPassesTheFilter)
{
    m_ItemWidget->SetHitmapFileName("inv_hitmap.bmp");
    ASSERT_TRUE(Grabs().HandleTap(m_Item, {1, 1}));
    const std::shared_ptr<CTouchDragProxy> proxy = Grabs().GetDragProxy();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->GetName(), "TGMDragProxy");
    EXPECT_STREQ(proxy->GetClassName(), "CTouchDragProxy");
    EXPECT_EQ(proxy->GetParent(), m_Inventory);
    EXPECT_EQ(proxy->GetPositionAbsolute(), m_ItemWidget->GetPositionAbsolute());
    EXPECT_EQ(proxy->GetWidth(), 60.0f);
    EXPECT_EQ(proxy->GetHitmapFileName(), "inv_hitmap.bmp");
    EXPECT_EQ(proxy->GetTarget(), m_Item);

    IActiveWidgetsFilter& filter = *m_Manager->GetActiveWidgetsFilter();
    filter.BlockClass("CWidget", EInputPriority::INV_ITEM);
    EXPECT_TRUE(filter.IsWidgetActive(proxy.get()));
    EXPECT_FALSE(filter.IsWidgetActive(m_ItemWidget.get()));
}

TEST_F(TouchGrabManagerTest, ADragOnTheProxyEndsTheHoldButKeepsTheProxy)
{
    ASSERT_TRUE(Grabs().HandleTap(m_Item, {1, 1}));
    const std::shared_ptr<CTouchDragProxy> proxy = Grabs().GetDragProxy();
    SDragGestureEventInfo drag = TouchDrag();
    EXPECT_TRUE(Grabs().HandleGesture(&drag, proxy));
    EXPECT_EQ(JournalCount("key GrabCancel"), 1u);
    EXPECT_EQ(Grabs().GetDragProxy(), proxy);

    // The drag goes on to the item; its end removes the proxy.
    proxy->DragEnd(drag);
    EXPECT_FALSE(proxy->IsAlive());
}

TEST_F(TouchGrabManagerTest, ADragOnAnotherWidgetRemovesTheProxy)
{
    auto other = MakeWidget("other", 500, 0, 10);
    ASSERT_TRUE(Grabs().HandleTap(m_Item, {1, 1}));
    SDragGestureEventInfo drag = TouchDrag();
    EXPECT_TRUE(Grabs().HandleGesture(&drag, other));
    EXPECT_FALSE(Grabs().GetDragProxy());
    EXPECT_FALSE(Grabs().GetHeldWidget());
}

TEST_F(TouchGrabManagerTest, OnlyItemsGetAProxyAndOnlyTapGrabbedWidgetsAreHeld)
{
    auto plain = MakeWidget("plain", 500, 0, 10);
    EXPECT_FALSE(Grabs().HandleTap(plain, {1, 1})) << "not grabbed by tap";
    plain->m_GrabbedByTap = true;
    EXPECT_TRUE(Grabs().HandleTap(plain, {1, 1}));
    EXPECT_EQ(Grabs().GetHeldWidget(), plain);
    EXPECT_FALSE(Grabs().GetDragProxy()) << "no proxy for a widget that is not an item";

    ScopedLogCapture log;
    m_Manager.reset();
    EXPECT_EQ(log.Count("GrabManager: Object still grabbed when destoying GrabManager"), 1u);
}
} // namespace

OX_RTTI_IMPLEMENT(CTapItem, "CTapItem", 0)

bool CTapItem::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox::test
