/*
 * Loads the type library embedded in the control's DLL and compares it with the identifiers, names
 * and flags written out here. Each fixture test gets a freshly loaded library, walks from it to a
 * type's description and checks that piece by piece. The member table serves two tests: one holds
 * it against the library, the other holds the shared dispatch constants against it, so a constant
 * is tied to the DLL only through both. Descriptions borrowed from a type must be handed back to
 * that same type, which is why the small owners below depend on declaration order.
 */
#include "interface/SonveloDispIds.h"
#include "win/support/TestFiles.h"

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// {AFC4F4xx-C482-11D4-9C77-00D0B721F0FC}
GUID Guid(unsigned long first)
{
    return GUID{first, 0xC482, 0x11D4, {0x9C, 0x77, 0x00, 0xD0, 0xB7, 0x21, 0xF0, 0xFC}};
}
const GUID kLibrary = Guid(0xAFC4F46B);
const GUID kCoclass = Guid(0xAFC4F470);
const GUID kISonvelo = Guid(0xAFC4F46C);
const GUID kEvents = Guid(0xAFC4F46E);

// Owns one COM reference and releases it on destruction. The raw pointer stays reachable as p for
// calls that only borrow it.
template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
    // Hands out the address for calls that return an interface. Nothing held before is released,
    // so use it only on an empty pointer.
    T** operator&() { return &p; }
};

// A type's attributes, released with the object.
class TypeAttr {
public:
    // Borrows the type without adding a reference, so the type must outlive this object: declare
    // its ComPtr first, since locals are destroyed in reverse order. If the call fails the object
    // tests false, which callers check before reading through it.
    explicit TypeAttr(ITypeInfo* info) : info_(info)
    {
        if (FAILED(info->GetTypeAttr(&attr_)))
            attr_ = nullptr;
    }
    ~TypeAttr()
    {
        if (attr_)
            info_->ReleaseTypeAttr(attr_);
    }
    // Two copies would both release the same attributes.
    TypeAttr(const TypeAttr&) = delete;
    TypeAttr& operator=(const TypeAttr&) = delete;
    explicit operator bool() const { return attr_ != nullptr; }
    const TYPEATTR* operator->() const { return attr_; }

private:
    ITypeInfo* info_;
    TYPEATTR* attr_ = nullptr;
};

// One function of the dual interface as the library should describe it. A property has a row for
// each accessor, and these share name and id but differ in slot and kind.
struct Member {
    // Index into the virtual table, counted in pointers and not bytes.
    int slot;
    const wchar_t* name;
    INVOKEKIND kind;
    MEMBERID id;
};

constexpr INVOKEKIND GET = INVOKE_PROPERTYGET, PUT = INVOKE_PROPERTYPUT, REF = INVOKE_PROPERTYPUTREF,
                     FUNC = INVOKE_FUNC;

