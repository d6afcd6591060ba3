/*
 * Describes the entity to the editor and to the object store, and looks after entities when memory
 * pools are reset. Fields() lists the editor's rows and names two stored forms, one for the
 * entity's own data and one for its model. ReadFields must come before ReadModel, which sets up
 * the model from the template that ReadFields has stored. The last functions walk the ring of
 * entities to drop pointers into a pool that is being reset, or to destroy dynamic instances whose
 * template goes away.
 */
#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcEvent.h"

#include "eRuntime/model/eSkin.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

namespace {

// Handles to data objects, as the editor shows them.
constexpr cPropertyKind kHandleKind = cPropertyKind_FirstReference;
constexpr double kMaxSkinIndex = 100.0;

// Calls visit(entity) for every entity of the ring, from its head; the next entity is taken
// before the call, so visit may destroy the one it is given.
template <class F>
void ForEachEntity(F&& visit)
{
    // The ring is closed, so coming back to the head ends the walk: with A and B, the entity after
    // B is A and the loop stops. A single entity is its own next and is visited once. The visit
    // must not destroy the entity that follows, which is already held in next.
    gcEntity* const head = gcEntity::GetFirstEntity();
    gcEntity* entity = head;
    while (entity != nullptr) {
        gcEntity* const next = entity->GetNextEntity();
        visit(*entity);
        entity = next != head ? next : nullptr;
    }
}

// The value stored in *field unless it is more than the replication carries (logged).
void SetReplicatedIndex(const gcEntity& entity, const char* what, int index, int max, uint8_t* field)
{
    // A refused index leaves the old value in place. The limit has to be 255 or less, or the cast
    // to a byte below would cut off accepted values.
    if (index < 0 || index > max) {
        cLogWarn_("gcEntity: [%s] refuses %s [%i]: the replication carries 0 to [%i].", entity.GetName(), what, index,
            max);
        return;
    }
    *field = static_cast<uint8_t>(index);
}

// The handle comes first and the state's id within the machine second; ReadStateRef depends on
// this order.
void WriteStateRef(const gcStateRef& state, cWriteBlock& block)
{
    state.handle.Write(block);
    block.Write(static_cast<unsigned int>(state.sub.GetValue()));
}

void ReadStateRef(cReadBlock& block, const gcEntity* holder, gcStateRef* out)
{
    out->handle.ReadHeldBy(block, holder);
    unsigned int sub = 0;
    block.Read(sub);
    out->sub = cSubHandleT<gcState>(sub);
}

// The own relationship lists as Write stores them (cArray's form), read aside with their
// handles held by holder; false, logged, for a count the block cannot hold.
bool ReadRelationshipSets(cReadBlock& block, const gcEntity* holder, cArray<cArray<cHandle>>* out)
{
    // The count comes from the stored data, so it is checked against the block before any memory
    // is taken for it.
    int lists = 0;
    if (!block.ReadCount(cArray<cHandle>::kStoredSize, cArray<cArray<cHandle>>::kMaxSize, "gcEntity",
            "relationship sets", &lists)) {
        return false;
    }
    out->SetSize(lists, cArray<cHandle>());
    // The size is compared again because the array may end up smaller than asked for, and the loop
    // below would then write past its end.
    if (out->GetSize() != lists) {
        return false;
    }
    for (int set = 0; set < lists; ++set) {
        int count = 0;
        if (!block.ReadCount(cHandle::kStoredSize, cArray<cHandle>::kMaxSize, "gcEntity", "relationships", &count)) {
            // A failure here leaves out partly filled, so the caller has to throw it away.
            return false;
        }
        cArray<cHandle>& values = (*out)[set];
        values.SetSize(count, cHandle());
        if (values.GetSize() != count) {
            return false;
        }
        for (int entry = 0; entry < count; ++entry) {
            values[entry].ReadHeldBy(block, holder);
        }
    }
    return true;
}

} // namespace

