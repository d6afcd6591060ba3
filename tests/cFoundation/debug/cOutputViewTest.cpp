/*
 * Checks how the output view takes over the log callback, passes messages on and lists them. The
 * fixture installs a recording sink first and opens the view second, so the sink becomes the
 * previous callback that the view has to call and later restore. Messages from the main thread are
 * listed at once, while those from another thread wait for a refresh. The last tests need no
 * fixture: they use a view made by hand or the static formatting functions.
 */
#include "cFoundation/debug/cOutputView.h"

#include "debug/ViewTestSupport.h"

#include "cFoundation/system/cLog.h"

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The sink installed before the output view: records what reaches it and what the view
// had listed at that moment, so the order of the two can be seen.
struct Sink {
    struct Received {
        void* user;
        cLogType kind;
        std::string text;
        int listedBefore;
    };
    std::vector<Received> received;
    cOutputView* view = nullptr;

    // The view calls the previous callback with a null user pointer, so Receive finds its sink
    // here and not through its user argument.
    static Sink* s_active;
    static void Receive(void* user, cLogType kind, const char* text)
    {
        // -1 marks a message that arrived while no view was attached.
        const int listed = s_active->view != nullptr ? s_active->view->GetLineCount() : -1;
        s_active->received.push_back({user, kind, text, listed});
    }
};
Sink* Sink::s_active = nullptr;

class cOutputViewTest : public tViewTest {
protected:
    cOutputViewTest()
    {
        Sink::s_active = &m_sink;
        // Must come before the view opens, since the view keeps the callback it finds installed
        // then.
        m_saved = cLogSetCallback(Sink::Receive, &m_sink);
        CreateMainWindow();
        m_view = Open<cOutputView>("Output");
        m_sink.view = m_view;
    }
    ~cOutputViewTest() override
    {
        // The view goes first and hands the log back to the sink; only then is the callback from
        // before the test put back.
        CloseEveryView();
        cLogSetCallback(m_saved, nullptr);
        Sink::s_active = nullptr;
    }

    Sink m_sink;
    cLogCallback m_saved = nullptr;
    cOutputView* m_view = nullptr;
};

} // namespace

TEST_F(cOutputViewTest, ThePreviousCallbackHearsEachMessageFirstWithANullUserPointer)
{
    ASSERT_NE(m_view, nullptr);
    const int listed = m_view->GetLineCount();
    cLogWarn_("pump %d low", 3);
    ASSERT_FALSE(m_sink.received.empty());
    const Sink::Received& last = m_sink.received.back();
    EXPECT_EQ(last.user, nullptr);
    EXPECT_EQ(last.kind, cLogType_Warning);
    EXPECT_EQ(last.text, "pump 3 low");
    EXPECT_EQ(last.listedBefore, listed);
    // Fatal on failure, because the next line reads the row at index listed.
    ASSERT_EQ(m_view->GetLineCount(), listed + 1);
    const cOutputViewLine& line = m_view->GetLine(listed);
    EXPECT_EQ(line.kind, cLogType_Warning);
    EXPECT_STREQ(line.text, "pump 3 low");
    // The time of day is unknown, so only its form is checked; a leading 6 in the seconds lets a
    // leap second through.
    EXPECT_TRUE(std::regex_match(line.time, std::regex("(0[1-9]|1[0-2]):[0-5][0-9]:[0-6][0-9] (AM|PM)"))) << line.time;

    // Closing the view gives the log back to the previous callback.
    m_view->Close();
    cViewUpdate(false);
    ASSERT_EQ(cViewMgr::FindActive("Output"), nullptr);
    // The update destroyed the view, and Receive would otherwise ask it for its line count.
    m_sink.view = nullptr;
    cLogInfo_("after");
    EXPECT_EQ(m_sink.received.back().text, "after");
    EXPECT_EQ(m_sink.received.back().user, nullptr);
}

