/*
 * Checks the view manager from opening a view to saving it and restoring it later. Probe views
 * record what they are shown, drawn and refreshed with, and the registers below make them known to
 * the manager by name, hot key and refresh period. Input goes through MsgProc as window messages
 * or through direct calls, and the results are read from the probes, the windows and the saved
 * values under the Views key. Closing is done in two steps: Close saves and marks the view, and
 * the next update destroys it. Registers and their frame counters outlive a single test, so tests
 * compare against values taken at their start.
 */
#include "cFoundation/debug/cViewMgr.h"

#include "debug/ViewTestSupport.h"

#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/platform/cRegistryKey.h"

#include <string>

namespace {

constexpr unsigned int kKeyF1 = 112;
constexpr unsigned int kKeyF6 = 117;
constexpr unsigned int kKeyF7 = 118;

// These registers live as long as the process. The numbers are the key code, the refresh period in
// frames and the flags; with a null key text and key code 0, Third can be opened by name or menu
// but by no hot key.
cViewRegister g_every(tProbeView::New, nullptr, "Every", "F6", kKeyF6, 1, 0);
cViewRegister g_third(tProbeView::New, nullptr, "Third", nullptr, 0, 3, 0);
cViewRegister g_slow(tProbeView::New, nullptr, "Slow", "F7", kKeyF7, 1000, 0);

// What the view menu showed, and the item to choose (-1: none).
struct MenuProbe {
    std::vector<std::string> texts;
    std::vector<bool> checks;
    cViewWindow* owner = nullptr;
    int shownCount = 0;
    std::string choose;

    // Stands in for the menu on screen. It replaces the record of the last menu, counts the call
    // and returns the index of the item whose register bears the wanted name, or -1 if none does.
    static int Choose(void* user, cViewWindow* owner, const cViewMenuItem* items, int count)
    {
        auto* const self = static_cast<MenuProbe*>(user);
        ++self->shownCount;
        self->owner = owner;
        self->texts.clear();
        self->checks.clear();
        int chosen = -1;
        for (int i = 0; i < count; ++i) {
            // Copied into std::string, so the record stays readable after the manager's items are
            // gone.
            self->texts.push_back(items[i].text.Get());
            self->checks.push_back(items[i].checked);
            // Compared with the register's name, since the item text may also hold a tab and the
            // hot key.
            if (self->choose == items[i].viewRegister->GetName()) {
                chosen = i;
            }
        }
        return chosen;
    }

    // Needs the whole item text, hot key included, such as "Memory\tF4"; gives -1 when the menu
    // had no such item.
    int IndexOf(const std::string& text) const
    {
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text) {
                return int(i);
            }
        }
        return -1;
    }
};

struct SavedPlacement {
    const char* name;
    cViewRect rect;
    bool visible;
};

// Writes a placement by hand with the same value names the manager uses, so a test can set up what
// an earlier run would have left.
void Save(const SavedPlacement& saved)
{
    cRegistryKey key(cStr("Views\\%s", saved.name));
    key.Write("Name", saved.name);
    key.Write("Left", saved.rect.left);
    key.Write("Top", saved.rect.top);
    key.Write("Right", saved.rect.right);
    key.Write("Bottom", saved.rect.bottom);
    key.Write("Visible", saved.visible);
}

// A missing value counts as hidden, because Read then fails.
bool SavedVisible(const char* name)
{
    bool visible = false;
    return cRegistryKey(cStr("Views\\%s", name)).Read("Visible", visible) && visible;
}

cViewRect SavedRect(const char* name)
{
    cRegistryKey key(cStr("Views\\%s", name));
    cViewRect rect;
    key.Read("Left", rect.left);
    key.Read("Top", rect.top);
    key.Read("Right", rect.right);
    key.Read("Bottom", rect.bottom);
    return rect;
}

void CountNotify(void* user)
{
    ++*static_cast<int*>(user);
}

class cViewMgrTest : public tViewTest {
protected:
    cViewMgrTest() { CreateMainWindow(); }

