#pragma once
// Whether the device can reach a network: any interface other than loopback that is up and has an
// address. `--offline` forces the answer to "no", for trying the game's no-network paths.

namespace engine {

class NetworkReachability {
public:
    explicit NetworkReachability(bool forcedOffline = false) : m_forcedOffline(forcedOffline) {}
    bool reachable() const;
    void setForcedOffline(bool offline) { m_forcedOffline = offline; }
    bool forcedOffline() const { return m_forcedOffline; }

private:
    bool m_forcedOffline;
};

} // namespace engine
