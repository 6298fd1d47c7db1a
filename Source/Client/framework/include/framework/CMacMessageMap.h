#pragma once

#include <cstdint>
#include <type_traits>

class CMacCmdTarget;
class CMacCmdUI;
struct MacNMHDR;

// A handler as stored in a map: a thunk that casts the target to the
// handler's class and calls the member function, so handlers of classes
// with several bases and virtual handlers are called correctly. The thunk's
// real type follows from the entry's signature (MacThunk_* below).
using MAC_PMSG = void (*)();

using MAC_WPARAM = uintptr_t;
using MAC_LPARAM = intptr_t;

using MacThunk_vv = void (*)(CMacCmdTarget*);
using MacThunk_vw = void (*)(CMacCmdTarget*, uint32_t);
using MacThunk_cmdui = void (*)(CMacCmdTarget*, CMacCmdUI*);
using MacThunk_vp = void (*)(CMacCmdTarget*, void*);
using MacThunk_notify = void (*)(CMacCmdTarget*, MacNMHDR*, int64_t*);
using MacThunk_b_p = bool (*)(CMacCmdTarget*, void*);
using MacThunk_b_pll = bool (*)(CMacCmdTarget*, void*, int32_t, int32_t);
// Window messages, called by the window's own dispatch.
using MacThunk_l_p = int64_t (*)(CMacCmdTarget*, MAC_LPARAM);
using MacThunk_l_wl = int64_t (*)(CMacCmdTarget*, MAC_WPARAM, MAC_LPARAM);
using MacThunk_v_wxy = void (*)(CMacCmdTarget*, MAC_WPARAM, int, int);

template <class Thunk>
Thunk MacHandlerAs(MAC_PMSG pfn)
{
    return reinterpret_cast<Thunk>(pfn);
}

struct MAC_MSGMAP_ENTRY {
    uint32_t nMessage;
    uint32_t nCode;
    uint32_t nID;
    uint32_t nLastID;
    uint32_t nSig;
    MAC_PMSG pfn;
};