// The editor's records stand for accessors or for members whose block form is the entity's
// own (ReadFields): they are shown only. The members that reference objects follow as
// rows of their own, in the order they are visited.
const cFields& gcEntity::Fields()
{
    using E = gcEntity;
    // The 20 is the number of entries below: 13 editor rows and group starts, 2 stored forms and 5
    // member rows. An added entry needs a higher number. The template, the initial states, the
    // skin override and the message handlers are marked NotStored because WriteFields already
    // writes them. The table is static and built on the first call.
    static const cFieldTable<20, 3> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Field<&gcEntity::m_hTemplate>(kHandleKind, "Template",
            "Selects the entity template for this instance.")
            .Accepts(gcEntityTemplate::Type())
            .OnChanged<&gcEntity::OnTemplateChanged>()),
        cProperty(cPropertyDesc::ListAccessors<&gcEntity::SetRelationshipData, &gcEntity::GetRelationshipData,
            &gcEntity::GetNumRelationships>(kHandleKind, "Relationships", "", 0)
                .Accepts(cObject::Type())
                .ElementLabels<&gcEntity::GetRelationshipName>()),
        cProperty(cPropertyDesc::Field<&gcEntity::m_activationMask>(cPropertyKind_Bitmask, "Activation Mask",
            "Selects the activation groups to use for this instance.")
            .BitCount(32)),
        cGroupStart("Skin Setup"),
        cProperty(cPropertyDesc::Field<&gcEntity::m_hSkinOverride>(kHandleKind, "Skin Override",
            "Specifies an override skin to use for this instance.")
            .Accepts(eSkin::Type())),
        cProperty(cPropertyDesc::Field<&gcEntity::m_nSkin>(cPropertyKind_Int, "Skin",
            "Index into the set of skins for the model.")
            .Range(0.0, kMaxSkinIndex)
            .ApplicableIf<&gcEntity::HasNoSkinOverride>()),
        cProperty(cPropertyDesc::Accessors<&gcEntity::SetMaterialSetProperty, &gcEntity::GetMaterialSet>(
            cPropertyKind_Int, "Material Set", "Index into the material sets for the specified skin.")
            .Range(0.0, kMaxSkinIndex)),
        cProperty(cPropertyDesc::Accessors<&gcEntity::SetSurfaceSetProperty, &gcEntity::GetSurfaceSet>(
            cPropertyKind_Int, "Surface Set", "Index into the surface sets for the specified skin.")
            .Range(0.0, kMaxSkinIndex)),
        cGroupStart("Controller Setup"),
        cProperty(cPropertyDesc::Accessors<&gcEntity::SetInitialControllerIndex,
            &gcEntity::GetInitialControllerIndex>(cPropertyKind_Int, "Controller",
            "The initial primary controller to use.")
            .Choices<&gcEntity::BuildInitialControllerList>()
            .ApplicableIf<&gcEntity::HasTemplate>()
            .OnChanged<&gcEntity::OnInitialControllerChanged>()),
        cProperty(cPropertyDesc::Accessors<&gcEntity::SetLowLevelStateSelection,
            &gcEntity::GetLowLevelStateSelection>(cPropertyKind_Int, "Initial Low-Level State",
            "The initial low-level state to use.")
            .Choices<&gcEntity::BuildLowLevelStateList>()
            .ApplicableIf<&gcEntity::HasTemplate>()),
        cProperty(cPropertyDesc::Accessors<&gcEntity::SetHighLevelStateSelection,
            &gcEntity::GetHighLevelStateSelection>(cPropertyKind_Int, "Initial High-Level State",
            "The initial high-level state to use.")
            .Choices<&gcEntity::BuildHighLevelStateList>()
            .ApplicableIf<&gcEntity::HasTemplate>()),
        cProperty(cPropertyDesc::ListAccessors<&gcEntity::SetMessageHandlerProperty,
            &gcEntity::GetMessageHandlerProperty, &gcEntity::GetNumMessageHandlers>(cPropertyKind_SubObject,
            "Message Handlers", "", 0)
                .Accepts(gcMessageHandler::Type())
                .ElementLabels<&gcEntity::GetMessageHandlerName>()),
        cStoredForm<&E::WriteFields, &E::ReadFields>(),
        cStoredForm<&E::WriteModel, &E::ReadModel>(),
        cField<&E::m_hTemplate>().NotStored(),
        cField<&E::m_initialState>().NotStored(),
        cField<&E::m_hSkinOverride>().NotStored(),
        cField<&E::m_relationships>().NotStored(),
        cField<&E::m_messageHandlers>().NotStored(),
    });
    return s_fields;
}

