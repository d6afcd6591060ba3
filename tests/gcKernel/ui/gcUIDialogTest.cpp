// Dialogs: the type records of the dialog and its group, the defaults and the setters' rules,
// the control table and its handles, neighbours that leave with their widget, a group's
// widgets made and found by handle, widgets that take the dialog of their groups, the stored
// form scaled to the screen, old versions and bad blocks, and the dialog's own messages.

#include "script/StateMachineTestSupport.h"

#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using M = gcStateMessages;

// Dialogs made through Dialog() belong to the fixture and are deleted in its destructor. The
// screen height is a global of the renderer, so the fixture pins it to 720, at which authored and
// live sizes are equal, and puts the old value back for the tests that follow.
class gcUIDialogTest : public StateMachineTest {
protected:
    // m_savedHeight is initialized before this body runs, so it holds the height from before the
    // 720 is written.
    gcUIDialogTest() { eVideoPlatform::s_nBufferHeight = 720; }
    ~gcUIDialogTest() override
    {
        // The newest dialog goes first, so a copy is gone before the dialog it was copied from.
        // The derived destructor runs before the base fixture's members are torn down, so the pool
        // is still there for these deletes.
        for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
            delete *it;
        }
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
    }

    // Makes a dialog without a name that is not filed in the object table, which is enough for a
    // test that reaches it by pointer. The neighbour test needs a filed one and uses MakeLive
    // instead. The caller must not delete the result.
    gcUIDialog* Dialog()
    {
        m_dialogs.push_back(gcUIDialog::New(&m_pool, nullptr));
        return m_dialogs.back();
    }

    // A group of one cell placed last in cell of parent, registered in dialog.
    static gcUIWidgetGroup* AddGroup(gcUIDialog* dialog, gcUIWidgetGroup& parent, gcUICell cell)
    {
        // The group is taken from whichever pool the dialog lives in, so the helper works alike
        // for dialogs of Dialog() and of MakeLive.
        gcUIWidgetGroup* const group = gcUIWidgetGroup::New(cMemPool::GetPoolFromPtr(dialog), nullptr);
        // One cell is what lets a further AddGroup nest a group in cell (0, 0) of this one.
        group->SetDimensions(1, 1);
        parent.InsertInDrawOrder(cell, group, nullptr);
        group->InsertIntoDialog(dialog);
        return group;
    }

    std::string Path() const { return m_folder.Path("dialog.dat"); }

    std::vector<gcUIDialog*> m_dialogs;
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

// The numeric ids are checked against the static type records because a lookup by number has to
// give the very same record, not merely one of the same name.
TEST_F(gcUIDialogTest, TheDialogAndItsGroupAreTheClassesThemselves)
{
    const cType* const type = cType::GetTypeFromId(129);
    // An ASSERT, because the lines below go through the pointer.
    ASSERT_EQ(type, gcUIDialog::Type());
    EXPECT_STREQ(type->GetName(), "gcUIDialog");
    EXPECT_STREQ(type->GetFriendlyName(), "Dialog");
    EXPECT_EQ(type->GetParentType()->GetTypeId(), 3u);
    EXPECT_STREQ(type->GetDataDirectory(), "Dialogs");
    EXPECT_STREQ(type->GetFileExtension(), "dlg");
    EXPECT_FALSE(type->IsAbstract());
    EXPECT_EQ(cType::GetTypeFromId(139), gcUIDialogGroup::Type());
    EXPECT_STREQ(gcUIDialogGroup::Type()->GetName(), "gcUIDialogGroup");
    EXPECT_EQ(cType::GetTypeFromId(133), gcUIWidgetGroup::Type());
    EXPECT_EQ(cType::GetTypeFromId(132), gcUIWidget::Type());
    EXPECT_TRUE(gcUIWidget::Type()->IsAbstract());

    // The reference finds a dialog as the class.
    gcUIDialog* const dialog = Dialog();
    SetParticipants({dialog});
    // The frame is not passed to Get. It is a named local so that it is still alive when the
    // reference is evaluated, and it is built once the dialog is already among the participants.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    gcDesiredUIDialog reference(nullptr);
    EXPECT_EQ(reference.Get(false), dialog);
}

