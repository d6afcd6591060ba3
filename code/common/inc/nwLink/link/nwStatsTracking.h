#pragma once

// nwStatsTracking and nwILobby: the online statistics and lobby services. This platform
// offers neither: nwStatsTracking::Get and nwLink::GetLobby give null, which their callers
// take as the absence of the service. The services' operations come with a platform that
// has them.

class nwStatsTracking {
public:
    virtual ~nwStatsTracking() = default;

    // The statistics service; null on this platform.
    static nwStatsTracking* Get() { return nullptr; }
};

class nwILobby {
public:
    virtual ~nwILobby() = default;
};
