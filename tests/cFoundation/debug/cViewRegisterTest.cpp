/*
 * Checks how a view's register is found and how it creates its view. Registers join a ring when
 * constructed and leave it when destroyed, and each search returns the first match, so the order
 * of declaration decides between rivals. Create makes the view, its window and its placement,
 * either from the saved values or below the main window. Showing content is left to the manager,
 * which the tests use to confirm that a created view is active.
 */
#include "cFoundation/debug/cViewRegister.h"

#include "debug/ViewTestSupport.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/platform/cRegistryKey.h"

namespace {

// Fills the caller's array and returns how many entries it wrote.
int ListsBase(const cType** types)
{
    types[0] = cBase::Type();
    return 1;
}

// A create function that fails, to see what Create and Show make of a null view.
cView* MakesNothing(cViewRegister*)
{
    return nullptr;
}

// Key codes no built-in view uses.
constexpr unsigned int kKeyF9 = 120;
constexpr unsigned int kKeyF10 = 121;

cViewRegister g_placed(tProbeView::New, nullptr, "Placed", "F9", kKeyF9, 1, 0);
// No key, and the flag that keeps the window's own size.
cViewRegister g_sized(tProbeView::New, nullptr, "Sized", nullptr, 0, 1, cViewRegister::kFlag_KeepSize);

using cViewRegisterTest = tViewTest;

} // namespace

TEST_F(cViewRegisterTest, FindsByKeyAndByNameInRingOrder)
{
    EXPECT_EQ(cViewRegister::FindByKey(kKeyF9), &g_placed);
    EXPECT_STREQ(cViewRegister::FindByKey(112)->GetName(), "Output");
    EXPECT_STREQ(cViewRegister::FindByKey(115)->GetName(), "Memory");
    EXPECT_EQ(cViewRegister::FindByName("pLACED"), &g_placed);
    // Only the whole name matches, ignoring case; a leading part of it does not.
    EXPECT_EQ(cViewRegister::FindByName("Place"), nullptr);
    EXPECT_EQ(cViewRegister::FindByName(nullptr), nullptr);
    EXPECT_EQ(cViewRegister::FindByName(""), nullptr);

    {
        // A later register with the same key or name comes second; an empty name is found
        // by the empty and the null name alone.
        cViewRegister twin(tProbeView::New, nullptr, "placed", "F9", kKeyF9, 1, 0);
        cViewRegister unnamed(tProbeView::New, nullptr, "", nullptr, kKeyF10, 1, 0);
        EXPECT_EQ(cViewRegister::FindByKey(kKeyF9), &g_placed);
        EXPECT_EQ(cViewRegister::FindByName("Placed"), &g_placed);
        EXPECT_EQ(cViewRegister::FindByName(nullptr), &unnamed);
        EXPECT_EQ(cViewRegister::FindByName(""), &unnamed);
        EXPECT_EQ(cViewRegister::FindByKey(kKeyF10), &unnamed);
    }
    // The destructors took them out of the ring.
    EXPECT_EQ(cViewRegister::FindByKey(kKeyF10), nullptr);
    EXPECT_EQ(cViewRegister::FindByName(""), nullptr);
}

TEST_F(cViewRegisterTest, FindsByTypeTheFirstRegisterListingTheTypeOrAnAncestor)
{
    // The registers known so far list no type that fits, so nothing is found.
    EXPECT_EQ(cViewRegister::FindByType(cNamed::Type()), nullptr);
    {
        cViewRegister named(tProbeView::New, ListsNamed, "Named", nullptr, 0, 1, 0);
        cViewRegister base(tProbeView::New, ListsBase, "Base", nullptr, 0, 1, 0);
        EXPECT_EQ(cViewRegister::FindByType(cNamed::Type()), &named);
        // Named comes first in the ring but lists only the child type, so it is passed over.
        EXPECT_EQ(cViewRegister::FindByType(cBase::Type()), &base); // a parent does not match its child
        EXPECT_EQ(cViewRegister::FindByType(nullptr), nullptr);
    }
    cViewRegister base(tProbeView::New, ListsBase, "Base", nullptr, 0, 1, 0);
    cViewRegister named(tProbeView::New, ListsNamed, "Named", nullptr, 0, 1, 0);
    // Declared in the other order, the register of the ancestor wins: ring order counts and not
    // the closest type.
    EXPECT_EQ(cViewRegister::FindByType(cNamed::Type()), &base);
}