// The setters answer a bad value without an error: an index out of range is dropped, while an
// opacity or a column count too large is brought down to its limit.
TEST_F(gcUIDialogTest, DefaultsAndTheSettersRules)
{
    gcUIDialog* const dialog = Dialog();
    EXPECT_TRUE(dialog->GetFlag(gcUIDialog::kPausesGame) && dialog->GetFlag(gcUIDialog::kFullScreen));
    EXPECT_EQ(dialog->GetMaxSpawned(), 1);
    // The fixture's 720-line screen scales by 1, so the default size reads back as authored. At
    // 1080 lines the same size would be 960 x 720.
    EXPECT_EQ(dialog->GetSize(), mVec2(640.0f, 480.0f));
    EXPECT_EQ(dialog->GetWidgetGroup().GetOwner(), dialog);
    EXPECT_EQ(dialog->GetWidgetGroup().GetDialog(), dialog);
    EXPECT_FALSE(dialog->GetWidgetGroup().IsInitiallyVisible()) << "the root is shown with the dialog";

    dialog->SetParam(1, 4.0f);
    // Index 3 lies outside the parameters, so the 9 is not kept and reading the index gives 0. The
    // temp write at -1 is there to show that it does not spill into temp 0.
    dialog->SetParam(3, 9.0f);
    dialog->SetTemp(-1, 9.0f);
    EXPECT_EQ(dialog->GetParam(1), 4.0f);
    EXPECT_EQ(dialog->GetParam(3), 0.0f);
    EXPECT_EQ(dialog->GetTemp(0), 0.0f);
    dialog->SetOpacity(1.5f);
    EXPECT_EQ(dialog->GetOpacity(), 1.0f);

    // The flag owns the size of the sprite array: setting it makes room for 3 x 3 = 9 sprites and
    // clearing it empties the array again.
    dialog->SetFlag(gcUIDialog::kResizable3x3, true);
    EXPECT_EQ(dialog->GetResizableSprites().GetSize(), 9);
    dialog->SetFlag(gcUIDialog::kResizable3x3, false);
    EXPECT_EQ(dialog->GetResizableSprites().GetSize(), 0);
    dialog->SetControlResizablesEnabled(true);
    EXPECT_TRUE(dialog->GetControlResizablesEnabled());
    // Nine columns are cut to 8, and the sprite array follows the cut value: 2 x 8 = 16, not 18. A
    // stored block with 9 rows is treated differently, as its read fails.
    dialog->SetLayout(2, 9);
    EXPECT_EQ(dialog->GetLayoutCols(), 8);
    EXPECT_EQ(dialog->GetSprites().GetSize(), 16);
}