    cDynamicMemPool m_pool {"cViewMgrTest", 16 * 1024, 0};
};

} // namespace

TEST_F(cViewMgrTest, ShowByNameOpensTheViewOnceFocusesItAndShowsTheObject)
{
    int data = 0;
    // The name differs in case from the registered one, and the lookup still has to find it.
    cViewMgr::Show("every", nullptr, &data, 5);
    auto* const view = static_cast<tProbeView*>(cViewMgr::FindActive("EVERY"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->shown.size(), 1u);
    EXPECT_EQ(view->shown[0].data, &data);
    EXPECT_EQ(view->shown[0].flags, 5);

    // Takes the focus away, so the check below shows that the second call gave it back.
    main.SetFocus();
    cViewShow("Every", nullptr, nullptr, 0);
    EXPECT_EQ(cViewMgr::FindActive("Every"), view);
    // The count went from one to two on the same object: the open view was shown again and no
    // second one was made.
    EXPECT_EQ(view->shown.size(), 2u);
    EXPECT_TRUE(view->window.HasFocus());
    const int destroyed = tProbeView::s_destroyed;
    // Destroys the view at once, without waiting for an update; the pointer must not be used after
    // this.
    view->DeleteThis();
    EXPECT_EQ(tProbeView::s_destroyed, destroyed + 1);
    EXPECT_EQ(cViewMgr::FindActive("Every"), nullptr);
}

TEST_F(cViewMgrTest, ShowByTypeFindsTheViewListingTheObjectsTypeAndOtherwiseDoesNothing)
{
    cNamed* const object = cNamed::New(&m_pool, nullptr);
    ASSERT_NE(object, nullptr);
    // With neither a name nor an object there is nothing to look up, and the call must simply
    // return.
    cViewMgr::Show(nullptr, nullptr, nullptr, 0);
    cViewMgr::Show(nullptr, object, nullptr, 0); // no view lists it yet
    {
        // Lives only in this block, so that the call above runs without it and the loop below no
        // longer meets it.
        cViewRegister named(tProbeView::New, ListsNamed, "Named", nullptr, 0, 1, 0);
        // The object's type would match Named, but an unknown name does not fall back to the type.
        cViewMgr::Show("NoSuchView", object, nullptr, 0); // a name that is given decides
        EXPECT_EQ(cViewMgr::FindActive("Named"), nullptr);
        cViewMgr::Show(nullptr, object, nullptr, 3);
        auto* const view = static_cast<tProbeView*>(cViewMgr::FindActive("Named"));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->shown.size(), 1u);
        EXPECT_EQ(view->shown[0].object, object);
        EXPECT_EQ(view->shown[0].flags, 3);
        // The view has to go before its register leaves scope.
        view->DeleteThis();
    }
    // GetNext gives null after the last register, which ends the walk.
    for (cViewRegister* reg = cViewRegister::GetFirst(); reg != nullptr; reg = reg->GetNext()) {
        EXPECT_EQ(cViewMgr::FindActive(reg->GetName()), nullptr) << reg->GetName();
    }
    delete object;
}