// Rows must stay in slot order without gaps, because the test pairs row i with the library's
// function i. Slots 0 to 6 belong to IUnknown (three) and IDispatch (four), so row 0 is slot 7 and
// row 62 is slot 69. A new member needs its row here, new counts in the slot test and an entry in
// the shared constants test.
const Member kMembers[] = {
    {7, L"Caption", GET, -518},
    {8, L"Caption", PUT, -518},
    {9, L"Color", GET, -501},
    {10, L"Color", PUT, -501},
    {11, L"Ctl3D", GET, 1},
    {12, L"Ctl3D", PUT, 1},
    {13, L"DockSite", GET, 2},
    {14, L"DockSite", PUT, 2},
    {15, L"DragCursor", GET, 3},
    {16, L"DragCursor", PUT, 3},
    {17, L"DragMode", GET, 4},
    {18, L"DragMode", PUT, 4},
    {19, L"Enabled", GET, -514},
    {20, L"Enabled", PUT, -514},
    {21, L"Font", GET, -512},
    {22, L"Font", PUT, -512},
    {23, L"Font", REF, -512},
    {24, L"ParentColor", GET, 5},
    {25, L"ParentColor", PUT, 5},
    {26, L"ParentCtl3D", GET, 6},
    {27, L"ParentCtl3D", PUT, 6},
    {28, L"Visible", GET, 7},
    {29, L"Visible", PUT, 7},
    {30, L"DoubleBuffered", GET, 8},
    {31, L"DoubleBuffered", PUT, 8},
    {32, L"VisibleDockClientCount", GET, 9},
    {33, L"DrawTextBiDiModeFlagsReadingOnly", FUNC, 0xB},
    {34, L"InitiateAction", FUNC, 0xC},
    {35, L"IsRightToLeft", FUNC, 0xD},
    {36, L"UseRightToLeftReading", FUNC, 0x10},
    {37, L"UseRightToLeftScrollBar", FUNC, 0x11},
    {38, L"Cursor", GET, 0x12},
    {39, L"Cursor", PUT, 0x12},
    {40, L"AboutBox", FUNC, -552},
    {41, L"State", GET, 0x1C},
    {42, L"Position", GET, 0x1D},
    {43, L"Position", PUT, 0x1D},
    {44, L"Filename", GET, 0x1E},
    {45, L"Filename", PUT, 0x1E},
    {46, L"Play", FUNC, 0xA},
    {47, L"Stop", FUNC, 0xE},
    {48, L"Pause", FUNC, 0xF},
    {49, L"Restart", FUNC, 0x13},
    {50, L"Initialize", FUNC, 0x14},
    {51, L"PlayType", GET, 0x15},
    {52, L"PlayType", PUT, 0x15},
    {53, L"Length", GET, 0x18},
    {54, L"Length", PUT, 0x18},
    {55, L"sBuffer", GET, 0x19},
    {56, L"sBuffer", PUT, 0x19},
    {57, L"NumberPlayDevices", GET, 0x16},
    {58, L"GetPlayName", GET, 0x17},
    {59, L"QueueBuffer", FUNC, 0x1A},
    {60, L"BufferCount", GET, 0x1B},
    {61, L"BufferCount", PUT, 0x1B},
    {62, L"BufferSize", GET, 0x1F},
    {63, L"BufferSize", PUT, 0x1F},
    {64, L"Open", FUNC, 0x20},
    {65, L"CloseIt", FUNC, 0x21},
    {66, L"Reset", FUNC, 0x22},
    {67, L"WaveOutID", GET, 0x23},
    {68, L"BufferFree", GET, 0x24},
    {69, L"DataSize", PUT, 0x25},
};

class TypeLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring dll = ModuleFolder() + L"SonveloXControl1.dll";
        // REGKIND_NONE reads the library out of the file without registering it, so these tests
        // neither need nor change the registry. A failed ASSERT in SetUp keeps the test body from
        // running.
        ASSERT_EQ(LoadTypeLibEx(dll.c_str(), REGKIND_NONE, &library_), S_OK);
    }

    ComPtr<ITypeInfo> Info(const GUID& guid)
    {
        ComPtr<ITypeInfo> info;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_EQ(library_->GetTypeInfoOfGuid(guid, &info), S_OK);
        return info;
    }

    // Gives the name of a member, or of the type itself for MEMBERID_NIL. A failed lookup yields
    // "?", which matches no expected name and so shows up as a mismatch in the caller's
    // comparison.
    std::wstring Name(ITypeInfo* info, MEMBERID id)
    {
        BSTR name = nullptr;
        if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr)))
            return L"?";
        // A null BSTR stands for an empty string, but std::wstring can't be built from a null
        // pointer.
        std::wstring result(name ? name : L"");
        SysFreeString(name);
        return result;
    }

    ComPtr<ITypeLib> library_;
};