// A handle holds a slot index and a tag. Looking it up plainly needs both to match, while a lookup
// with an offset adds to the index and takes whatever widget is in that slot.
TEST_F(gcUIDialogTest, TheControlTableGivesHandlesThatResolveOnlyWithTheirTag)
{
    gcUIDialog* const dialog = Dialog();
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    root.SetDimensions(1, 3);
    // Slots are given in the order of registering, whatever the nesting: a gets 0, b gets 1 and
    // inner, though it sits inside b, gets 2. So a's handle with offset 2 reaches inner, and
    // offset 3 falls past the end.
    gcUIWidgetGroup* const a = AddGroup(dialog, root, gcUICell(0, 0));
    gcUIWidgetGroup* const b = AddGroup(dialog, root, gcUICell(0, 1));
    gcUIWidgetGroup* const inner = AddGroup(dialog, *b, gcUICell(0, 0));
    ASSERT_EQ(dialog->GetNumControls(), 3);
    EXPECT_EQ(a->GetHandle().GetIndex(), 0);
    EXPECT_EQ(inner->GetDialog(), dialog);
    EXPECT_EQ(dialog->GetControl(a->GetHandle()), a);
    EXPECT_EQ(dialog->GetControl(a->GetHandle(), 2), inner) << "an offset skips the tag";
    // Flipping this bit changes the tag and leaves the index at 0, so the slot is in use and the
    // lookup still has to fail.
    EXPECT_EQ(dialog->GetControl(cSubHandleT<gcUIWidget>(a->GetHandle().GetValue() ^ 0x20000u)), nullptr);
    EXPECT_EQ(dialog->GetControl(cSubHandleT<gcUIWidget>()), nullptr);
    EXPECT_EQ(dialog->GetControl(a->GetHandle(), 3), nullptr);
    a->SetFocusable(true, false);
    EXPECT_EQ(dialog->FindControl(gcUIWidget::kFocusable), a);

    // Destroying a group takes its widgets' slots with it; the table loses its empty end.
    dialog->DestroyControl(b->GetHandle());
    EXPECT_EQ(root.GetCellWidget(gcUICell(0, 1)), nullptr);
    EXPECT_EQ(dialog->GetNumControls(), 1);
    EXPECT_EQ(dialog->GetControl(a->GetHandle()), a);

    // A destroyed slot is taken again first.
    gcUIWidgetGroup* const c = AddGroup(dialog, root, gcUICell(0, 2));
    // CreateControl fills a slot without being given a cell. Slot 1 has just gone to c, so the new
    // widget gets 2. A type that is not a widget gives an empty handle.
    const cSubHandleT<gcUIWidget> made = dialog->CreateControl(gcUIWidgetGroup::Type());
    EXPECT_EQ(c->GetHandle().GetIndex(), 1);
    EXPECT_EQ(made.GetIndex(), 2);
    EXPECT_TRUE(dialog->CreateControl(gcUIDialog::Type()).IsEmpty()) << "not a widget";
    // Slot 0 is freed while 1 and 2 are in use, so the count stays 3 and index 0 reads as null.
    // The count is therefore a bound on the index, not the number of live widgets, and a loop over
    // it has to expect null.
    dialog->DestroyControl(a->GetHandle());
    EXPECT_EQ(dialog->GetNumControls(), 3) << "only the end shrinks";
    EXPECT_EQ(dialog->GetControlByIndex(0), nullptr);
}

// Neighbours resolve in their dialog; a widget destroyed or taken out of its cell is no
// longer any other widget's neighbour, and the links to the others stay.
TEST_F(gcUIDialogTest, AWidgetLeavingItsCellIsNoLongerAnyonesNeighbour)
{
    using W = gcUIWidget;
    // MakeLive files the dialog in the object table, which neighbour lookup depends on. The dialog
    // is not added to m_dialogs, so this fixture's destructor does not delete it.
    gcUIDialog* const dialog = MakeLive<gcUIDialog>("Menu");
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    root.SetDimensions(1, 3);
    gcUIWidgetGroup* const left = AddGroup(dialog, root, gcUICell(0, 0));
    gcUIWidgetGroup* const middle = AddGroup(dialog, root, gcUICell(0, 1));
    gcUIWidgetGroup* const right = AddGroup(dialog, root, gcUICell(0, 2));
    // Three links lead to middle, two of them from the same widget, and two lead to right.
    // Destroying middle must clear exactly the first three, so a search that stopped at the first
    // link found in a widget would fail here.
    left->SetNeighbor(W::kRight, middle->GetHandle());
    left->SetNeighbor(W::kLeft, right->GetHandle());
    right->SetNeighbor(W::kLeft, middle->GetHandle());
    right->SetNeighbor(W::kDown, middle->GetHandle());
    middle->SetNeighbor(W::kRight, right->GetHandle());
    EXPECT_EQ(left->GetNeighborWidget(W::kRight), middle);
    EXPECT_EQ(left->GetNeighborWidget(W::kUp), nullptr);

    dialog->DestroyControl(middle->GetHandle());
    EXPECT_TRUE(left->GetNeighbor(W::kRight).IsEmpty());
    EXPECT_TRUE(right->GetNeighbor(W::kLeft).IsEmpty());
    EXPECT_TRUE(right->GetNeighbor(W::kDown).IsEmpty());
    EXPECT_EQ(left->GetNeighborWidget(W::kLeft), right) << "a link to another widget stays";

    // Here the widget survives and its handle still resolves, yet the link to it is cleared. What
    // ends a neighbour link is leaving the cell, not losing the slot.
    right->Detach();
    EXPECT_TRUE(left->GetNeighbor(W::kLeft).IsEmpty());
    EXPECT_EQ(dialog->GetControl(right->GetHandle()), right) << "detached, still in the table";

    // A neighbour in a dialog that the object table does not hold resolves to nothing.
    gcUIDialog* const unfiled = Dialog();
    unfiled->GetWidgetGroup().SetDimensions(1, 2);
    gcUIWidgetGroup* const a = AddGroup(unfiled, unfiled->GetWidgetGroup(), gcUICell(0, 0));
    gcUIWidgetGroup* const b = AddGroup(unfiled, unfiled->GetWidgetGroup(), gcUICell(0, 1));
    // Both groups are registered and the link is set just as above, so the null that follows comes
    // from the dialog being absent from the object table.
    a->SetNeighbor(W::kRight, b->GetHandle());
    EXPECT_EQ(a->GetNeighborWidget(W::kRight), nullptr);
}

