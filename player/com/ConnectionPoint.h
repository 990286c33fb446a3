// TConnectionPoint: one outgoing interface of a connectable object, holding
// the advised sinks (up to a limit). It lives inside its container and
// shares the container's reference count.
#pragma once

#include "runtime/ComPtr.h"

#include <ocidl.h>

#include <cstddef>
#include <vector>

class TConnectionPoint final : public IConnectionPoint {
public:
    // dispatchSinks: iid is a dispatch interface, so a sink may also be taken
    // through its IDispatch.
    TConnectionPoint(IConnectionPointContainer& container, const IID& iid, std::size_t maxSinks,
                     bool dispatchSinks);
    ~TConnectionPoint();
    TConnectionPoint(const TConnectionPoint&) = delete;
    TConnectionPoint& operator=(const TConnectionPoint&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

    const IID& Iid() const { return iid_; }
    // The sinks as they are now: calls into them may advise or unadvise.
    std::vector<ComPtr<IUnknown>> Sinks() const;

private:
    struct Connection {
        DWORD cookie;
        IUnknown* sink; // one reference held
    };

    IConnectionPointContainer& container_;
    IID iid_;
    std::size_t maxSinks_;
    bool dispatchSinks_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};
