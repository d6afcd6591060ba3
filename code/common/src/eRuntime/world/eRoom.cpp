/*
 * Stores and loads a room, keeps its static model in step with its template, and finds the room
 * that holds a point. Loading runs in two stages: the block is parsed into a StoredRoom, and only
 * a complete parse is moved into the members by ReadRoom. OnRead then calls Reset, which places
 * the model using the frame and template just loaded. Portals and portal words are parallel arrays
 * that must stay equal in length, because the cull looks up both by the same index.
 */
#include "eRuntime/world/eRoom.h"

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/system/eReadHandles.h"
#include "eRuntime/world/eRoomEnvironment.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <memory>

template class cReflected<eRoom, cObject>;
template class cReflected<eRoomGroup, cGroup>;

namespace {

// Bytes an embedded object takes at least: its type id.
constexpr unsigned int kMinEmbeddedSize = 4;

// Everything a room block holds, read aside so that a block that fails leaves the room as
// it was. Owned objects die with it unless the room takes them.
struct StoredRoom {
    // The owner goes to the volume array as in eRoom's own constructor, since the volumes are made
    // for the room and not for this temporary.
    explicit StoredRoom(cBase* owner) : fluidVolumes(owner) {}

    uint32_t flags = 0;
    mBox box;
    std::unique_ptr<eBspTree> bspTree;
    cArray<cHandleT<ePortal>> portals;
    cHandle reference;
    eRoomAABBTree childTree;
    cArray<cHandle> referenceList1;
    cArray<uint16_t> portalWords;
    mOCS frame;
    cArray<cHandle> referenceList2;
    cHandleT<eGeomTemplate> staticModelTemplate;
    cBaseArrayT<eFluidVolume> fluidVolumes;
    std::unique_ptr<cBase> lightGrid;
    std::unique_ptr<eGeom> staticModel;
};

// The BSP tree: embedded from version 4, in its old form before.
bool ReadBspTree(cReadBlock& block, cMemPool* pool, eRoom* room, std::unique_ptr<eBspTree>* out)
{
    eBspTree* tree = nullptr;
    const bool read = eBspTree::ReadOwned(block, pool, room, block.GetVersion() >= 4, &tree);
    // Handed over before the result is returned, so a tree left by a failed read is still freed
    // with the StoredRoom.
    out->reset(tree);
    return read;
}

// The fluid volumes: counted in the old form in versions 2 and 3, else the cBaseArray form.
// Every element must be a fluid volume, and none null: the room hands them out as such.
bool ReadFluidVolumes(cReadBlock& block, cMemPool* pool, eRoom* room, cBaseArrayT<eFluidVolume>* out)
{
    // Version 1 and versions from 4 on share the newer form; only 2 and 3 differ.
    const bool oldForm = block.GetVersion() == 2 || block.GetVersion() == 3;
    unsigned int count = 0;
    block.Read(count);
    // Bounds the loop before anything is created. With 40 bytes left, at most 10 volumes can fit,
    // so a damaged count fails at once. Dividing the bytes left, instead of multiplying the count,
    // cannot overflow.
    if (count > block.GetBytesLeft() / kMinEmbeddedSize) {
        cLogError_("eRoom: %u fluid volumes do not fit the %u bytes left in [%s].", count, block.GetBytesLeft(),
                   block.GetFile().GetFilename());
        return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        cBase* volume = nullptr;
        bool read = false;
        if (oldForm) {
            volume = eFluidVolume::New(pool, room);
            read = volume != nullptr && static_cast<eFluidVolume*>(volume)->ReadOld(block);
        } else {
            read = block.ReadBase(pool, room, volume, eFluidVolume::Type());
        }
        // Added before the result is checked, so the array also takes charge of a volume whose
        // read failed halfway.
        out->Add(volume);
        if (!read) {
            return false;
        }
        if (volume == nullptr) {
            cLogError_("eRoom: fluid volume %u of [%s] is none.", i, block.GetFile().GetFilename());
            return false;
        }
    }
    return true;
}

// The static model: made from its stored type, given its template before it reads.
bool ReadStaticModel(cReadBlock& block, cMemPool* pool, eRoom* room, const StoredRoom& stored,
                     std::unique_ptr<eGeom>* out)
{
    bool present = false;
    block.Read(present);
    // No model is a valid state, so this succeeds and leaves the pointer null.
    if (!present) {
        return true;
    }
    cBase* model = nullptr;
    if (!block.CreateBase(pool, room, model, eGeom::Type())) {
        return false;
    }
    out->reset(static_cast<eGeom*>(model));
    // Creation can succeed and still yield no object; that too counts as a room without a model.
    if (*out == nullptr) {
        return true;
    }
    (*out)->SetTemplate(stored.staticModelTemplate, false);
    // The model already sits in the unique_ptr, so a failed read frees it. Its transform is set
    // only after this, from the frame read earlier in the block.
    if (!(*out)->Read(block.GetFile(), pool)) {
        return false;
    }
    (*out)->SetLocalToWorld(stored.frame);
    return true;
}

// Takes the values in exactly the order WriteRoom puts them; a step moved in one must move in the
// other. Every failure returns at once and leaves the partly filled StoredRoom to clean up.
bool ReadStoredRoom(cReadBlock& block, cMemPool* pool, eRoom* room, StoredRoom* stored)
{
    block.Read(stored->flags);
    stored->box.Read(block);
    // A reference that names no loadable object reads as the empty handle; only counts and
    // indices the room cannot hold fail it.
    if (!ReadBspTree(block, pool, room, &stored->bspTree) || !eReadHandles(block, room, "eRoom", &stored->portals)) {
        return false;
    }
    stored->reference.ReadHeldBy(block, room);
    if (!stored->childTree.ReadHeldBy(block, room) || !eReadHandles(block, room, "eRoom", &stored->referenceList1) ||
        !stored->portalWords.Read(block)) {
        return false;
    }
    // GetPortal(i) and GetPortalWord(i) are used with the same i, so 3 portals with 2 words would
    // index past the end of the words.
    if (stored->portalWords.GetSize() != stored->portals.GetSize()) {
        cLogError_("eRoom: %d portal words for %d portals in [%s].", stored->portalWords.GetSize(),
                   stored->portals.GetSize(), block.GetFile().GetFilename());
        return false;
    }
    stored->frame.Read(block);
    if (!eReadHandles(block, room, "eRoom", &stored->referenceList2)) {
        return false;
    }
    stored->staticModelTemplate.ReadHeldBy(block, room);
    if (!ReadFluidVolumes(block, pool, room, &stored->fluidVolumes)) {
        return false;
    }
    // Older blocks hold no light grid and nothing is consumed for it. The pointer stays null, and
    // ReadRoom then replaces the room's grid with null.
    if (block.GetVersion() >= 3) {
        cBase* grid = nullptr;
        const bool read = block.ReadBase(pool, room, grid);
        stored->lightGrid.reset(grid);
        if (!read) {
            return false;
        }
    }
    // Comes last because it needs the template and the frame, both already in stored.
    return ReadStaticModel(block, pool, room, *stored, &stored->staticModel);
}

} // namespace