TEST_F(cViewMgrTest, UpdateRefreshesEachViewOnEveryPeriodthFrame)
{
    auto* const every = Open<tProbeView>("Every");
    auto* const third = Open<tProbeView>("Third");
    ASSERT_NE(every, nullptr);
    ASSERT_NE(third, nullptr);
    // The counters may have moved in earlier tests of this process.
    while (g_third.GetFrameCounter() != 0) {
        // Runs frames until Third's counter wraps to zero, so that the next refresh falls on frame
        // 3 and not on a frame set by earlier tests.
        cViewUpdate(false);
    }
    const int everyStart = every->updates;
    const int thirdStart = third->updates;
    const unsigned int memoryStart = cViewRegister::FindByName("Memory")->GetFrameCounter();

    std::vector<int> thirdRefreshes;
    for (int frame = 1; frame <= 7; ++frame) {
        cViewMgr::Update(false, false);
        // Differs only when a refresh came that is not yet recorded: on frame 3 the count is start
        // + 1 while the list is still empty.
        if (third->updates != thirdStart + int(thirdRefreshes.size())) {
            thirdRefreshes.push_back(frame);
        }
    }
    EXPECT_EQ(thirdRefreshes, (std::vector<int> {3, 6}));
    EXPECT_EQ(every->updates, everyStart + 7);
    // Seven frames at period three leave 7 % 3 = 1.
    EXPECT_EQ(g_third.GetFrameCounter(), 1u);
    // The counter belongs to the register, so it moves although this test opens no memory view;
    // that view's period is 15.
    EXPECT_EQ(cViewRegister::FindByName("Memory")->GetFrameCounter(), (memoryStart + 7) % 15);

    // Forcing refreshes every view and skipping none; neither advances the counters.
    cViewMgr::Update(true, false);
    // Two refreshes came from the seven frames and the third from forcing.
    EXPECT_EQ(third->updates, thirdStart + 3);
    cViewMgr::Update(false, true);
    // When both are asked for, skipping wins over forcing.
    cViewMgr::Update(true, true);
    EXPECT_EQ(third->updates, thirdStart + 3);
    EXPECT_EQ(every->updates, everyStart + 8);
    EXPECT_EQ(g_third.GetFrameCounter(), 1u);

    // By name, only that view.
    cViewMgr::Update("third");
    EXPECT_EQ(third->updates, thirdStart + 4);
    EXPECT_EQ(every->updates, everyStart + 8);
    // An unknown name is ignored.
    cViewMgr::Update("Nothing");
}

TEST_F(cViewMgrTest, AClosedViewSavesItselfHiddenAndIsDestroyedByTheNextUpdate)
{
    auto* const every = Open<tProbeView>("Every");
    auto* const slow = Open<tProbeView>("Slow");
    auto* const third = Open<tProbeView>("Third");
    // The probe's own setting, saved next to the placement so that the test can see it was
    // written.
    every->zoom = 4;
    every->Close();
    slow->Close();
    EXPECT_FALSE(SavedVisible("Every"));
    EXPECT_EQ(SavedRect("Every"), every->window.GetRect());
    int zoom = 0;
    EXPECT_TRUE(cRegistryKey("Views\\Every").Read("Zoom", zoom));
    EXPECT_EQ(zoom, 4);
    EXPECT_EQ(cViewMgr::FindActive("Every"), every); // still there until the next update

    const int destroyed = tProbeView::s_destroyed;
    const int thirdUpdates = third->updates;
    cViewMgr::Update(true, true); // skipping refreshes, not the clean-up
    // Two views go in one update, so the walk over the open views has to survive the removal of
    // the one it stands on.
    EXPECT_EQ(tProbeView::s_destroyed, destroyed + 2);
    EXPECT_EQ(cViewMgr::FindActive("Every"), nullptr);
    EXPECT_EQ(cViewMgr::FindActive("Slow"), nullptr);
    EXPECT_EQ(cViewMgr::FindActive("Third"), third);
    EXPECT_EQ(third->updates, thirdUpdates);

    // The last view going leaves an empty ring behind.
    third->Close();
    cViewMgr::Update(false, false);
    EXPECT_EQ(cViewMgr::FindActive("Third"), nullptr);
    // Runs once more with no view left, to show that an empty ring is handled.
    cViewMgr::Update(false, false);
}

TEST_F(cViewMgrTest, DrawReachesOnlyTheViewWhoseWindowIsActiveAndRedrawReachesAll)
{
    auto* const every = Open<tProbeView>("Every");
    auto* const third = Open<tProbeView>("Third");
    const int info = 0;
    // The address of info is what matters: the probe records the pointer it is handed.
    cViewDraw(&info); // Third was opened last and has the focus
    EXPECT_TRUE(every->drawn.empty());
    EXPECT_EQ(third->drawn, (std::vector<const void*> {&info}));

    every->window.SetFocus();
    cViewMgr::Draw(nullptr);
    EXPECT_EQ(every->drawn.size(), 1u);
    // With the focus on the main window no view is drawn, so the counts below stay as they were.
    main.SetFocus();
    cViewMgr::Draw(&info);
    EXPECT_EQ(every->drawn.size(), 1u);
    EXPECT_EQ(third->drawn.size(), 1u);

    cViewMgr::RedrawAll();
    EXPECT_EQ(every->redraws, 1);
    EXPECT_EQ(third->redraws, 1);
}

