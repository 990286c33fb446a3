/*
 * Keeps the list of sinks advised for one outgoing interface and hands out snapshots of it. Advise
 * stores a sink with a cookie, and Unadvise uses that cookie to find and release it.
 * EnumConnections and Sinks copy the list, so later changes to it do not disturb a caller who is
 * still walking the copy. The list has no lock of its own.
 */
#include "com/ConnectionPoint.h"

#include "com/ComEnumerator.h"

#include <olectl.h>

#include <algorithm>
#include <new>

TConnectionPoint::TConnectionPoint(IConnectionPointContainer& container, const IID& iid, std::size_t maxSinks,
                                   bool dispatchSinks)
    : container_(container), iid_(iid), maxSinks_(maxSinks), dispatchSinks_(dispatchSinks)
{
}

TConnectionPoint::~TConnectionPoint()
{
    for (const Connection& connection : connections_)
        connection.sink->Release();
}

STDMETHODIMP TConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Only the point's own interfaces are answered here; the container is reached through
    // GetConnectionPointContainer.
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Counting on the container keeps it, and this member inside it, alive while a client holds only
// the connection point.
STDMETHODIMP_(ULONG) TConnectionPoint::AddRef()
{
    return container_.AddRef();
}

STDMETHODIMP_(ULONG) TConnectionPoint::Release()
{
    return container_.Release();
}

STDMETHODIMP TConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

STDMETHODIMP TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = &container_;
    container_.AddRef();
    return S_OK;
}

STDMETHODIMP TConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    if (connections_.size() >= maxSinks_)
        return CONNECT_E_ADVISELIMIT;
    // QueryInterface leaves one reference in held, which the list takes over. IDispatch is tried
    // only if the exact interface is refused and dispatchSinks_ allows it.
    IUnknown* held = nullptr;
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&held))) &&
        (!dispatchSinks_ || FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&held)))))
        return CONNECT_E_CANNOTCONNECT;
    try {
        connections_.push_back({nextCookie_, held});
    } catch (const std::bad_alloc&) {
        // The list did not take the sink, so its reference is given back here.
        held->Release();
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return S_OK;
}

STDMETHODIMP TConnectionPoint::Unadvise(DWORD cookie)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [cookie](const Connection& c) { return c.cookie == cookie; });
    if (found == connections_.end())
        return CONNECT_E_NOCONNECTION;
    // The entry leaves the list before the release, since Release can run sink code that calls
    // back into this object.
    IUnknown* sink = found->sink;
    connections_.erase(found);
    sink->Release();
    return S_OK;
}

STDMETHODIMP TConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (!connections)
        return E_POINTER;
    *connections = nullptr;
    try {
        std::vector<CONNECTDATA> items;
        // No AddRef here: the enumerator's constructor takes its own reference on each sink.
        for (const Connection& c : connections_)
            items.push_back({c.sink, c.cookie});
        *connections = new TEnumConnections(std::move(items));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

std::vector<ComPtr<IUnknown>> TConnectionPoint::Sinks() const
{
    std::vector<ComPtr<IUnknown>> sinks;
    for (const Connection& c : connections_)
        sinks.emplace_back(c.sink);
    return sinks;
}