TEST_F(cViewRegisterTest, CreatePlacesTheWindowBelowTheMainWindowTitledFocusedAndShown)
{
    CreateMainWindow();
    auto* const view = static_cast<tProbeView*>(g_placed.Create());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetOwner(), &g_placed);
    EXPECT_EQ(cViewMgr::FindActive("placed"), view);
    EXPECT_EQ(view->window.GetParent(), &main);
    // Left edge and width of the main window, 2 pixels below it, 240 high.
    EXPECT_EQ(view->window.GetRect(), (cViewRect {100, 532, 740, 772}));
    EXPECT_STREQ(view->window.GetTitle(), "Placed");
    EXPECT_TRUE(view->window.IsVisible());
    EXPECT_TRUE(view->window.HasFocus());
    EXPECT_TRUE(view->shown.empty()); // showing is the manager's business
}

TEST_F(cViewRegisterTest, CreateKeepsTheWindowsOwnSizeWithFlagBitZero)
{
    CreateMainWindow();
    auto* const view = static_cast<tProbeView*>(g_sized.Create());
    ASSERT_NE(view, nullptr);
    // The place is the usual one, but the window keeps its own 320 by 100: 100 + 320 = 420 and 532
    // + 100 = 632.
    EXPECT_EQ(view->window.GetRect(), (cViewRect {100, 532, 420, 632}));
}

TEST_F(cViewRegisterTest, CreateWithoutAMainWindowPlacesTheViewAtTheTopLeft)
{
    auto* const view = static_cast<tProbeView*>(g_placed.Create());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->window.GetParent(), nullptr);
    // The main window counts as an empty rectangle at the origin: top 0 + 2, width 0 and bottom 2
    // + 240.
    EXPECT_EQ(view->window.GetRect(), (cViewRect {0, 2, 0, 242}));
}

TEST_F(cViewRegisterTest, CreateRestoresTheSavedPlacementWhenTheSavedNameMatches)
{
    CreateMainWindow();
    {
        cRegistryKey key("Views\\Placed");
        // Written in capitals, since the name check ignores case.
        key.Write("Name", "PLACED");
        // A negative position is restored as it stands, so a view may lie partly outside the
        // screen.
        key.Write("Left", -20);
        key.Write("Top", 30);
        key.Write("Right", 400);
        key.Write("Bottom", 330);
        key.Write("Zoom", 7);
    }
    auto* const view = static_cast<tProbeView*>(g_placed.Create());
    EXPECT_EQ(view->window.GetRect(), (cViewRect {-20, 30, 400, 330}));
    EXPECT_EQ(view->zoom, 7);
    // Destroyed without Close, so the view does not save itself and the values written above stay
    // in the key.
    view->DeleteThis();

    // A key of another name restores nothing, the view's own settings included.
    cRegistryKey("Views\\Placed").Write("Name", "Other");
    auto* const other = static_cast<tProbeView*>(g_placed.Create());
    EXPECT_EQ(other->window.GetRect(), (cViewRect {100, 532, 740, 772}));
    EXPECT_EQ(other->zoom, 0);

    // A placement missing a value is not restored, but the view's own settings are.
    other->DeleteThis();
    cRegistryKey key("Views\\Placed");
    key.Write("Name", "Placed");
    // One missing side rejects the whole placement: the three that are left are not mixed with the
    // default.
    key.Delete("Bottom");
    auto* const partial = static_cast<tProbeView*>(g_placed.Create());
    EXPECT_EQ(partial->window.GetRect(), (cViewRect {100, 532, 740, 772}));
    // Still the 7 written at the start, although the view destroyed just before had a zoom of 0.
    EXPECT_EQ(partial->zoom, 7);
}

TEST_F(cViewRegisterTest, CreateGivesNullWhenTheCreateFunctionMakesNoView)
{
    cViewRegister broken(MakesNothing, nullptr, "Broken", nullptr, 0, 1, 0);
    EXPECT_EQ(broken.Create(), nullptr);
    // Show has to cope with a register that makes no view, and leaves none active.
    cViewMgr::Show("Broken", nullptr, nullptr, 0);
    EXPECT_EQ(cViewMgr::FindActive("Broken"), nullptr);
}
