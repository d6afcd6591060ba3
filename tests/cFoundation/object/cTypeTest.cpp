/*
 * Checks the table of types: registration by id, the tree of parents and children, inherited
 * settings, flags, friendly names and the choice of types for menus. InitializeType enters a type
 * under its id and links it below its parent, and the tests then query the returned pointer or
 * walk the tree. Registered types stay for the rest of the run, so each test that adds types uses
 * ids of its own. Reusing one would return the earlier type unchanged.
 */
#include "cFoundation/object/cType.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cNamed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Types registered here by hand take ids from 720 to 729 and 690 to 696, which no class of the
// tests uses.

namespace {

// Siblings form a ring with no null at its end, so the walk stops when it is back at the first
// child. A parent without children gives a null first child and an empty list.
std::vector<const cType*> ChildrenOf(const cType* parent)
{
    std::vector<const cType*> children;
    const cType* const first = parent->GetFirstChildType();
    for (const cType* child = first; child != nullptr;) {
        children.push_back(child);
        child = child->GetNextSiblingType();
        // Tested after the step forward, because at the top of the first pass child equals first
        // as well.
        if (child == first) {
            break;
        }
    }
    return children;
}

} // namespace

TEST(cTypeTest, FoundationTypesAreRegisteredWhenTheLibraryLoads)
{
    // Looked up by id before anything asked for the classes' types.
    const cType* const base = cType::GetTypeFromId(1);
    const cType* const named = cType::GetTypeFromId(2);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(base, cBase::Type());
    EXPECT_EQ(named, cNamed::Type());

    EXPECT_STREQ(base->GetName(), "cBase");
    EXPECT_STREQ(base->GetFriendlyName(), "Base");
    EXPECT_EQ(base->GetParentType(), nullptr);
    // cBase has no function that makes objects, which is what abstract means here, whereas cNamed
    // has one.
    EXPECT_TRUE(base->IsAbstract());
    EXPECT_EQ(base->GetFlags(), 0u);
    EXPECT_EQ(base->GetDataDirectory(), nullptr);
    EXPECT_EQ(base->GetFileExtension(), nullptr);

    EXPECT_STREQ(named->GetName(), "cNamed");
    EXPECT_STREQ(named->GetFriendlyName(), "Named");
    EXPECT_EQ(named->GetTypeId(), 2u);
    EXPECT_EQ(named->GetParentType(), base);
    EXPECT_FALSE(named->IsAbstract());
    EXPECT_EQ(named->GetFlags(), 0u);
    EXPECT_TRUE(named->IsDerivedFrom(base));
    EXPECT_FALSE(base->IsDerivedFrom(named));
}

TEST(cTypeTest, ChildrenFormARingInRegistrationOrder)
{
    // The arguments are name, friendly name, id, parent, maker function, data folder, file
    // extension and flags. A null maker makes the type abstract.
    const cType* const parent = cType::InitializeType("tParent", "Parent", 720, cBase::Type(), nullptr, nullptr,
        nullptr, 0);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetFirstChildType(), nullptr);

    const cType* const first = cType::InitializeType("tFirst", "First", 721, parent, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(parent->GetFirstChildType(), first);
    EXPECT_EQ(first->GetNextSiblingType(), first); // a ring of one
    EXPECT_EQ(first->GetPrevSiblingType(), first);

    const cType* const second = cType::InitializeType("tSecond", "Second", 722, parent, nullptr, nullptr, nullptr, 0);
    const cType* const third = cType::InitializeType("tThird", "Third", 723, parent, nullptr, nullptr, nullptr, 0);
    // A new type joins at the end of the ring, so the first child remains the entry point.
    EXPECT_EQ(ChildrenOf(parent), (std::vector<const cType*> {first, second, third}));
    EXPECT_EQ(first->GetNextSiblingType(), second);
    EXPECT_EQ(third->GetNextSiblingType(), first);
    // The first child's previous sibling is the last child, so the end of the ring is one step
    // away.
    EXPECT_EQ(first->GetPrevSiblingType(), third);
    EXPECT_EQ(second->GetPrevSiblingType(), first);

    // A grandchild joins its own parent's ring, not the ring above.
    const cType* const grandchild = cType::InitializeType("tGrand", "Grand", 724, second, nullptr, nullptr, nullptr,
        0);
    EXPECT_EQ(ChildrenOf(second), std::vector<const cType*> {grandchild});
    EXPECT_EQ(ChildrenOf(parent).size(), 3u);
    EXPECT_TRUE(grandchild->IsDerivedFrom(parent));
    EXPECT_TRUE(grandchild->IsDerivedFrom(cBase::Type()));
    EXPECT_FALSE(grandchild->IsDerivedFrom(first));
    // A null ancestor is answered with false.
    EXPECT_FALSE(grandchild->IsDerivedFrom(nullptr));
}