TEST_F(cOutputViewTest, TheListKeepsTheNewest2000Lines)
{
    ASSERT_NE(m_view, nullptr);
    for (int i = 0; i < 2001; ++i) {
        cLogRaw_("line %d", i);
    }
    ASSERT_EQ(m_view->GetLineCount(), cOutputView::kMaxLines);
    EXPECT_STREQ(m_view->GetLine(0).text, "line 1");
    EXPECT_STREQ(m_view->GetLine(1999).text, "line 2000");
    EXPECT_EQ(m_view->GetLine(1999).kind, cLogType_Raw);
    EXPECT_EQ(m_sink.received.size(), 2001u);
}

TEST_F(cOutputViewTest, MessagesFromOtherThreadsWaitForTheNextRefreshAndAtMost100AreKept)
{
    ASSERT_NE(m_view, nullptr);
    const int listed = m_view->GetLineCount();
    std::thread worker([] {
        for (int i = 0; i < 101; ++i) {
            cLogError_("worker %d", i);
        }
    });
    // Joining first means the worker has finished with the sink's vector before this thread reads
    // it.
    worker.join();
    EXPECT_EQ(m_view->GetLineCount(), listed);
    EXPECT_EQ(m_sink.received.size(), 101u); // the previous callback heard every one

    cViewUpdate(false);
    // Of 101 messages the queue keeps the first 100, so worker 100 is lost; the list, by contrast,
    // drops its oldest lines.
    ASSERT_EQ(m_view->GetLineCount(), listed + 100);
    EXPECT_STREQ(m_view->GetLine(listed).text, "worker 0");
    EXPECT_STREQ(m_view->GetLine(listed + 99).text, "worker 99");
    EXPECT_EQ(m_view->GetLine(listed + 99).kind, cLogType_Error);

    // The queue was emptied: the next refresh adds nothing.
    cViewUpdate(true);
    EXPECT_EQ(m_view->GetLineCount(), listed + 100);
}

TEST(cOutputViewAloneTest, LinesBeforeTheWindowExistsAreNotListed)
{
    // With no callback installed the view has no previous one to call.
    const cLogCallback saved = cLogSetCallback(nullptr, nullptr);
    auto* const view = new cOutputView(&cOutputView::s_register);
    cLogInfo_("early");
    EXPECT_EQ(view->GetLineCount(), 0);
    // Listing starts with the window: the line logged before this call is not added afterwards.
    view->Create(nullptr);
    cLogInfo_("late");
    ASSERT_EQ(view->GetLineCount(), 1);
    EXPECT_STREQ(view->GetLine(0).text, "late");
    EXPECT_EQ(view->GetLine(0).kind, cLogType_Info);
    view->DeleteThis();
    cLogSetCallback(saved, nullptr);
}

TEST(cOutputViewFormatTest, TimesShowOnATwelveHourClock)
{
    struct Case {
        int hour, minute, second;
        const char* shown;
    };
    // Hours 0 and 12 both show as 12, and 13 shows as 01; the pairs around noon and midnight check
    // the change of AM and PM.
    const Case cases[] = {
        {0, 0, 0, "12:00:00 AM"},  {0, 30, 5, "12:30:05 AM"},  {9, 7, 3, "09:07:03 AM"},
        {11, 59, 59, "11:59:59 AM"}, {12, 0, 0, "12:00:00 PM"}, {12, 45, 1, "12:45:01 PM"},
        {13, 5, 9, "01:05:09 PM"},  {23, 59, 59, "11:59:59 PM"},
    };
    for (const Case& c : cases) {
        std::tm local {};
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        char shown[cOutputViewLine::kTimeSize];
        cOutputView::FormatTime(local, shown);
        EXPECT_STREQ(shown, c.shown) << c.hour << ":" << c.minute;
    }
}

TEST(cOutputViewFormatTest, EachKindHasItsLabel)
{
    // Each label is ten characters long, padded with spaces, so the text after it lines up.
    EXPECT_STREQ(cOutputView::GetLabel(cLogType_Info), "Info    | ");
    EXPECT_STREQ(cOutputView::GetLabel(cLogType_Warning), "Warning | ");
    EXPECT_STREQ(cOutputView::GetLabel(cLogType_Error), "Error   | ");
    EXPECT_STREQ(cOutputView::GetLabel(cLogType_Raw), "        | ");
}