// A group makes widgets of a type in its cells, each after the one given or last, and finds
// a widget's cell by its handle.
TEST_F(gcUIDialogTest, AGroupMakesWidgetsInItsCellsAndFindsThemByHandle)
{
    gcUIDialog* const dialog = Dialog();
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    root.SetDimensions(2, 2);
    const gcUICell cell(1, 0);
    // An empty handle as the last argument means the end of the cell's chain. The calls make
    // first, then last, then one right after first, so the chain reads first, between, last
    // although between was made third.
    const cSubHandleT<gcUIWidget> first = root.CreateCellWidget(cell, gcUIWidgetGroup::Type(), {});
    const cSubHandleT<gcUIWidget> last = root.CreateCellWidget(cell, gcUIWidgetGroup::Type(), {});
    const cSubHandleT<gcUIWidget> between = root.CreateCellWidget(cell, gcUIWidgetGroup::Type(), first);
    // GetCellWidget gives the start of the chain and GetNextZWidget walks on from there, so the
    // order is checked through pointers resolved from the handles.
    gcUIWidget* const head = dialog->GetControl(first);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(root.GetCellWidget(cell), head);
    EXPECT_EQ(head->GetNextZWidget(), dialog->GetControl(between));
    EXPECT_EQ(dialog->GetControl(between)->GetNextZWidget(), dialog->GetControl(last));
    EXPECT_EQ(head->GetOwner(), &root);
    EXPECT_EQ(head->GetDialog(), dialog);

    gcUICell found;
    EXPECT_TRUE(root.FindWidgetCell(last, &found));
    EXPECT_EQ(found, cell);
    // The index is still that of a widget in the cell, so the search has to compare the tag too.
    EXPECT_FALSE(root.FindWidgetCell(cSubHandleT<gcUIWidget>(last.GetValue() ^ 0x20000u), &found)) << "a stale tag";
    // The refused type must leave nothing behind, which the count of 3 on the next line confirms.
    EXPECT_TRUE(root.CreateCellWidget(cell, gcUIDialog::Type(), {}).IsEmpty()) << "not a widget";
    EXPECT_EQ(root.GetNumCellWidgets(cell), 3);
    // A group in no dialog has no control table to register a widget in, so it makes none, even
    // though its cell exists. It was never placed anywhere, so the test deletes it itself.
    gcUIWidgetGroup* const loose = gcUIWidgetGroup::New(&m_pool, nullptr);
    loose->SetDimensions(1, 1);
    EXPECT_TRUE(loose->CreateCellWidget(gcUICell(0, 0), gcUIWidgetGroup::Type(), {}).IsEmpty()) << "no dialog";
    delete loose;
}