TEST_F(cViewMgrTest, CtrlShiftAndTheHotKeyOpenTheViewOnceAndFocusIt)
{
    // Either modifier alone opens nothing, yet the message is still reported as handled.
    EXPECT_TRUE(cViewMgr::MsgProc(&main, KeyDown(kKeyF6, cViewMessage::kMod_Ctrl)));
    EXPECT_TRUE(cViewMgr::MsgProc(&main, KeyDown(kKeyF6, cViewMessage::kMod_Shift)));
    EXPECT_EQ(cViewMgr::FindActive("Every"), nullptr);

    cViewMgr::MsgProc(&main, KeyDown(kKeyF6, kCtrlShift));
    auto* const view = static_cast<tProbeView*>(cViewMgr::FindActive("Every"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->shown.size(), 1u);
    // A hot key brings no object or data with it, so the view is shown with nulls.
    EXPECT_EQ(view->shown[0].object, nullptr);
    EXPECT_EQ(view->shown[0].data, nullptr);

    main.SetFocus();
    cViewMgr::MsgProc(&main, KeyDown(kKeyF6, kCtrlShift));
    EXPECT_EQ(cViewMgr::FindActive("Every"), view);
    EXPECT_EQ(view->shown.size(), 2u);
    EXPECT_TRUE(view->window.HasFocus());

    // The output view registers itself with F1, so its hot key works without a register in this
    // test.
    cViewMgr::MsgProc(&main, KeyDown(kKeyF1, kCtrlShift));
    cView* const output = cViewMgr::FindActive("Output");
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->GetWindow()->HasFocus());
}

TEST_F(cViewMgrTest, TheViewMenuListsViewsByHotKeyChecksOpenOnesAndTogglesTheChosen)
{
    MenuProbe menu;
    cViewMgr::SetMenuChooser(MenuProbe::Choose, &menu);
    cViewMgr::MsgProc(&main, KeyDown(kKeyF1, kCtrlShift)); // opens Output

    cViewMessage click = Message(cViewMessage::kButtonUp);
    click.button = cViewMessage::kButton_Right;
    click.modifiers = cViewMessage::kMod_Ctrl;
    // Two near misses come first, the right button without Shift and then the left button with
    // both modifiers, and neither may show the menu.
    EXPECT_TRUE(cViewMgr::MsgProc(&main, click));
    click.modifiers = kCtrlShift;
    click.button = cViewMessage::kButton_Left;
    cViewMgr::MsgProc(&main, click);
    EXPECT_EQ(menu.shownCount, 0);
    click.button = cViewMessage::kButton_Right;
    cViewMgr::MsgProc(&main, click);
    ASSERT_EQ(menu.shownCount, 1);
    EXPECT_EQ(menu.owner, &main);

    // An item's text is the name, a tab and the hot key; a view without a key has the name alone.
    const int output = menu.IndexOf("Output\tF1");
    const int memory = menu.IndexOf("Memory\tF4");
    const int every = menu.IndexOf("Every\tF6");
    const int slow = menu.IndexOf("Slow\tF7");
    ASSERT_GE(output, 0);
    ASSERT_GE(menu.IndexOf("Third"), 0);
    // Ordered by key and not by registration: F1, F4, F6, F7.
    EXPECT_LT(output, memory);
    EXPECT_LT(memory, every);
    EXPECT_LT(every, slow);
    EXPECT_TRUE(menu.checks[output]);
    EXPECT_FALSE(menu.checks[memory]);
    // Views without a hot key come after all others.
    bool keyless = false;
    for (const std::string& text : menu.texts) {
        const bool hasKey = text.find('\t') != std::string::npos;
        // Fails for an item with a key that follows one without; keyless stays true once it has
        // been set.
        EXPECT_FALSE(keyless && hasKey) << text;
        keyless = keyless || !hasKey;
    }

    // The context-menu key held with any key shows it too; choosing a closed view opens it.
    menu.choose = "Slow";
    cViewMgr::MsgProc(&main, KeyDown('A', cViewMessage::kMod_MenuKey));
    EXPECT_EQ(menu.shownCount, 2);
    auto* const opened = static_cast<tProbeView*>(cViewMgr::FindActive("Slow"));
    ASSERT_NE(opened, nullptr);
    // A view opened from the menu is also shown once, as it is with Show or a hot key.
    EXPECT_EQ(opened->shown.size(), 1u);
    EXPECT_TRUE(opened->window.HasFocus());

    // Choosing an open view closes it.
    menu.choose = "Output";
    cViewMgr::ShowContextMenu(&main);
    ASSERT_NE(cViewMgr::FindActive("Output"), nullptr);
    // Choosing it only marks it closed; it can still be found until the update below destroys it.
    EXPECT_TRUE(cViewMgr::FindActive("Output")->IsClosed());
    cViewUpdate(false);
    EXPECT_EQ(cViewMgr::FindActive("Output"), nullptr);
}