TEST_F(TypeLibrary, LibraryAttributes)
{
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library_->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, kLibrary));
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->lcid, 0x0409u);
    EXPECT_TRUE(attr->wLibFlags & LIBFLAG_FCONTROL);
    // The expected platform follows the pointer size of the test's own build, so the same check
    // serves 32-bit and 64-bit.
    EXPECT_EQ(attr->syskind, sizeof(void*) == 4 ? SYS_WIN32 : SYS_WIN64);
    // The library owns this structure, so it goes back through the library and not through a
    // general free.
    library_->ReleaseTLibAttr(attr);
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the documentation of the library itself instead of one of its types.
    ASSERT_EQ(library_->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"SonveloXControl1");
    EXPECT_STREQ(help, L"SonveloXControl1 Library");
    SysFreeString(name);
    SysFreeString(help);
}

TEST_F(TypeLibrary, CoclassImplementsTheDualInterfaceAndTheEventSource)
{
    ComPtr<ITypeInfo> coclass = Info(kCoclass);
    {
        TypeAttr attr(coclass.p);
        ASSERT_TRUE(attr);
        EXPECT_EQ(attr->typekind, TKIND_COCLASS);
        // Masking first means both flags must be set while other flags are ignored.
        EXPECT_EQ(attr->wTypeFlags & (TYPEFLAG_FCONTROL | TYPEFLAG_FCANCREATE),
                  TYPEFLAG_FCONTROL | TYPEFLAG_FCANCREATE);
        EXPECT_EQ(attr->wMajorVerNum, 1);
        EXPECT_EQ(attr->wMinorVerNum, 0);
        // ASSERT, because the loop below reads exactly two implemented interfaces.
        ASSERT_EQ(attr->cImplTypes, 2);
    }
    EXPECT_EQ(Name(coclass.p, MEMBERID_NIL), L"Sonvelo");

    // In the coclass's own order: index 0 is the default interface that callers use, index 1 the
    // default source that the control fires events through. The flags are compared whole, so an
    // extra one fails too.
    const struct {
        const GUID* guid;
        int flags;
    } expected[] = {{&kISonvelo, IMPLTYPEFLAG_FDEFAULT},
                    {&kEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    for (UINT i = 0; i < 2; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        // Declared inside the loop so that each round starts with an empty pointer, and before
        // implAttr so that it is destroyed after it.
        ComPtr<ITypeInfo> impl;
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, expected[i].flags);
        // The handle has meaning only to the type that gave it out, so the same coclass has to
        // turn it into a type description.
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, &impl), S_OK);
        TypeAttr implAttr(impl.p);
        ASSERT_TRUE(implAttr);
        EXPECT_TRUE(IsEqualGUID(implAttr->guid, *expected[i].guid)) << i;
    }
}

TEST_F(TypeLibrary, DualInterfaceMembersHaveTheirSlotsAndDispatchIds)
{
    ComPtr<ITypeInfo> dispatch = Info(kISonvelo);
    {
        TypeAttr attr(dispatch.p);
        ASSERT_TRUE(attr);
        EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
        EXPECT_EQ(attr->wMajorVerNum, 1);
        EXPECT_EQ(attr->wMinorVerNum, 70);
        EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
        EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDISPATCHABLE);
    }

    // The virtual-table view of the dual interface.
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> vtable;
    // A dual interface is described twice, and asking for it by GUID gives the dispatch half.
    // Index -1 is the special value that leads from there to the other half, the one with
    // virtual-table offsets and real return types.
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
    ASSERT_EQ(dispatch->GetRefTypeInfo(ref, &vtable), S_OK);
    {
        TypeAttr attr(vtable.p);
        ASSERT_TRUE(attr);
        EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
        EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
        // Counts only the interface's own functions, and must equal the number of rows in
        // kMembers, which the loop below indexes.
        ASSERT_EQ(attr->cFuncs, 63);
        // The table size includes the inherited slots: 7 + 63 = 70 pointers.
        EXPECT_EQ(attr->cbSizeVft, 70 * sizeof(void*));
    }

    for (UINT i = 0; i < 63; ++i) {
        FUNCDESC* func = nullptr;
        ASSERT_EQ(vtable->GetFuncDesc(i, &func), S_OK);
        const Member& m = kMembers[i];
        // oVft is an offset in bytes, so the first member is at 28 with 4-byte pointers and at 56
        // with 8-byte ones. Dividing gives slot 7 in both.
        EXPECT_EQ(func->oVft / static_cast<int>(sizeof(void*)), m.slot) << m.name;
        EXPECT_EQ(func->memid, m.id) << m.name;
        EXPECT_EQ(func->invkind, m.kind) << m.name;
        // The lookup goes by id, so the accessors of one property all resolve to the same name.
        EXPECT_EQ(Name(vtable.p, func->memid), m.name) << "slot " << m.slot;
        // Seen through the virtual table each member returns an HRESULT, and a property's value
        // travels as a parameter.
        EXPECT_EQ(func->elemdescFunc.tdesc.vt, VT_HRESULT) << m.name;
        vtable->ReleaseFuncDesc(func);
    }
}