TEST_F(gcUIDialogTest, AWidgetsEventsCarryItsDialogsParticipants)
{
    gcUIDialog* const dialog = Dialog();
    gcEnumeration* const first = MakeLive<gcEnumeration>("First");
    gcEnumeration* const second = MakeLive<gcEnumeration>("Second");
    dialog->SetParticipants(first, second);
    dialog->GetWidgetGroup().SetDimensions(1, 1);
    gcUIWidgetGroup* const group = AddGroup(dialog, dialog->GetWidgetGroup(), gcUICell(0, 0));
    gcEventParams params;
    // The widget names itself as initiator and takes the participants from its dialog. Asking the
    // dialog directly gives the same participants with the dialog as initiator.
    group->GetEventParams(&params);
    EXPECT_EQ(params.initiator, group);
    EXPECT_EQ(params.participants[0], first);
    EXPECT_EQ(params.participants[1], second);
    dialog->GetEventParams(&params);
    EXPECT_EQ(params.initiator, dialog);
    EXPECT_EQ(params.participants[1], second);

    gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
    handler->SetMessage(Sys(M::kUIUpdate));
    handler->SetAction(gcMessageHandler::kEvent);
    tStep* const step = tStep::New(&m_pool, nullptr);
    step->tag = "update";
    step->result = 7.0f;
    handler->GetEvent()->GetExpressions().AddExpression(step);
    dialog->GetMessageHandlers().Add(handler);
    EXPECT_FALSE(dialog->IsUpdateEmpty(false));
    EXPECT_TRUE(dialog->IsUpdateEmpty(true));
    // params was last filled by the dialog's own GetEventParams, so the message goes out with the
    // dialog as initiator. The 7 returned by Send is the result of the one step in the handler's
    // event.
    EXPECT_EQ(dialog->Send(Sys(M::kUIUpdate), params, m_data), 7.0f);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"update"});
    EXPECT_EQ(gcUIDialog::s_pCurDialog, nullptr) << "restored after the send";
}

// The path runs from a built dialog through a file into authored, from there through the file
// again into read, and at last by assignment into copy. Handles must mean the same widgets at
// every stage.
TEST_F(gcUIDialogTest, TheStoredFormKeepsTheTreeAndItsHandlesAndScalesToTheScreen)
{
    gcUIDialog* const dialog = Dialog();
    dialog->SetName("Menu");
    dialog->SetFlag(gcUIDialog::kSpawnable, true);
    dialog->SetLayout(1, 2);
    dialog->SetTransition(gcUIDialog::kOffset);
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    root.SetDimensions(2, 1);
    AddGroup(dialog, root, gcUICell(0, 0));
    gcUIWidgetGroup* const bottom = AddGroup(dialog, root, gcUICell(1, 0));
    // What is stored is a handle, not a pointer, so it is worth something after the read only if
    // the widget in cell (1, 0) comes back in the same slot with the same tag.
    dialog->SetInitiallyFocusedControl(bottom->GetHandle());
    // Authored on a 720-line screen, where the live values are the authored ones, and read
    // on a 1080-line one.
    gcUIDialog* const authored = Dialog();
    ASSERT_TRUE(StoreAndRead(Path(), *dialog, *authored));
    // The file now holds what has already been read once and written again, so the checks below
    // cover two trips.
    WriteDataFile(Path(), [&](cFile& file) { authored->Write(file); });

    // The height changes between writing and reading. The live size is scaled by 1080 / 720 = 1.5,
    // from 640 x 480 to 960 x 720, while the authored size stays as it was.
    eVideoPlatform::s_nBufferHeight = 1080;
    gcUIDialog* const read = Dialog();
    {
        cFile file;
        ASSERT_TRUE(file.Open(Path().c_str()));
        ASSERT_TRUE(read->Read(file, cMemPool::GetPoolFromPtr(read)));
    }
    EXPECT_STREQ(read->GetName(), "Menu");
    EXPECT_TRUE(read->IsSpawnable());
    EXPECT_EQ(read->GetTransition(), gcUIDialog::kOffset);
    EXPECT_EQ(read->GetSprites().GetSize(), 2);
    EXPECT_EQ(read->GetSize(), mVec2(960.0f, 720.0f));
    EXPECT_EQ(read->GetAuthoredSize(), mVec2(640.0f, 480.0f));
    // The two added groups are counted and the root is not: it belongs to the dialog itself, and
    // its handle is empty.
    ASSERT_EQ(read->GetNumControls(), 2);
    gcUIWidget* const focused = read->GetControl(read->GetInitiallyFocusedControl());
    ASSERT_NE(focused, nullptr) << "the stored handles resolve in the read dialog";
    EXPECT_EQ(read->GetWidgetGroup().GetCellWidget(gcUICell(1, 0)), focused);
    EXPECT_EQ(focused->GetDialog(), read);
    EXPECT_TRUE(read->GetWidgetGroup().GetHandle().IsEmpty());
    EXPECT_FALSE(read->GetWidgetGroup().IsInitiallyVisible());

    // A copy registers copies of the widgets under the same handles.
    gcUIDialog* const copy = Dialog();
    *copy = *read;
    gcUIWidget* const copied = copy->GetControl(read->GetInitiallyFocusedControl());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, focused);
    EXPECT_EQ(copied->GetDialog(), copy);
}