eRoom::eRoom(cBase* owner) : cReflected(owner), m_pBspTree(this), m_fluidVolumes(this), m_pLightGrid(this)
{
    m_frame.MakeIdentity();
    m_box.SetEmpty();
}

// The static model is held by a plain pointer, so it has to be deleted by hand here and wherever
// it is replaced.
eRoom::~eRoom() { delete m_pStaticModel; }

// Leaves m_pStaticModel out: each room deletes its own model, and copying the pointer would make
// two rooms delete one object. The target keeps its former model until Reset compares it with the
// copied template.
eRoom& eRoom::operator=(const eRoom& source)
{
    if (this == &source) {
        return *this;
    }
    cObject::operator=(source);
    m_frame = source.m_frame;
    m_roomFlags = source.m_roomFlags;
    m_box = source.m_box;
    m_pBspTree = source.m_pBspTree;
    m_portals = source.m_portals;
    m_portalWords = source.m_portalWords;
    m_reference = source.m_reference;
    m_childTree = source.m_childTree;
    m_fluidVolumes = source.m_fluidVolumes;
    m_referenceList1 = source.m_referenceList1;
    m_referenceList2 = source.m_referenceList2;
    m_environment = source.m_environment;
    m_staticModelTemplate = source.m_staticModelTemplate;
    m_bVisible = source.m_bVisible;
    m_bVisibleThisFrame = source.m_bVisibleThisFrame;
    m_nVisitStamp = source.m_nVisitStamp;
    m_bTraversing = source.m_bTraversing;
    m_pRoomSet = source.m_pRoomSet;
    m_pUserObject = source.m_pUserObject;
    m_pWorld = source.m_pWorld;
    m_pLightGrid = source.m_pLightGrid;
    m_pNextRoom = source.m_pNextRoom;
    m_pPrevRoom = source.m_pPrevRoom;
    m_pGeomLinks = source.m_pGeomLinks;
    m_pStaticGeomLinks = source.m_pStaticGeomLinks;
    m_pVolumeLinks = source.m_pVolumeLinks;
    return *this;
}

// The rows stand in the visit's order; one form stores them all.
const cFields& eRoom::Fields()
{
    using T = eRoom;
    // The handle rows are marked NotStored because WriteRoom and ReadRoom carry the data. A new
    // stored member needs a place in WriteRoom, StoredRoom, ReadStoredRoom and ReadRoom. The
    // environment has a row but is in none of those, so loading leaves it as it was.
    static const cFieldTable<8> s_fields("General", cNamed::Properties(), {
        cField<&T::m_portals>().NotStored(),
        cField<&T::m_childTree>().NotStored(),
        cField<&T::m_reference>().NotStored(),
        cField<&T::m_referenceList1>().NotStored(),
        cField<&T::m_referenceList2>().NotStored(),
        cField<&T::m_environment>().NotStored(),
        cField<&T::m_staticModelTemplate>().NotStored(),
        cStoredForm<&T::WriteRoom, &T::ReadRoom>(),
    }, cEmptyGroup::kShown);
    return s_fields;
}