TEST(cTypeTest, FolderExtensionAndFlagsComeFromTheParentUnlessGiven)
{
    const cType* const stored = cType::InitializeType("tStored", "Stored", 725, cBase::Type(), nullptr, "Things",
        "thg", cType::kFlag_External);
    // Null texts and flags of 0 mean "not given" and are taken from the parent.
    const cType* const inherits = cType::InitializeType("tInherits", "Inherits", 726, stored, nullptr, nullptr,
        nullptr, 0);
    const cType* const replaces = cType::InitializeType("tReplaces", "Replaces", 727, stored, nullptr, "Other",
        "oth", 8);
    ASSERT_NE(inherits, nullptr);
    ASSERT_NE(replaces, nullptr);

    EXPECT_STREQ(inherits->GetDataDirectory(), "Things");
    EXPECT_STREQ(inherits->GetFileExtension(), "thg");
    EXPECT_EQ(inherits->GetFlags(), cType::kFlag_External);
    EXPECT_TRUE(inherits->IsExternal());

    // Non-zero flags replace the parent's rather than adding to them.
    EXPECT_STREQ(replaces->GetDataDirectory(), "Other");
    EXPECT_STREQ(replaces->GetFileExtension(), "oth");
    EXPECT_EQ(replaces->GetFlags(), 8u);
    // The parent's external flag is gone, because 8 took the place of the whole flag word.
    EXPECT_FALSE(replaces->IsExternal());
}

TEST(cTypeTest, FirstRegistrationOfAnIdWins)
{
    const cType* const first = cType::InitializeType("tOnce", "Once", 728, cBase::Type(), nullptr, "A", "a", 4);
    // All arguments but the id differ from the first call, so any of them taken over would show in
    // the checks below.
    const cType* const again = cType::InitializeType("tTwice", "Twice", 728, cNamed::Type(),
        cNamed::GetNewFunc(), "B", "b", 1);
    // A repeated id is no error: the caller gets the existing type back.
    EXPECT_EQ(again, first);
    EXPECT_STREQ(again->GetName(), "tOnce");
    EXPECT_STREQ(again->GetFriendlyName(), "Once");
    EXPECT_EQ(again->GetParentType(), cBase::Type());
    EXPECT_TRUE(again->IsAbstract());
    EXPECT_STREQ(again->GetDataDirectory(), "A");
    EXPECT_EQ(again->GetFlags(), 4u);
    // Not added to the second parent's children either.
    for (const cType* child : ChildrenOf(cNamed::Type())) {
        EXPECT_NE(child, first);
    }
}

TEST(cTypeTest, IdsOutsideTheTableAreRefusedAndUnknown)
{
    const LogCapture log;
    // 0 and kNumTypes (750) are the nearest ids outside the valid range on either side.
    for (const unsigned int id : {0u, cType::kNumTypes, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(cType::InitializeType("tOutside", "Outside", id, cBase::Type(), nullptr, nullptr, nullptr, 0),
            nullptr)
            << id;
        EXPECT_EQ(cType::GetTypeFromId(id), nullptr) << id;
    }
    // Four messages for eight calls: refused registrations are logged, while looking up an unknown
    // id is silent.
    ASSERT_EQ(log.Messages().size(), 4u);
    // Message 1 belongs to the second id of the loop, kNumTypes.
    EXPECT_EQ(log.Messages()[1], "cType: [tOutside] has type id [750], outside 1 to 749.");
    // A slot inside the table that nobody registered is unknown as well.
    EXPECT_EQ(cType::GetTypeFromId(cType::kNumTypes - 1), nullptr);
}

TEST(cTypeTest, FlagQueries)
{
    // InitializeType returns a pointer to const, and SetFlag needs a type it can change.
    cType* const type = const_cast<cType*>(
        cType::InitializeType("tFlags", "Flags", 729, cBase::Type(), nullptr, nullptr, nullptr, 8 | 2));
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->CreatesInteractive());
    // The flags are 8 | 2 = 10. The mask 3 shares bit 2 with them and passes, while the mask 5
    // below shares none.
    EXPECT_TRUE(type->GetFlag(2 | 1)); // any bit of the mask
    EXPECT_FALSE(type->GetFlag(1 | 4));

    type->SetFlag(2, false);
    type->SetFlag(1 | 128, true);
    // Changing some bits leaves the others alone: 10 without 2 is 8, and adding 1 and 128 gives
    // 137.
    EXPECT_EQ(type->GetFlags(), 8u | 1u | 128u);
    // True although this type has no maker function, so the answer comes from the flags and does
    // not promise that New makes an object.
    EXPECT_TRUE(type->CreatesInteractive());
    EXPECT_TRUE(type->IsExternal());
}