// A dialog block written field by field, of version and with the layout and counts given.
void WriteDialogBlock(cFile& file, gcUIDialog& source, unsigned int version, uint8_t rows, int32_t sprites,
                      int32_t controls)
{
    // The order of the writes below is the stored format, so a field moved here shifts everything
    // the reader takes after it. Fields that came with a later version are written just for
    // versions that have them.
    cWriteBlock block(file, version);
    // The qualified call writes the base class part alone. A plain source.Write would be virtual
    // and put a whole dialog block here.
    source.cObject::Write(file);
    block.Write(gcUIDialog::kDefaultFlags);
    // Version 10 carries the number of copies allowed. The 5 differs from the default of 1, so the
    // test can tell a value that was read from one left alone.
    if (version >= 10) {
        block.Write(5);
    }
    // The count is the caller's and need not agree with the widgets in the root group written
    // below, which is how a block with too few slots is made.
    block.Write(controls);
    block.Write(0u);
    source.GetWidgetGroup().Write(file);
    // The columns are always 1, so a well-formed block has as many sprites as rows.
    block.Write(rows);
    block.Write(static_cast<uint8_t>(1));
    block.Write(sprites);
    for (int i = 0; i < sprites; ++i) {
        cHandle().Write(block);
    }
    block.Write(0); // control 3x3 sprites
    block.Write(static_cast<int32_t>(eSprite::kUpperLeft));
    // The first two values are the offset, read back as (100, 50). The backdrop material sits
    // between the fourth and the fifth value, and 0.75 is exact in binary, so comparing with ==
    // finds the place.
    for (float value : {100.0f, 50.0f, 320.0f, 240.0f, 0.75f}) {
        if (value == 0.75f) {
            cHandle().Write(block); // backdrop material
        }
        block.Write(value);
    }
    block.Write(0); // message handlers
    if (version >= 8) {
        block.Write(static_cast<uint8_t>(gcUIDialog::kScale));
        {
            cWriteBlock time(file, 1);
            time.WriteBase(nullptr);
        }
        for (int i = 0; i < 4; ++i) {
            block.Write(1.0f);
        }
    }
    if (version >= 9) {
        cHandle().Write(block);
    }
    block.Write(0u);
}