TEST_F(cViewMgrTest, ClosingTheMainWindowSavesPlacementsAndTheNextCreationRestoresThem)
{
    auto* const every = Open<tProbeView>("Every");
    Open<tProbeView>("Third");
    auto* const slow = Open<tProbeView>("Slow");
    every->window.SetRect({10, 20, 330, 220});
    every->zoom = 9;
    // Its visible flag is saved as false here, and closing the main window must not turn it back
    // to true.
    slow->Close(); // closed, not yet destroyed: stays hidden
    main.Move(30, 40);

    const int destroyed = tProbeView::s_destroyed;
    EXPECT_TRUE(cViewMgr::MsgProc(&main, Message(cViewMessage::kClose)));
    // All three go at once, the already closed one included, with no update in between.
    EXPECT_EQ(tProbeView::s_destroyed, destroyed + 3);
    EXPECT_EQ(cViewMgr::FindActive("Every"), nullptr);
    EXPECT_FALSE(cUpdateOS()); // the close asked the application to quit

    EXPECT_TRUE(SavedVisible("Every"));
    EXPECT_TRUE(SavedVisible("Third"));
    EXPECT_FALSE(SavedVisible("Slow"));
    // Only the position moved: 30 + 640 = 670 and 40 + 480 = 520.
    EXPECT_EQ(SavedRect("AppWindow"), (cViewRect {30, 40, 670, 520}));
    char name[32] = {};
    EXPECT_TRUE(cRegistryKey("Views\\AppWindow").Read("Name", name, sizeof(name)));
    EXPECT_STREQ(name, "AppWindow");

    cViewMgr::MsgProc(&main, Message(cViewMessage::kDestroy));
    // The manager must let go of the old main window before another can take its place.
    EXPECT_EQ(cViewMgr::GetAppWindow(), nullptr);
    cViewWindow next;
    next.Open(nullptr, "Emberlake", kMainRect);
    // The views are restored while this message is handled, but the result is false, so the
    // window's own processing goes on.
    EXPECT_FALSE(cViewMgr::MsgProc(&next, Message(cViewMessage::kCreate)));
    EXPECT_EQ(cViewMgr::GetAppWindow(), &next);
    // The window was opened at kMainRect, so this position can only come from the saved one.
    EXPECT_EQ(next.GetRect(), (cViewRect {30, 40, 670, 520}));
    auto* const restored = static_cast<tProbeView*>(cViewMgr::FindActive("Every"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->window.GetRect(), (cViewRect {10, 20, 330, 220}));
    EXPECT_EQ(restored->zoom, 9);
    EXPECT_EQ(restored->shown.size(), 1u);
    EXPECT_NE(cViewMgr::FindActive("Third"), nullptr);
    EXPECT_EQ(cViewMgr::FindActive("Slow"), nullptr);
    // The restored views have this local window as their parent, so they go first; the message
    // after it makes the manager forget the window before it leaves scope.
    CloseEveryView();
    cViewMgr::MsgProc(&next, Message(cViewMessage::kDestroy));
}

TEST_F(cViewMgrTest, ASavedVisibleMemoryViewOpensAtStartUpAtItsSavedPosition)
{
    // Detaches the window the fixture made, so that a second creation reads the placements saved
    // below.
    cViewMgr::MsgProc(&main, Message(cViewMessage::kDestroy));
    Save({"Memory", {5, 6, 305, 206}, true});
    Save({"Gone", {0, 0, 10, 10}, true}); // no view of that name any more
    // Saved as hidden, so its placement alone must not open it.
    Save({"Third", {0, 0, 10, 10}, false});
    CreateMainWindow();
    cView* const memory = cViewMgr::FindActive("Memory");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->GetWindow()->GetRect(), (cViewRect {5, 6, 305, 206}));
    EXPECT_EQ(cViewMgr::FindActive("Third"), nullptr);
}

