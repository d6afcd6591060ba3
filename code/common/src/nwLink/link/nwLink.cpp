/*
 * Holds the process-wide state of the network link: the game mode, a single game socket, the last
 * error, the callbacks and the subscriber lists. Initialize sets up the memory pool before the
 * platform layer; CreateGameSocket then makes the socket with the settings of the live
 * configuration, and Update drives the platform layer first and the sockets second. Changing the
 * mode or shutting down destroys the socket.
 */
#include "nwLink/link/nwLink.h"

#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cListSubscriber.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

nwLink::nwGameMode nwLink::s_gameMode = nwLink::None;
nwSocketHandle nwLink::s_gameSocket;
nwLink::nwNetError nwLink::s_lastError = nwLink::kNoError;
nwLink::cNotifyFunc nwLink::s_errorNotify = nullptr;
nwLink::cNotifyFunc nwLink::s_connectionEstablished = nullptr;
cListSubscriber* nwLink::s_pSubscribers[kNumSubscriptions] = {};
bool nwLink::s_bInterfaceStarted = false;

namespace {

// Passed as a port, asks for the one in the configuration.
constexpr unsigned short kConfiguredPort = 0xFFFF;

bool IsInTable(nwLink::gcSubscription kind)
{
    return kind >= 0 && kind < nwLink::kNumSubscriptions;
}

} // namespace

bool nwLink::Initialize()
{
    ClearLastError();
    // Called for its effect: it builds the pool, unless an earlier caller already did.
    GetMemPool();
    return PlatformInitialize();
}

void nwLink::Uninitialize()
{
    // The socket goes first, before the platform layer is shut down.
    DestroyGameSocket();
    PlatformUninitialize();
}

void nwLink::SetGameMode(nwGameMode mode)
{
    DestroyGameSocket();
    s_gameMode = mode;
}

nwSocketHandle nwLink::CreateGameSocket(int maxConnections, unsigned short port)
{
    // The old socket is gone even if a missing configuration prevents a new one; the handle
    // returned is then null.
    DestroyGameSocket();
    const nwConfigBase* const config = nwConfigBase::Get();
    if (config == nullptr) {
        cLogWarn_("nwLink: no network configuration to create the game socket with.");
        return s_gameSocket;
    }
    if (port == kConfiguredPort) {
        port = config->GetPort();
    }
    s_gameSocket = nwSocket::Create(PlatformGetGameTransport(), port, GetGameVersion(), maxConnections,
        config->GetReliableBufferSize());
    return s_gameSocket;
}

unsigned int nwLink::GetGameVersion()
{
    const nwConfigBase* const config = nwConfigBase::Get();
    return config != nullptr ? static_cast<unsigned int>(config->GetVersion()) : 0u;
}

void nwLink::Update(cTimeValue dt)
{
    // Without a mode, neither the platform layer nor the sockets advance.
    if (s_gameMode == None) {
        return;
    }
    PlatformUpdate(dt);
    nwSocket::UpdateAll(dt);
}

// Sized once, by the configuration live at the first call (the defaults' size without one).
cMemPool* nwLink::GetMemPool()
{
    static cDynamicMemPool s_pool("nwLink", PoolSize(), 0);
    return &s_pool;
}

unsigned int nwLink::PoolSize()
{
    const nwConfigBase* const config = nwConfigBase::Get();
    // Must match nwConfigBase::GetMemPoolSize with the default buffer size.
    return config != nullptr ? config->GetMemPoolSize()
                             : nwConfigBase::kPoolBaseSize + 2u * nwConfigBase::kDefaultReliableBufferSize;
}

void nwLink::SetLastError(nwNetError error)
{
    if (error == s_lastError) {
        return;
    }
    cLogInfo_("nwLink: SetLastError [%d]", static_cast<int>(error));
    // Stored before the callback, so the callback sees the new error, and reporting the same one
    // again from there returns at once.
    s_lastError = error;
    if (error != kNoError && s_errorNotify != nullptr) {
        s_errorNotify();
    }
}

void nwLink::ClearLastError()
{
    // Clearing does not call the error callback.
    if (s_lastError != kNoError) {
        cLogInfo_("nwLink: SetLastError [%d]", static_cast<int>(kNoError));
        s_lastError = kNoError;
    }
}

void nwLink::ConnectionEstablished()
{
    if (s_connectionEstablished != nullptr) {
        s_connectionEstablished();
    }
}

void nwLink::Subscribe(gcSubscription kind, cListSubscriber* subscriber)
{
    if (IsInTable(kind)) {
        subscriber->LinkInto(s_pSubscribers[kind]);
    }
}

void nwLink::Unsubscribe(gcSubscription kind, cListSubscriber* subscriber)
{
    if (IsInTable(kind)) {
        subscriber->UnlinkFrom(s_pSubscribers[kind]);
    }
}

cListSubscriber* nwLink::GetSubscribers(gcSubscription kind)
{
    return IsInTable(kind) ? s_pSubscribers[kind] : nullptr;
}

void nwLink::StartInterface()
{
    ClearLastError();
    s_bInterfaceStarted = true;
}

void nwLink::StopInterface()
{
    ClearLastError();
    s_bInterfaceStarted = false;
}

void nwLink::GetInterfaceName(int /*index*/, char* out, int size)
{
    cStrCopy(out, "", size);
}

void nwLink::GetInterfaceStatus(char* out, int size)
{
    cStrCopy(out, "", size);
}

void nwLink::GetLastErrorString(char* out, int size)
{
    cStrCopy(out, "", size);
}

void nwLink::GetEULA(char* out, int size)
{
    cStrCopy(out, "", size);
}

void nwLink::DestroyGameSocket()
{
    if (!s_gameSocket.IsNull()) {
        nwSocket::Destroy(s_gameSocket);
        // An empty handle makes a second call do nothing, which the callers above count on.
        s_gameSocket = nwSocketHandle();
    }
}