TEST_F(TypeLibrary, EventInterfaceAndEnumerations)
{
    ComPtr<ITypeInfo> events = Info(kEvents);
    TypeAttr attr(events.p);
    ASSERT_TRUE(attr);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    // Events are reached through IDispatch::Invoke alone, with no virtual table for a host to
    // implement.
    EXPECT_FALSE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 12);
    // Keyed by name, so the order of the events in the library doesn't matter, while a missing,
    // additional or renumbered one makes the maps differ.
    std::map<std::wstring, MEMBERID> ids;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* func = nullptr;
        ASSERT_EQ(events->GetFuncDesc(i, &func), S_OK);
        EXPECT_EQ(func->cParams, 0);
        ids[Name(events.p, func->memid)] = func->memid;
        events->ReleaseFuncDesc(func);
    }
    const std::map<std::wstring, MEMBERID> expected{{L"OnClick", 1},
                                                    {L"OnDblClick", 3},
                                                    {L"OnStart", 0x15},
                                                    {L"OnStop", 0x16},
                                                    {L"OnBufferHandled", 0x17}};
    EXPECT_EQ(ids, expected);

    // The first two enumerations share the library's GUID pattern. The third differs in its second
    // field as well (0xC9F4, not 0xC482), so Guid() can't build it.
    const struct {
        GUID guid;
        std::vector<std::pair<std::wstring, int>> values;
    } enums[] = {
        {Guid(0xAFC4F472), {{L"dmManual", 0}, {L"dmAutomatic", 1}}},
        {Guid(0xAFC4F473), {{L"mbLeft", 0}, {L"mbRight", 1}, {L"mbMiddle", 2}}},
        {GUID{0x6D67A820, 0xC9F4, 0x11D4, {0x9C, 0x77, 0x00, 0xD0, 0xB7, 0x21, 0xF0, 0xFC}},
         {{L"svTalvoricFile", 0},
          {L"svWaveFile", 1},
          {L"svTalvoricOneBuffer", 2},
          {L"svTalvoricMultipleBuffer", 3},
          {L"svWaveBuffer", 4},
          {L"svMP3Buffer", 5}}},
    };
    for (const auto& e : enums) {
        ComPtr<ITypeInfo> info = Info(e.guid);
        std::vector<std::pair<std::wstring, int>> values;
        // The loop has no count to go by: the first index past the last constant makes GetVarDesc
        // fail, and that ends it.
        for (UINT i = 0;; ++i) {
            VARDESC* var = nullptr;
            if (info->GetVarDesc(i, &var) != S_OK)
                break;
            // For an enumeration's constant the description points to its value, which must be
            // read before the description is released.
            values.emplace_back(Name(info.p, var->memid), var->lpvarValue->lVal);
            info->ReleaseVarDesc(var);
        }
        // Comparing vectors checks the order and number of the constants as well as their values.
        EXPECT_EQ(values, e.values);
    }
}