struct MAC_MSGMAP {
    const MAC_MSGMAP* pBaseMap;
    const MAC_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when asked only whether a handler exists.
struct MAC_CMDHANDLERINFO {
    CMacCmdTarget* pTarget = nullptr;
    MAC_PMSG pmf = nullptr;
};

// The header of a control notification (message 78).
struct MacNMHDR {
    void* hwndFrom = nullptr;
    int64_t idFrom = 0;
    int32_t code = 0;
    int64_t data1 = 0;
    int64_t data2 = 0;
};

// The extra record of signatures 8, 1000 and 1002: the first word points
// to the result, the second to the notification (a MacNMHDR for 8).
struct MAC_NOTIFY {
    int64_t* pResult = nullptr;
    void* pNotify = nullptr;
};

// What the second word of a signature-1002 record points to.
struct MAC_NOTIFY3 {
    void* pData = nullptr;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
};

// Message numbers.
enum : uint32_t {
    MAC_WM_DESTROY = 2,
    MAC_WM_CREATE = 5,
    MAC_WM_CLOSE = 16,
    MAC_WM_NOTIFY = 78,
    MAC_WM_NCDESTROY = 130,
    MAC_WM_COMMAND = 273,
    MAC_WM_TIMER = 275,
    MAC_WM_COMMANDHELP = 869,
    MAC_WM_LISTSELCHANGE = 1529,
    MAC_WM_TEXTLIMIT = 48401,
};

// Handler signatures.
enum MacSig : uint32_t {
    MacSig_end = 0,
    MacSig_l_p = 1,       // window messages: long handler(lParam)
    MacSig_vv = 2,        // void handler()
    MacSig_l_wl = 3,      // window messages: long handler(wParam, lParam)
    MacSig_vw = 4,        // void handler(uint32_t id)
    MacSig_cmdui = 5,     // void handler(CMacCmdUI*)
    MacSig_v_wxy = 6,     // window messages: void handler(wParam, x, y)
    MacSig_vp = 7,        // void handler(T* extra)
    MacSig_notify = 8,    // void handler(MacNMHDR*, int64_t* result)
    MacSig_b_p = 1000,    // bool handler(void* notification)
    MacSig_vv_sel = 1001, // void handler(), list selection changes
    MacSig_b_pll = 1002,  // bool handler(void*, int32_t, int32_t)
};

// The first entry of entries with that message and code whose id range
// holds id (unsigned), or null.
const MAC_MSGMAP_ENTRY* CMacFindMessageEntry(const MAC_MSGMAP_ENTRY* entries, unsigned int message, unsigned int code,
    unsigned int id);

namespace MacMsgMapDetail {

template <class T>
struct Member;
template <class C, class R, class... A>
struct Member<R (C::*)(A...)> {
    using Class = C;
};
template <auto Pfn>
using ClassOf = typename Member<decltype(Pfn)>::Class;

template <class T>
T FromParam(intptr_t v)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(v);
    else
        return static_cast<T>(v);
}

template <auto Pfn>
void VV(CMacCmdTarget* t) { (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(); }
template <auto Pfn>
void VW(CMacCmdTarget* t, uint32_t id) { (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(id); }
template <auto Pfn>
void CmdUI(CMacCmdTarget* t, CMacCmdUI* ui) { (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(ui); }
template <class P, auto Pfn>
void VP(CMacCmdTarget* t, void* p) { (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(static_cast<P*>(p)); }
template <auto Pfn>
void Notify(CMacCmdTarget* t, MacNMHDR* h, int64_t* r) { (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(h, r); }
template <class P, auto Pfn>
bool BP(CMacCmdTarget* t, void* p) { return (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(static_cast<P*>(p)); }
template <class P, auto Pfn>
bool BPLL(CMacCmdTarget* t, void* p, int32_t a, int32_t b)
{
    return (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(static_cast<P*>(p), a, b);
}
template <class P, auto Pfn>
int64_t LP(CMacCmdTarget* t, MAC_LPARAM l)
{
    return static_cast<int64_t>((static_cast<ClassOf<Pfn>*>(t)->*Pfn)(FromParam<P>(l)));
}
template <class W, class P, auto Pfn>
int64_t LWL(CMacCmdTarget* t, MAC_WPARAM w, MAC_LPARAM l)
{
    return static_cast<int64_t>((static_cast<ClassOf<Pfn>*>(t)->*Pfn)(static_cast<W>(w), FromParam<P>(l)));
}
template <class W, auto Pfn>
void VWXY(CMacCmdTarget* t, MAC_WPARAM w, int x, int y) { (static_cast<ClassOf<Pfn>*>(t)->*Pfn)(static_cast<W>(w), x, y); }

// The member-pointer type R (D::*)(A...) for a handler R (C::*)(A...).
template <class D, class T>
struct Rebind;
template <class D, class C, class R, class... A>
struct Rebind<D, R (C::*)(A...)> {
    using Type = R (D::*)(A...);
};
template <class D, class T>
using RebindClass = typename Rebind<D, T>::Type;

template <class Thunk>
MAC_PMSG Erase(Thunk thunk)
{
    return reinterpret_cast<MAC_PMSG>(thunk);
}

// Deduce the pointed-to parameter types of handlers that take records.
template <class C, class P>
P* PtrArg(void (C::*)(P*));
template <class C, class P>
P* BoolPtrArg(bool (C::*)(P*));
template <class C, class P>
P* BoolPtr3Arg(bool (C::*)(P*, int32_t, int32_t));
template <class C, class R, class P>
P OneArg(R (C::*)(P));
template <class C, class R, class W, class P>
W FirstOfTwo(R (C::*)(W, P));
template <class C, class R, class W, class P>
P SecondOfTwo(R (C::*)(W, P));
template <class C, class W>
W FirstOfThree(void (C::*)(W, int, int));

}

#define MAC_PMF_(sig, memberFxn) static_cast<sig>(&ThisClass::memberFxn)
#define MAC_DECLTYPE_PMF_(memberFxn) decltype(&ThisClass::memberFxn)

// In the class declaration. Leaves the access at public.
#define MAC_DECLARE_MESSAGE_MAP()                                                                               \
public:                                                                                                       \
    static const MAC_MSGMAP* GetThisMessageMap();                                                             \
    const MAC_MSGMAP* GetMessageMap() const override;

// In the source file: MAC_BEGIN_MESSAGE_MAP, entries, MAC_END_MESSAGE_MAP.
// Entries of one class are searched in order, before those of the base.
#define MAC_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                              \
    const MAC_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                          \
    const MAC_MSGMAP* theClass::GetThisMessageMap()                                                           \
    {                                                                                                         \
        using ThisClass [[maybe_unused]] = theClass;                                                                         \
        using TheBaseClass = baseClass;                                                                       \
        static const MAC_MSGMAP_ENTRY _messageEntries[] = {

#define MAC_END_MESSAGE_MAP()                                                                                   \
        { 0, 0, 0, 0, MacSig_end, nullptr }                                                                   \
        };                                                                                                    \
        static const MAC_MSGMAP messageMap = { TheBaseClass::GetThisMessageMap(), &_messageEntries[0] };       \
        return &messageMap;                                                                                   \
    }

// Any entry, as given.
#define MAC_MESSAGE_ENTRY(message, code, firstID, lastID, sig, pfn)                                             \
    { static_cast<uint32_t>(message), static_cast<uint32_t>(code), static_cast<uint32_t>(firstID),            \
        static_cast<uint32_t>(lastID), static_cast<uint32_t>(sig), (pfn) },

// Commands: void fn().
#define MAC_ON_COMMAND(id, memberFxn)                                                                           \
    MAC_MESSAGE_ENTRY(MAC_WM_COMMAND, 0, id, id, MacSig_vv,                                                     \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VV<MAC_PMF_(void (ThisClass::*)(), memberFxn)>))
// Command ranges: void fn(uint32_t id).
#define MAC_ON_COMMAND_RANGE(firstID, lastID, memberFxn)                                                        \
    MAC_MESSAGE_ENTRY(MAC_WM_COMMAND, 0, firstID, lastID, MacSig_vw,                                            \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VW<MAC_PMF_(void (ThisClass::*)(uint32_t), memberFxn)>))
// A command whose handler takes the extra record: void fn(T*).
#define MAC_ON_COMMAND_EX(id, memberFxn)                                                                        \
    MAC_MESSAGE_ENTRY(MAC_WM_COMMAND, 0, id, id, MacSig_vp,                                                     \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VP<                                                          \
            std::remove_pointer_t<decltype(MacMsgMapDetail::PtrArg(&ThisClass::memberFxn))>,                  \
            MAC_PMF_(void (ThisClass::*)(std::remove_pointer_t<decltype(MacMsgMapDetail::PtrArg(              \
                         &ThisClass::memberFxn))>*),                                                           \
                memberFxn)>))
// Update requests: void fn(CMacCmdUI*).
#define MAC_ON_UPDATE_COMMAND_UI_RANGE(firstID, lastID, memberFxn)                                              \
    MAC_MESSAGE_ENTRY(MAC_WM_COMMAND, 0xFFFFFFFFu, firstID, lastID, MacSig_cmdui,                               \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::CmdUI<MAC_PMF_(void (ThisClass::*)(CMacCmdUI*), memberFxn)>))
#define MAC_ON_UPDATE_COMMAND_UI(id, memberFxn) MAC_ON_UPDATE_COMMAND_UI_RANGE(id, id, memberFxn)
// Control events of message 273 (text editing, selection, cell edits).
#define MAC_ON_CONTROL(code, id, memberFxn)                                                                     \
    MAC_MESSAGE_ENTRY(MAC_WM_COMMAND, code, id, id, MacSig_vv,                                                  \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VV<MAC_PMF_(void (ThisClass::*)(), memberFxn)>))
#define MAC_ON_CONTROL_RANGE(code, firstID, lastID, memberFxn)                                                  \
    MAC_MESSAGE_ENTRY(MAC_WM_COMMAND, code, firstID, lastID, MacSig_vw,                                         \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VW<MAC_PMF_(void (ThisClass::*)(uint32_t), memberFxn)>))
// Control notifications of message 78: void fn(MacNMHDR*, int64_t* result).
// Codes are 16-bit as they arrive; a negative one (-2, a click) matches.
#define MAC_ON_NOTIFY_RANGE(code, firstID, lastID, memberFxn)                                                   \
    MAC_MESSAGE_ENTRY(MAC_WM_NOTIFY, static_cast<uint16_t>(code), firstID, lastID, MacSig_notify,               \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::Notify<MAC_PMF_(void (ThisClass::*)(MacNMHDR*, int64_t*),      \
            memberFxn)>))
