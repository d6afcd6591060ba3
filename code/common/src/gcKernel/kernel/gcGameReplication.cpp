// The game's replication (gcGame.h): its own records and the save game's walk over the game,
// the interfaces' spawned and open dialogs, the map and the player slots.
//
// Left for the classes they need: the viewports' camera states, the cinematic instance and
// the closing of the "Cinematic Skip Dialog" on a restore.

#include "gcKernel/kernel/gcGame.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcReplicateNumbers.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"


namespace {

constexpr int kRecordInterval = 30; // updates between sends of a changed record

// visit on the full-screen interface, then on each viewport's.
template <class V>
void ForEachInterface(V&& visit)
{
    visit(gcUI::s_fullscreenUI);
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        if (gcViewport* const viewport = gcViewport::Get(i)) {
            visit(viewport->GetCamera().GetUI());
        }
    }
}

// The open dialogs of every interface in their stream form.
void ReplicateOpenDialogs(gcReplicationVisitor& visitor)
{
    ForEachInterface([&visitor](gcUI& ui) {
        if (visitor.IsWriteOp()) {
            if (cOutStream* const out = visitor.GetOutStream()) {
                ui.Write(*out);
            }
        } else if (cInStream* const in = visitor.GetInStream()) {
            ui.Read(*in);
        }
    });
}

} // namespace

void gcGame::Replicate(gcReplicationVisitor* visitor)
{
    if (visitor->IsMemoryCardOp()) {
        visitor->ReplicateGroup(&m_replicationRecords[0], 1,
            [](cOutStream& out) { out.Write(gcConfig::GetUpdateTimeScale(), false); },
            [](cInStream& in) {
                float scale = 1.0f;
                in.Read(scale, false);
                if (scale >= 0.0f && scale <= gcConfig::kMaxUpdateTimeScale) {
                    gcConfig::SetUpdateTimeScale(scale);
                } else {
                    cLogError_("gcGame: a stored update-time scale of [%f] is refused.", static_cast<double>(scale));
                }
            });
    }
    gcReplicateNumbers<gcVariable>(*visitor, &m_replicationRecords[1], kRecordInterval, *GetGroup(kVariables));
    gcReplicateNumbers<gcExternalVariable>(*visitor, &m_replicationRecords[2], kRecordInterval,
                                           *GetGroup(kExternalVariables));
}

void gcGame::MemCardReplicate(gcReplicationVisitor& visitor)
{
    if (gcNetIsClient()) {
        return;
    }
    const gcEventsOff eventsOff;
    Replicate(&visitor);
    ForEachInterface([&visitor](gcUI& ui) { ui.MemoryCardReplicateDynamic(visitor); });
    if (gcMap* const map = gcMap::Get()) {
        map->MemCardReplicate(visitor);
    }
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        gcPlayer::Get(slot)->Replicate(&visitor);
    }
    ReplicateOpenDialogs(visitor);
}

void gcGame::ResetNetConnection(int connection)
{
    gcReplicationVisitor visitor(gcReplicationVisitor::NetClear);
    visitor.SetNetConnection(connection);
    Replicate(&visitor);
}
