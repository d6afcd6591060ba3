#pragma once

// nwLink: the static face of the network library. The game initialises and shuts it down,
// chooses the game mode, creates the one game socket, updates it once per frame and learns
// of errors through two hooks; the library keeps its own memory pool, sized from the network
// configuration. The network-interface and online-service operations answer as this
// platform, which has none of them, must. Main thread only.

#include "nwLink/transport/nwSocket.h"

#include "cFoundation/system/cTimeValue.h"

class cListSubscriber;
class cMemPool;
class nwILobby;

class nwLink {
public:
    enum nwGameMode : int {
        None = 0,
        Internet = 1,
        LAN = 2,
        Adhoc = 3,
    };

    // 0 is no error; the other values come from a platform network service.
    enum nwNetError : int {
        kNoError = 0,
    };

    // The kinds of subscriber ring the library keeps; nothing notifies them on this platform.
    enum gcSubscription : int {
        kInterfaces = 0,
        kNumSubscriptions = 1,
    };

    using cNotifyFunc = void (*)();

    // Clears the last error and creates the pool; always true.
    static bool Initialize();
    // Destroys the game socket, if any.
    static void Uninitialize();

    // Destroys the game socket, if any, then stores mode.
    static void SetGameMode(nwGameMode mode);
    static nwGameMode GetGameMode() { return s_gameMode; }

    // Destroys the current game socket, then creates one on port (0xFFFF: the configured
    // "Port") with the configured version and reliable buffer size; its handle, null on
    // failure (always, on this platform) and, logged, without a network configuration.
    static nwSocketHandle CreateGameSocket(int maxConnections, unsigned short port);
    static nwSocketHandle GetGameSocket() { return s_gameSocket; }
    // The configured protocol version; 0 without a network configuration.
    static unsigned int GetGameVersion();

    // Updates the game socket, unless the game mode is None.
    static void Update(cTimeValue dt);

    // The library's pool, made on first use from the configuration live at that moment.
    static cMemPool* GetMemPool();

    // A change logs and stores the value; a new error other than 0 calls the error hook.
    static void SetLastError(nwNetError error);
    static nwNetError GetLastError() { return s_lastError; }

    static void SetErrorNotify(cNotifyFunc notify) { s_errorNotify = notify; }
    static cNotifyFunc GetErrorNotify() { return s_errorNotify; }
    static void SetNetworkConnectionEstablishedCallback(cNotifyFunc callback) { s_connectionEstablished = callback; }
    static cNotifyFunc GetNetworkConnectionEstablishedCallback() { return s_connectionEstablished; }
    // Calls the connection-established hook when one is set.
    static void ConnectionEstablished();

    // The ring of kind: a first subscriber starts it, later ones join at its end; leaving
    // hands the head on. Nothing for a kind outside the table.
    static void Subscribe(gcSubscription kind, cListSubscriber* subscriber);
    static void Unsubscribe(gcSubscription kind, cListSubscriber* subscriber);
    // The head of kind's ring, null when it is empty or kind is outside the table.
    static cListSubscriber* GetSubscribers(gcSubscription kind);

    // The network interfaces, as this platform, which has none, answers.
    static void StartInterface(); // clears the last error, marks the interface started
    static void StopInterface(); // clears the last error, marks it stopped
    static bool IsInterfaceStarted() { return s_bInterfaceStarted; }
    static bool IsInterfaceNeedsStart() { return !s_bInterfaceStarted; }
    static int GetNumInterfaces() { return 0; }
    static int GetSelectedInterface() { return -1; }
    static bool IsInterfaceValid(int /*index*/) { return false; }
    static bool IsInterfaceStarting() { return false; }
    static bool IsInterfaceCableConnected() { return true; }
    // Each copies the empty text into out (size bytes).
    static void GetInterfaceName(int index, char* out, int size);
    static void GetInterfaceStatus(char* out, int size);
    static void GetLastErrorString(char* out, int size);
    static void GetEULA(char* out, int size);
    static void SetInterface(int /*index*/) {}
    static void ListInterfaces() {}
    static void Configure() {}
    static void StartWebBrowser(const char* /*url*/, cTimeValue /*timeout*/) {}
    static int GetLastPlatformError() { return 0; }
    static int GetLastPlatformSubError() { return 0; }

    // The lobby service; null on this platform.
    static nwILobby* GetLobby() { return nullptr; }

    // Stores 0 without notifying; logs when an error was set. Connecting clears it too.
    static void ClearLastError();
    // Destroys the game socket, if any, and clears its handle.
    static void DestroyGameSocket();

private:
    static unsigned int PoolSize();

    // The platform's hooks, empty here.
    static bool PlatformInitialize() { return true; }
    static bool PlatformUpdate(cTimeValue /*dt*/) { return true; }
    static void PlatformUninitialize() {}
    static nwTransport::nwTransportType PlatformGetGameTransport() { return nwTransport::kGameTransport; }

    static nwGameMode s_gameMode;
    static nwSocketHandle s_gameSocket;
    static nwNetError s_lastError;
    static cNotifyFunc s_errorNotify;
    static cNotifyFunc s_connectionEstablished;
    static cListSubscriber* s_pSubscribers[kNumSubscriptions];
    static bool s_bInterfaceStarted;
};
