// Player-slot state through the replication visitor: a save-game restore, a network read or
// an acknowledgement read of all eight slots from outside bytes. The first byte chooses the
// operation and the network state (lock step, client); the rest is the stream. A state that
// runs out must leave its slot as it was; names stay terminated within their field.

#include "support/FuzzSupport.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// A loaded map that makes no entities.
class tFuzzWorld : public gcPlayerWorld {
public:
    bool HasMap() const override { return true; }
    bool IsMapLoaded(bool checkInitial) const override { return !checkInitial; }
};

tFuzzWorld s_world;

const gcReplicationVisitor::gcOperation kReads[] = {
    gcReplicationVisitor::MemCardRead,
    gcReplicationVisitor::NetRead,
    gcReplicationVisitor::NetReadAck,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size - 1 > INT_MAX / 8) {
        return 0;
    }
    gcPlayer::SetWorld(&s_world);
    g_NetState = (data[0] & 0x4u ? kNetState_LockStep : 0u) | (data[0] & 0x8u ? kNetState_Networked | kNetState_Client : 0u);
    cInStream in(data + 1, int(size - 1));
    gcReplicationVisitor visitor(kReads[(data[0] & 3u) % 3u]);
    visitor.SetMemCardStream(&in);
    visitor.SetNetConnection(0);
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        gcPlayer::Get(slot)->Replicate(&visitor);
        if (std::memchr(gcPlayer::Get(slot)->GetPlayerName(), 0, gcPlayer::kNameSize) == nullptr) {
            std::abort();
        }
    }
    // What was read writes back out.
    uint8_t bytes[512];
    cOutStream out(bytes, sizeof(bytes), false);
    gcReplicationVisitor write(gcReplicationVisitor::MemCardWrite);
    write.SetMemCardStream(&out);
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        gcPlayer::Get(slot)->Replicate(&write);
        *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
    }
    gcPlayer::SetWorld(nullptr);
    g_NetState = 0;
    return 0;
}
