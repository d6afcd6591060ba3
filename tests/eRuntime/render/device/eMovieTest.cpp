/*
 * Drives the movie player on a fake frame clock and checks the time it reports, the presents its
 * closing causes, and the volume and draw callback that the whole class shares. The tests advance
 * the clock by hand, so the expected tick counts are exact. The last test puts both shared
 * settings back before it ends.
 */
#include "eRuntime/render/device/eMovie.h"
#include "support/FrameClockTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int g_draws = 0;

void CountDraw()
{
    ++g_draws;
}

} // namespace

TEST(eMovieTest, AnyNameOpensAndUpdatesReportTheTimeSinceTheFirst)
{
    const FakeFrameClock clock;
    PresentJournal journal;
    {
        eMovie movie;
        EXPECT_TRUE(eMovie::Initialize());
        EXPECT_TRUE(movie.Open("Movies/NoSuchMovie.bik"));
        // Starts at -1, so the 0 expected below must have been written by Update.
        cTimeValue step(-1);
        EXPECT_TRUE(movie.Update(&step));
        EXPECT_EQ(step, 0);
        cTimeValue total;
        for (int update = 0; update < 2; ++update) {
            // Half a second is 0.5 * 600 = 300 ticks, and two rounds add up to 600.
            FakeFrameClock::Advance(FakeFrameClock::Ms(500));
            EXPECT_TRUE(movie.Update(&step));
            EXPECT_EQ(step, 300); // ticks of 1/600 s
            total += step;
        }
        EXPECT_EQ(total, 600);
        EXPECT_EQ(movie.GetElapsed(), 600);
        eMovie::Uninitialize();
    }
}

TEST(eMovieTest, ClosingShowsTheFrameAndNoEmptyOneAndRewindsThePlayer)
{
    const FakeFrameClock clock;
    PresentJournal journal;
    auto movie = std::make_unique<eMovie>();
    ASSERT_NE(movie->GetPlatform().GetPosition(), nullptr);
    EXPECT_EQ(movie->GetPlatform().GetPosition()->time, 0);
    movie->Close();
    EXPECT_EQ(journal.m_presents.size(), 1u) << "a flush shows no frame of nothing drawn";
    EXPECT_EQ(movie->GetPlatform().GetPosition()->words[0], 0u);
    EXPECT_EQ(movie->GetPlatform().GetPosition()->words[1], 0u);
    movie.reset(); // the destructor closes once more
    EXPECT_EQ(journal.m_presents.size(), 2u);
}

TEST(eMovieTest, VolumeAndDrawCallbackAreShared)
{
    EXPECT_FLOAT_EQ(eMovie::GetVolume(), 1.0f);
    eMovie::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(eMovie::s_fVolume, 0.25f);
    eMovie::SetVolume(1.0f);
    g_draws = 0;
    // No callback is set yet, so this call must not count.
    eMovie::OnDraw();
    eMovie::SetDrawCallback(&CountDraw);
    eMovie::OnDraw();
    eMovie::SetDrawCallback(nullptr);
    EXPECT_EQ(g_draws, 1);
}