TEST(cTypeTest, AbstractTypeMakesNoObject)
{
    const LogCapture log;
    EXPECT_EQ(cBase::Type()->New(nullptr, nullptr), nullptr);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "cType: [cBase] is abstract and makes no objects.");
}

TEST(cTypeTest, FriendlyNameDropsTheLowerCasePrefix)
{
    // Leading lower-case letters are dropped however many there are, up to the first other
    // character. A digit ends the prefix too, so "x9Digits" keeps its 9.
    const struct {
        const char* className;
        const char* expected;
    } cases[] = {
        {"eTextureGroup", "TextureGroup"},
        {"gcCinematicGroup", "CinematicGroup"},
        {"eFontGroup", "FontGroup"},
        {"cBase", "Base"},
        {"Upper", "Upper"},
        {"lowercase", ""},
        {"", ""},
        {"x9Digits", "9Digits"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(cType::MakeFriendlyName(c.className), c.expected) << c.className;
    }
    const char* const allLower = "prefixonly";
    // Pointers are compared here, not text: the result points into the argument, in this case at
    // the terminator after ten letters. It therefore lives no longer than the name passed in.
    EXPECT_EQ(cType::MakeFriendlyName(allLower), allLower + 10); // its own end
    EXPECT_EQ(cType::MakeFriendlyName(nullptr), nullptr);
    // Evaluated while compiling, which holds the function to being usable in constant expressions.
    static_assert(cType::MakeFriendlyName("eNavMeshGroup")[0] == 'N');
}

namespace {

// A maker that is not null keeps a type from being abstract. The menu test makes no objects, so
// returning null is enough.
cBase* tMakeNothing(cMemPool*, cBase*)
{
    return nullptr;
}

} // namespace

// A menu root (abstract) with: a plain type, a flagged one, one flagged but not made
// interactively, an abstract flagged base and its flagged and unflagged children.
TEST(cTypeTest, MenusOfferTypesThatAreMadeInteractivelyAndHoldEveryRequiredBit)
{
    const cType* const root = cType::InitializeType("tMenuRoot", "Root", 690, cBase::Type(), nullptr, nullptr,
        nullptr, 0);
    const cType* const plain = cType::InitializeType("tPlain", "Plain", 691, root, tMakeNothing, nullptr, nullptr, 0);
    const cType* const flagged = cType::InitializeType("tFlagged", "Flagged", 692, root, tMakeNothing, nullptr,
        nullptr, 128 | 8);
    // The pointer is not kept, because this type must be missing from every expected list, even
    // for mask 128, which it carries.
    cType::InitializeType("tHidden", "Hidden", 693, root, tMakeNothing, nullptr, nullptr,
        128 | cType::kFlag_NotInteractive);
    const cType* const base = cType::InitializeType("tFlaggedBase", "Flagged Base", 694, root, nullptr, nullptr,
        nullptr, 128);
    // Flags of 0 take over the 128 of the abstract base, so this type is offered for mask 128.
    const cType* const inherits = cType::InitializeType("tInherits128", "Inherits", 695, base, tMakeNothing, nullptr,
        nullptr, 0);
    // Its own 8 replaces the base's 128, so it is offered for mask 8 but not for 128.
    const cType* const other = cType::InitializeType("tOtherFlag", "Other", 696, base, tMakeNothing, nullptr, nullptr,
        8);
    ASSERT_NE(other, nullptr);

    struct tCase {
        unsigned int mask;
        std::vector<const cType*> offered; // in walk order
    };
    // Mask 0 requires no bit, yet leaves out the hidden type and the two abstract ones. Mask 128 |
    // 8 needs both bits, which only flagged has. An abstract base is not offered itself, but its
    // children are still visited, after the siblings registered before it.
    const tCase cases[] = {
        {0, {plain, flagged, inherits, other}},
        {128, {flagged, inherits}},
        {128 | 8, {flagged}},
        {8, {flagged, other}},
        {4, {}},
    };
    for (const tCase& c : cases) {
        std::vector<const cType*> offered;
        root->VisitOffered(c.mask, [&](const cType& type) { offered.push_back(&type); });
        EXPECT_EQ(offered, c.offered) << "mask " << c.mask;
        // The walk and the single query must agree on each type.
        for (const cType* type : offered) {
            EXPECT_TRUE(type->IsOffered(c.mask)) << type->GetName();
        }
    }
    // The root itself is visited first when it is offered.
    std::vector<const cType*> fromFlagged;
    flagged->VisitOffered(128, [&](const cType& type) { fromFlagged.push_back(&type); });
    EXPECT_EQ(fromFlagged, std::vector<const cType*> {flagged});
}