void eRoom::WriteRoom(cWriteBlock& block) const
{
    block.Write(m_roomFlags);
    m_box.Write(block);
    m_pBspTree.Write(block);
    m_portals.Write(block);
    m_reference.Write(block);
    m_childTree.Write(block);
    m_referenceList1.Write(block);
    m_portalWords.Write(block);
    m_frame.Write(block);
    m_referenceList2.Write(block);
    m_staticModelTemplate.Write(block);
    m_fluidVolumes.Write(block);
    m_pLightGrid.Write(block);
    // The flag lets ReadStaticModel tell a missing model from one that follows.
    block.Write(m_pStaticModel != nullptr);
    if (m_pStaticModel != nullptr) {
        block.WriteBase(m_pStaticModel);
    }
}

bool eRoom::ReadRoom(cReadBlock& block)
{
    StoredRoom stored(this);
    // Up to here only the temporary has been filled, so returning false leaves the room's stored
    // members unchanged.
    if (!ReadStoredRoom(block, cMemPool::GetPoolFromPtr(this), this, &stored)) {
        return false;
    }
    m_roomFlags = stored.flags;
    m_box = stored.box;
    // release() gives up the temporary's claim, so the tree is not freed again when stored goes
    // out of scope.
    m_pBspTree = stored.bspTree.release();
    m_portals = stored.portals;
    m_reference = stored.reference;
    m_childTree = stored.childTree;
    m_referenceList1 = stored.referenceList1;
    m_portalWords = stored.portalWords;
    m_frame = stored.frame;
    m_referenceList2 = stored.referenceList2;
    m_staticModelTemplate = stored.staticModelTemplate;
    m_fluidVolumes = stored.fluidVolumes;
    m_pLightGrid = stored.lightGrid.release();
    // The old model is deleted before the pointer is overwritten, or it would leak; deleting null
    // does nothing.
    delete m_pStaticModel;
    m_pStaticModel = stored.staticModel.release();
    return true;
}

bool eRoom::OnRead(unsigned int /*version*/)
{
    // Passing false skips cObject::Reset, so only the static model is brought in line with the
    // loaded data.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

void eRoom::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    const eGeomTemplate* const geomTemplate = m_staticModelTemplate.Get();
    // A model that already uses the template is kept, including one loaded with an empty template
    // when the room's is empty too. Otherwise CreateAndResetInstance works on the pointer itself,
    // which may be null afterwards, hence the check that follows.
    if (m_pStaticModel != nullptr && m_pStaticModel->GetTemplate() == geomTemplate) {
        m_pStaticModel->SetTemplate(m_staticModelTemplate, true);
    } else {
        eGeomTemplate::CreateAndResetInstance(pool, this, geomTemplate, &m_pStaticModel);
    }
    if (m_pStaticModel != nullptr) {
        m_pStaticModel->SetLocalToWorld(m_frame);
        m_pStaticModel->SetScale(1.0f, eGeom::kGeomScaleAxes);
    }
}

bool eRoom::ContainsOwn(const mVec3& point) const
{
    const bool inBox = point.x >= m_box.min.x && point.x <= m_box.max.x && point.y >= m_box.min.y &&
                       point.y <= m_box.max.y && point.z >= m_box.min.z && point.z <= m_box.max.z;
    // The box is a cheap first test with its bounds counted as inside; the BSP tree decides. A
    // room without a tree contains no point by itself.
    return inBox && m_pBspTree.Get() != nullptr && m_pBspTree->Contains(point);
}

cHandleT<eRoom> eRoom::Contains(const mVec3& point) const
{
    // The child tree calls Contains on its rooms, and this room can be reached again that way. The
    // flag makes such an inner call skip the tree and answer from its own volume, which ends the
    // recursion. Children are asked first, so a point in both a child and its parent yields the
    // child.
    if (HasChildren() && !m_bInContains) {
        m_bInContains = true;
        const cHandleT<eRoom> child = m_childTree.Contains(point);
        m_bInContains = false;
        if (child.Get() != nullptr) {
            return child;
        }
    }
    return ContainsOwn(point) ? cHandleT<eRoom>(this) : cHandleT<eRoom>();
}

const eBspTree* eRoom::GetBspTree() const { return m_pBspTree.Get(); }

void eRoom::SetBspTree(eBspTree* tree) { m_pBspTree = tree; }

// Grows both arrays by one, so the new portal and its word share the index count. Adding to only
// one would make a stored room fail ReadStoredRoom's size check.
void eRoom::AddPortal(cHandleT<ePortal> portal, uint16_t word)
{
    const int count = m_portals.GetSize();
    m_portals.SetSize(count + 1, portal);
    m_portalWords.SetSize(count + 1, word);
}

const eFluidVolume* eRoom::GetFluidVolume(int index) const { return m_fluidVolumes.Get(index); }

void eRoom::AddFluidVolume(eFluidVolume* volume) { m_fluidVolumes.Add(volume); }