TEST_F(cViewMgrTest, TheCommandLineReplacesTheSavedLeftAndTopOfTheMainWindow)
{
    cViewMgr::MsgProc(&main, Message(cViewMessage::kDestroy));
    Save({"AppWindow", {100, 50, 900, 650}, false});
    // Static storage keeps the text valid after the test returns.
    static char line[] = "/left 10";
    cSetCommandLine(line);
    CreateMainWindow();
    // Left comes from the command line and top from the saved value. The saved size of 800 by 600
    // is not used: 10 + 640 = 650 and 50 + 480 = 530.
    EXPECT_EQ(main.GetRect(), (cViewRect {10, 50, 650, 530})); // moved, size kept

    // Without all four values the main window stays where it is.
    cViewMgr::MsgProc(&main, Message(cViewMessage::kDestroy));
    cRegistryKey("Views\\AppWindow").Delete("Right");
    // Undoes the move made above, so that any new move would show. The command line still asks for
    // left 10, and even that is not applied without a complete saved placement.
    main.SetRect(kMainRect);
    CreateMainWindow();
    EXPECT_EQ(main.GetRect(), kMainRect);
}

TEST_F(cViewMgrTest, ActivationBringsTheViewsAndThenTheMainWindowToTheTop)
{
    auto* const every = Open<tProbeView>("Every");
    auto* const third = Open<tProbeView>("Third");
    const unsigned int before = main.GetZOrder();
    cViewMessage deactivate = Message(cViewMessage::kActivateApp);
    EXPECT_TRUE(cViewMgr::MsgProc(&main, deactivate));
    // Deactivation raises nothing, so the view's window keeps its order of zero.
    EXPECT_EQ(every->window.GetZOrder(), 0u);

    cViewMessage activate = deactivate;
    activate.activating = true;
    cViewMgr::MsgProc(&main, activate);
    EXPECT_GT(every->window.GetZOrder(), before);
    EXPECT_GT(third->window.GetZOrder(), before);
    // A higher number is nearer the top; the main window is raised after the views and ends above
    // them.
    EXPECT_GT(main.GetZOrder(), every->window.GetZOrder());
    EXPECT_GT(main.GetZOrder(), third->window.GetZOrder());
}

TEST_F(cViewMgrTest, DeviceChangesAreForwardedAndOtherMessagesGoOn)
{
    int notified = 0;
    cSetDeviceChangeNotify(CountNotify, &notified);
    EXPECT_TRUE(cViewMgr::MsgProc(&main, Message(cViewMessage::kDeviceChange)));
    EXPECT_EQ(notified, 1);
    cSetDeviceChangeNotify(nullptr, nullptr);
    // Reported as handled even with no callback set.
    EXPECT_TRUE(cViewMgr::MsgProc(&main, Message(cViewMessage::kDeviceChange)));
    // False hands the message on to the window's usual processing.
    EXPECT_FALSE(cViewMgr::MsgProc(&main, Message(cViewMessage::kOther)));
}