#define MAC_ON_NOTIFY(code, id, memberFxn) MAC_ON_NOTIFY_RANGE(code, id, id, memberFxn)
// Notifications answered by the handler: bool fn(T*), given the second
// word of the record.
#define MAC_ON_NOTIFY_EX(message, code, id, memberFxn)                                                          \
    MAC_MESSAGE_ENTRY(message, code, id, id, MacSig_b_p,                                                        \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::BP<                                                          \
            std::remove_pointer_t<decltype(MacMsgMapDetail::BoolPtrArg(&ThisClass::memberFxn))>,              \
            MAC_PMF_(bool (ThisClass::*)(decltype(MacMsgMapDetail::BoolPtrArg(&ThisClass::memberFxn))),       \
                memberFxn)>))
// Notifications with a pointer and two values: bool fn(T*, int32_t, int32_t).
#define MAC_ON_NOTIFY_EX3(message, code, id, memberFxn)                                                         \
    MAC_MESSAGE_ENTRY(message, code, id, id, MacSig_b_pll,                                                      \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::BPLL<                                                        \
            std::remove_pointer_t<decltype(MacMsgMapDetail::BoolPtr3Arg(&ThisClass::memberFxn))>,             \
            MAC_PMF_(bool (ThisClass::*)(decltype(MacMsgMapDetail::BoolPtr3Arg(&ThisClass::memberFxn)),       \
                         int32_t, int32_t),                                                                   \
                memberFxn)>))