// The identifiers the control and its hosts share are those of the table.
TEST(SharedDispatchIds, AreTheLibrarysMembers)
{
    // One entry for each name, whichever accessors it has. Nothing is loaded from the DLL here.
    const std::map<std::wstring, MEMBERID> shared{
        {L"Caption", SV_DISPID_CAPTION},
        {L"Color", SV_DISPID_COLOR},
        {L"Ctl3D", SV_DISPID_CTL3D},
        {L"DockSite", SV_DISPID_DOCKSITE},
        {L"DragCursor", SV_DISPID_DRAGCURSOR},
        {L"DragMode", SV_DISPID_DRAGMODE},
        {L"Enabled", SV_DISPID_ENABLED},
        {L"Font", SV_DISPID_FONT},
        {L"ParentColor", SV_DISPID_PARENTCOLOR},
        {L"ParentCtl3D", SV_DISPID_PARENTCTL3D},
        {L"Visible", SV_DISPID_VISIBLE},
        {L"DoubleBuffered", SV_DISPID_DOUBLEBUFFERED},
        {L"VisibleDockClientCount", SV_DISPID_VISIBLEDOCKCLIENTCOUNT},
        {L"DrawTextBiDiModeFlagsReadingOnly", SV_DISPID_DRAWTEXTBIDIMODEFLAGSREADINGONLY},
        {L"InitiateAction", SV_DISPID_INITIATEACTION},
        {L"IsRightToLeft", SV_DISPID_ISRIGHTTOLEFT},
        {L"UseRightToLeftReading", SV_DISPID_USERIGHTTOLEFTREADING},
        {L"UseRightToLeftScrollBar", SV_DISPID_USERIGHTTOLEFTSCROLLBAR},
        {L"Cursor", SV_DISPID_CURSOR},
        {L"AboutBox", SV_DISPID_ABOUTBOX},
        {L"State", SV_DISPID_STATE},
        {L"Position", SV_DISPID_POSITION},
        {L"Filename", SV_DISPID_FILENAME},
        {L"Play", SV_DISPID_PLAY},
        {L"Stop", SV_DISPID_STOP},
        {L"Pause", SV_DISPID_PAUSE},
        {L"Restart", SV_DISPID_RESTART},
        {L"Initialize", SV_DISPID_INITIALIZE},
        {L"PlayType", SV_DISPID_PLAYTYPE},
        {L"Length", SV_DISPID_LENGTH},
        {L"sBuffer", SV_DISPID_SBUFFER},
        {L"NumberPlayDevices", SV_DISPID_NUMBERPLAYDEVICES},
        {L"GetPlayName", SV_DISPID_GETPLAYNAME},
        {L"QueueBuffer", SV_DISPID_QUEUEBUFFER},
        {L"BufferCount", SV_DISPID_BUFFERCOUNT},
        {L"BufferSize", SV_DISPID_BUFFERSIZE},
        {L"Open", SV_DISPID_OPEN},
        {L"CloseIt", SV_DISPID_CLOSEIT},
        {L"Reset", SV_DISPID_RESET},
        {L"WaveOutID", SV_DISPID_WAVEOUTID},
        {L"BufferFree", SV_DISPID_BUFFERFREE},
        {L"DataSize", SV_DISPID_DATASIZE}};
    std::map<std::wstring, MEMBERID> table;
    for (const Member& member : kMembers)
        table[member.name] = member.id;
    // Equality works both ways: a constant without a row fails, and so does a row without a
    // constant.
    EXPECT_EQ(shared, table);

    // These are the same names and numbers that the event interface test expects of the library,
    // so a changed event must be edited in both places.
    const std::map<std::wstring, MEMBERID> events{{L"OnClick", 1},
                                                  {L"OnDblClick", 3},
                                                  {L"OnStart", 0x15},
                                                  {L"OnStop", 0x16},
                                                  {L"OnBufferHandled", 0x17}};
    const std::map<std::wstring, MEMBERID> sharedEvents{{L"OnClick", SV_DISPID_ONCLICK},
                                                        {L"OnDblClick", SV_DISPID_ONDBLCLICK},
                                                        {L"OnStart", SV_DISPID_ONSTART},
                                                        {L"OnStop", SV_DISPID_ONSTOP},
                                                        {L"OnBufferHandled", SV_DISPID_ONBUFFERHANDLED}};
    EXPECT_EQ(sharedEvents, events);
}

} // namespace