// True only if the handle leads to a real eSkin; a handle to a missing object or one of another
// type counts as no override.
bool gcEntity::HasSkinOverride() const
{
    return m_hSkinOverride.GetIfA(eSkin::Type()) != nullptr;
}

void gcEntity::SetMaterialSetProperty(int index)
{
    // The limit of the replication decides here, whatever range the editor's row offers, since the
    // index must also reach other machines.
    SetReplicatedIndex(*this, "material set", index, kMaxReplicatedMaterialSet, &m_nMaterialSet);
}

void gcEntity::SetSurfaceSetProperty(int index)
{
    SetReplicatedIndex(*this, "surface set", index, kMaxReplicatedSurfaceSet, &m_nSurfaceSet);
}

gcMessageHandler* gcEntity::GetMessageHandlerProperty(int index) const
{
    return index >= 0 && index < m_messageHandlers.GetSize()
               ? const_cast<gcMessageHandler*>(m_messageHandlers.Get(index))
               : nullptr;
}

void gcEntity::SetMessageHandlerProperty(int index, gcMessageHandler* handler)
{
    // Replaces a handler in an existing slot only; an index past the end is ignored and does not
    // make the list grow.
    if (index >= 0 && index < m_messageHandlers.GetSize()) {
        m_messageHandlers.Set(index, handler);
    }
}

// The stored block

void gcEntity::WriteFields(cWriteBlock& block) const
{
    // The order and width of these writes are the stored format, and ReadFields follows them one
    // by one. Changing either makes existing blocks unreadable unless the reader tells the
    // versions apart.
    m_hTemplate.Write(block);
    // Stored as one byte. The reader casts it back to int8_t, so a negative index such as -1
    // survives the round trip.
    block.Write(static_cast<char>(m_nInitialController));
    m_hSkinOverride.Write(block);
    block.Write(m_nSkin);
    block.Write(m_nMaterialSet);
    block.Write(m_nSurfaceSet);
    m_activationMask.Write(block);
    m_model.GetLocalToWorld().Write(block); // the position, then the basis rows
    m_messageHandlers.Write(block);
    WriteStateRef(m_initialState[0], block);
    WriteStateRef(m_initialState[1], block);
    m_relationshipSets.Write(block);
}

// The model writes to the file behind the block and not through the block's own functions;
// ReadModel reads from the same place.
void gcEntity::WriteModel(cWriteBlock& block) const { m_model.Write(block.GetFile()); }

bool gcEntity::ReadModel(cReadBlock& block)
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    // The model needs its template before its data is read. Without an entity template it gets an
    // empty handle.
    m_model.SetTemplate(entityTemplate != nullptr ? cHandleT<eGeomTemplate>(entityTemplate->GetModelTemplate())
                                                  : cHandleT<eGeomTemplate>(),
        false);
    // Passing the pool this entity lives in makes the model allocate there, so that its memory has
    // the same lifetime as the entity.
    m_model.Read(block.GetFile(), cMemPool::GetPoolFromPtr(this)); // the model's own result leaves the entity's
    return true;
}

