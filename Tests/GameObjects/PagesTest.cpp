// The page container, its pages, the page-number label and the page actions.

#include "GameObjects/Pages.h"
#include "Actions/DialogActions.h"
#include "DialogFixture.h"
#include "LogCapture.h"

namespace ox::test
{
namespace
{
class PagesTest : public DialogFixture
{
protected:
    // A container of count pages (and a common page when asked), with the
    // two pairs of navigation widgets, loaded.
    void Build(int count, bool commonPage = false)
    {
        m_Container = Make<CPageContainer>("book");
        for (int i = 1; i <= count; ++i)
            m_Pages.push_back(Make<CPage>("page" + std::to_string(i), m_Container));
        if (commonPage)
        {
            ASSERT_TRUE(m_Container->SetPropertyText("", "Has Common Page", "1"));
            m_Common = Make<CPage>("common", m_Container);
        }
        m_Next = Make<CButton>("next");
        m_Prev = Make<CButton>("prev");
        m_NextMore = Make<CButton>("next2");
        m_PrevMore = Make<CButton>("prev2");
        Refer(*m_Container, "", "Next Page Button", m_Next);
        Refer(*m_Container, "", "Prev Page Button", m_Prev);
        Refer(*m_Container, "Additional Widgets", "Next Page", m_NextMore);
        Refer(*m_Container, "Additional Widgets", "Prev Page", m_PrevMore);
        m_Container->OnLoad();
        m_Label = Make<CPageNumberLabel>("number");
        Refer(*m_Label, "", "Page Container", m_Container);
        ASSERT_TRUE(m_Label->SetPropertyText("", "Display Page Count", "1"));
        m_Label->OnLoad();
        Frame(0.0f);
    }
    void Settle() { Run(0.3f); }
    // Visible once their fades have ended.
    void ExpectNavigation(bool previous, bool next)
    {
        EXPECT_EQ(m_Prev->IsVisible(), previous);
        EXPECT_EQ(m_PrevMore->IsVisible(), previous);
        EXPECT_EQ(m_Next->IsVisible(), next);
        EXPECT_EQ(m_NextMore->IsVisible(), next);
    }

    std::shared_ptr<CPageContainer> m_Container;
    std::vector<std::shared_ptr<CPage>> m_Pages;
    std::shared_ptr<CPage> m_Common;
    std::shared_ptr<CButton> m_Next, m_Prev, m_NextMore, m_PrevMore;
    std::shared_ptr<CPageNumberLabel> m_Label;
};

TEST_F(PagesTest, ThreePagesTurnForwardToTheEnd)
{
    Build(3);
    EXPECT_EQ(m_Container->GetCurrentPage(), 1);
    EXPECT_TRUE(m_Pages[0]->IsVisible());
    EXPECT_FALSE(m_Pages[1]->IsVisible());
    ExpectNavigation(false, true);
    EXPECT_EQ(m_Label->GetCaption(), "1 / 3");

    ListAction(m_Pages[1], "OnShow");
    EXPECT_TRUE(m_Container->NextPage());
    Settle();
    EXPECT_EQ(m_Container->GetCurrentPage(), 2);
    EXPECT_FALSE(m_Pages[0]->IsVisible());
    EXPECT_TRUE(m_Pages[1]->IsVisible());
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"OnShow list"}))
        << "the page's actions once faded in";
    ExpectNavigation(true, true);
    EXPECT_EQ(m_Label->GetCaption(), "2 / 3");

    EXPECT_TRUE(m_Container->NextPage());
    Settle();
    EXPECT_EQ(m_Container->GetCurrentPage(), 3);
    ExpectNavigation(true, false);
    EXPECT_FALSE(m_Container->NextPage());
    EXPECT_EQ(m_Container->GetCurrentPage(), 3);
    EXPECT_EQ(m_Label->GetCaption(), "3 / 3");
}

TEST_F(PagesTest, NewPageFiresTwicePerChangeAndNotForTheCurrentPage)
{
    Build(3);
    auto probe = Make<CJournalProbe>("probe");
    m_Container->ConnectTriggerTo("OnShowNewPage", probe, "HeardOther");
    m_Container->ShowPage(1);
    Settle();
    EXPECT_TRUE(DialogJournal().empty()) << "the current page";
    EXPECT_FALSE(m_Container->PrevPage());
    m_Container->ShowPage(2);
    Settle();
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"heard book", "heard book"}));
}

TEST_F(PagesTest, APageNumberOutsideThePagesIsRefused)
{
    Build(3);
    for (int number : {0, 4, -1})
    {
        ScopedLogCapture log;
        m_Container->ShowPage(number);
        Settle();
        EXPECT_EQ(log.Count("No page " + std::to_string(number) + " in book (3 pages)"), 1u);
        EXPECT_EQ(m_Container->GetCurrentPage(), 1);
        EXPECT_TRUE(m_Pages[0]->IsVisible()) << number;
    }
}

TEST_F(PagesTest, TheCommonPageStaysAndIsNotCounted)
{
    Build(3, true);
    EXPECT_EQ(m_Container->GetPageCount(), 3);
    EXPECT_EQ(m_Label->GetCaption(), "1 / 3") << "four children, one common";
    m_Container->ShowLastPage();
    Settle();
    EXPECT_TRUE(m_Common->IsVisible());
    EXPECT_EQ(m_Label->GetCaption(), "3 / 3");
}

TEST_F(PagesTest, LabelOnTheSecondOfFivePages)
{
    Build(5);
    m_Container->ShowPage(2);
    Settle();
    EXPECT_EQ(m_Label->GetCaption(), "2 / 5");
}

TEST_F(PagesTest, ActionsFindTheirContainerAmongTheirAncestors)
{
    Build(3);
    auto next = Make<CShowNextPageAction>("next_action", m_Pages[0]);
    EXPECT_TRUE(next->FireAction());
    Settle();
    EXPECT_EQ(m_Container->GetCurrentPage(), 2);
    auto show = Make<CShowPageAction>("show_action", m_Pages[0]);
    ASSERT_TRUE(show->SetPropertyText("", "Page Numebr", "3"));
    EXPECT_TRUE(show->FireAction());
    Settle();
    EXPECT_EQ(m_Container->GetCurrentPage(), 3);
    EXPECT_TRUE(Make<CShowNextPageAction>("at_end", m_Pages[0])->FireAction()) << "succeeds without a move";
    EXPECT_FALSE(Make<CShowPrevPageAction>("outside")->FireAction());

    std::vector<int32_t> commands;
    m_Container->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{4}));
    EXPECT_TRUE(m_Container->HandleGamepadCommand(4));
    EXPECT_FALSE(m_Container->HandleGamepadCommand(6));
}
} // namespace
} // namespace ox::test