// List selection changes (message 1529, code 1): void fn().
#define MAC_ON_LIST_SELCHANGE(id, memberFxn)                                                                    \
    MAC_MESSAGE_ENTRY(MAC_WM_LISTSELCHANGE, 1, id, id, MacSig_vv_sel,                                           \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VV<MAC_PMF_(void (ThisClass::*)(), memberFxn)>))

// Window messages (code 0, ids 0 to 0), called by the window's dispatch.
// void fn():
#define MAC_ON_MESSAGE_VV(message, memberFxn)                                                                   \
    MAC_MESSAGE_ENTRY(message, 0, 0, 0, MacSig_vv,                                                              \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VV<MAC_PMF_(void (ThisClass::*)(), memberFxn)>))
// void fn(uint32_t) with the low 32 bits of wParam (timers):
#define MAC_ON_MESSAGE_W(message, memberFxn)                                                                    \
    MAC_MESSAGE_ENTRY(message, 0, 0, 0, MacSig_vw,                                                              \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VW<MAC_PMF_(void (ThisClass::*)(uint32_t), memberFxn)>))
// R fn(P) with lParam:
#define MAC_ON_MESSAGE_L(message, memberFxn)                                                                    \
    MAC_MESSAGE_ENTRY(message, 0, 0, 0, MacSig_l_p,                                                             \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::LP<decltype(MacMsgMapDetail::OneArg(&ThisClass::memberFxn)),  \
            static_cast<MacMsgMapDetail::RebindClass<ThisClass, MAC_DECLTYPE_PMF_(memberFxn)>>(                 \
                &ThisClass::memberFxn)>))
// R fn(W, P) with wParam and lParam:
#define MAC_ON_MESSAGE_WL(message, memberFxn)                                                                   \
    MAC_MESSAGE_ENTRY(message, 0, 0, 0, MacSig_l_wl,                                                            \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::LWL<                                                         \
            decltype(MacMsgMapDetail::FirstOfTwo(&ThisClass::memberFxn)),                                     \
            decltype(MacMsgMapDetail::SecondOfTwo(&ThisClass::memberFxn)),                                    \
            static_cast<MacMsgMapDetail::RebindClass<ThisClass, MAC_DECLTYPE_PMF_(memberFxn)>>(                 \
                &ThisClass::memberFxn)>))
// void fn(W, int x, int y) with wParam and the two halves of *lParam:
#define MAC_ON_MESSAGE_WXY(message, memberFxn)                                                                  \
    MAC_MESSAGE_ENTRY(message, 0, 0, 0, MacSig_v_wxy,                                                           \
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VWXY<                                                        \
            decltype(MacMsgMapDetail::FirstOfThree(&ThisClass::memberFxn)),                                   \
            static_cast<MacMsgMapDetail::RebindClass<ThisClass, MAC_DECLTYPE_PMF_(memberFxn)>>(                 \
                &ThisClass::memberFxn)>))