bool gcEntity::OnRead(unsigned int /*version*/)
{
    // Resets the entity within its own pool once it has been read. The version plays no part here,
    // as ReadFields deals with older blocks.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

// Reads into local variables and assigns the members only after the last read has succeeded, so a
// block that fails halfway does not leave a mix of old and new values in them. The message
// handlers are the exception: they are read straight into the member.
bool gcEntity::ReadFields(cReadBlock& block)
{
    cHandleT<gcEntityTemplate> entityTemplate;
    entityTemplate.ReadHeldBy(block, this);
    char initialController = -1;
    block.Read(initialController);
    cHandle skinOverride;
    skinOverride.ReadHeldBy(block, this);
    unsigned char skin = 0;
    unsigned char materialSet = 0;
    unsigned char surfaceSet = 0;
    block.Read(skin);
    block.Read(materialSet);
    block.Read(surfaceSet);
    cBitmask activationMask;
    activationMask.Read(block);
    // Version 13 stores two more words here, version 14 one; neither is used any more.
    for (unsigned int version = block.GetVersion(); version < kVersion; ++version) {
        // One word is skipped for each version below kVersion. The loop is tied to that constant,
        // so raising it would also skip a word in blocks that never had one, unless the loop gets
        // a fixed upper bound.
        unsigned int dropped = 0;
        block.Read(dropped);
    }
    mOCS frame;
    frame.Read(block);
    if (!m_messageHandlers.Read(block)) {
        // The list's length is not known after a failed read, so nothing behind it in the block
        // can be found.
        return false;
    }
    gcStateRef initialStates[2];
    ReadStateRef(block, this, &initialStates[0]);
    ReadStateRef(block, this, &initialStates[1]);
    cArray<cArray<cHandle>> relationshipSets;
    if (!ReadRelationshipSets(block, this, &relationshipSets)) {
        return false;
    }

    // Nothing below can fail, so these members change together.
    m_hTemplate = entityTemplate;
    m_nInitialController = static_cast<int8_t>(initialController);
    m_hSkinOverride = skinOverride;
    m_nSkin = skin;
    m_nMaterialSet = materialSet;
    m_nSurfaceSet = surfaceSet;
    m_activationMask = activationMask;
    m_model.SetLocalToWorld(frame);
    m_initialState[0] = initialStates[0];
    m_initialState[1] = initialStates[1];
    m_relationshipSets = relationshipSets;
    return true;
}

// References, pools, dynamic clean-up

void gcEntity::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    // Clears the pointer if the reset is about to delete its object; it would otherwise point into
    // freed memory.
    if (m_pCommonState != nullptr && cObject::WillBeDeleted(m_pCommonState->m_pOnPathCompleted, pool, flags)) {
        m_pCommonState->m_pOnPathCompleted = nullptr;
    }
    for (int i = 0; i < m_controllers.GetSize(); ++i) {
        // Slots may be empty, so each is tested before the controller is told to drop its own
        // pointers into the pool.
        if (m_controllers[i] != nullptr) {
            m_controllers[i]->OnMemPoolReset(pool, flags);
        }
    }
    for (int i = 0; i < m_partialControllers.GetSize(); ++i) {
        if (m_partialControllers[i] != nullptr) {
            m_partialControllers[i]->OnMemPoolReset(pool, flags);
        }
    }
}

void gcEntity::OnMemPoolResetAll(const cMemPool* pool, unsigned int flags)
{
    ForEachEntity([&](gcEntity& entity) { entity.OnMemPoolReset(pool, flags); });
}

void gcEntity::CleanDynamic(unsigned int flags)
{
    ForEachEntity([&](gcEntity& entity) {
        // Entities that are not dynamic instances stay, even if their template is about to be
        // deleted.
        if (!entity.IsDynamicInstance()) {
            return;
        }
        const gcEntityTemplate* const entityTemplate = entity.GetTemplate();
        // The null pool leaves the decision to the flags. A dynamic instance whose template
        // survives them is kept; one without a template is destroyed.
        if (entityTemplate == nullptr || cObject::WillBeDeleted(entityTemplate, nullptr, flags)) {
            // Cleared before Destroy, so that the entity no longer refers to a template that is
            // about to go.
            entity.SetOwner(nullptr); // the owner is the template it was spawned from
            entity.Destroy(cTimeValue());
        }
    });
    // Runs after the walk and not inside it, because it may remove other entities than the one
    // being visited, among them the saved next one.
    RemoveAllInactive();
}