TEST_F(gcUIDialogTest, OldVersionsReadAndBadBlocksFail)
{
    gcUIDialog* const source = Dialog();
    // A field missing from an old version keeps its default: version 7 has no transition and no
    // copy limit, version 8 has the transition alone, and version 10 has both, giving 5 and
    // kScale.
    const struct {
        unsigned int version;
        int maxSpawned;
        gcUIDialog::gcTransition transition;
    } old[] = {{7, 1, gcUIDialog::kNoTransition}, {8, 1, gcUIDialog::kScale}, {10, 5, gcUIDialog::kScale}};
    for (const auto& c : old) {
        SCOPED_TRACE(c.version);
        gcUIDialog* const dialog = Dialog();
        EXPECT_TRUE(WriteThenReadInOuterBlock(Path(), [&](cFile& file) { WriteDialogBlock(file, *source, c.version, 1, 1, 0); },
                                              [&](cFile& file) { return dialog->Read(file, &m_pool); }))
            << c.version;
        EXPECT_EQ(dialog->GetMaxSpawned(), c.maxSpawned) << c.version;
        EXPECT_EQ(dialog->GetTransition(), c.transition) << c.version;
        EXPECT_EQ(dialog->GetOffset(), mVec2(100.0f, 50.0f));
        EXPECT_EQ(dialog->GetOrigin(), eSprite::kUpperLeft);
    }

    // With the table above this marks the accepted versions: 7 and 10 are read, 6 and 11 are
    // refused. The other rows are version 10 with one bad count each, such as 2 rows by 1 column
    // with a single sprite, or a negative or huge number of controls.
    const struct {
        unsigned int version;
        uint8_t rows;
        int32_t sprites;
        int32_t controls;
        const char* log;
    } bad[] = {
        {11, 1, 1, 0, ""},
        {6, 1, 1, 0, ""},
        {10, 9, 9, 0, "has a 9 x 1 background"},
        {10, 2, 1, 0, "has no sprites for its 2 x 1 background"},
        {10, 1, 1, -1, "has -1 controls"},
        {10, 1, 1, 0x7FFFFFFF, "has 2147483647 controls"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.log);
        gcUIDialog* const dialog = Dialog();
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(Path(),
            [&](cFile& file) { WriteDialogBlock(file, *source, c.version, c.rows, c.sprites, c.controls); },
            [&](cFile& file) { return dialog->Read(file, &m_pool); }))
            << c.log;
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
}

// Every stored widget, nested ones too, names a slot of the stored control count; a widget
// past it fails the read and leaves the dialog without widgets.
TEST_F(gcUIDialogTest, AWidgetPastTheControlCountFailsTheRead)
{
    // Outer gets slot 0 and Inner slot 1, so the block needs a control count of at least 2. With
    // 1, Outer fits and Inner does not.
    gcUIDialog* const source = Dialog();
    source->GetWidgetGroup().SetDimensions(1, 1);
    gcUIWidgetGroup* const outer = AddGroup(source, source->GetWidgetGroup(), gcUICell(0, 0));
    outer->SetName("Outer");
    AddGroup(source, *outer, gcUICell(0, 0))->SetName("Inner");
    const struct {
        int32_t controls;
        const char* log; // null: the read succeeds
    } cases[] = {
        {2, nullptr},
        {1, "holds [Inner] at control 1 of a dialog of 1"},
        {0, "holds [Inner] at control 1 of a dialog of 0"}, // read before the group holding it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controls);
        gcUIDialog* const dialog = Dialog();
        const LogCapture log;
        const bool read = WriteThenReadInOuterBlock(Path(),
            [&](cFile& file) { WriteDialogBlock(file, *source, 10, 1, 1, c.controls); },
            [&](cFile& file) { return dialog->Read(file, &m_pool); });
        EXPECT_EQ(read, c.log == nullptr);
        if (c.log == nullptr) {
            EXPECT_EQ(dialog->GetNumControls(), 2);
            continue;
        }
        EXPECT_TRUE(log.Contains(c.log));
        // The failed read has to undo both the table and the root group's cells, or a cell would
        // go on pointing at a widget of the abandoned read.
        EXPECT_EQ(dialog->GetNumControls(), 0) << "nothing half-read stays";
        EXPECT_EQ(dialog->GetWidgetGroup().GetCellWidget(gcUICell(0, 0)), nullptr);
    }
}

} // namespace
