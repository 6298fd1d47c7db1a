/*
 * Sends commands, update requests and notifications to small command targets and checks which
 * handler runs. A lookup takes an id and a code, searches the map of the object's own class first
 * and then those of its base classes. Handlers do nothing but add a line to a shared list, so the
 * tests compare that list with what they expect and clear it in between. The last test leaves the
 * routing aside, finds entries for window messages directly and calls them through their typed
 * thunks.
 */
#include "framework/CMacCmdTarget.h"
#include "framework/CMacCmdUI.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Shared by all handlers in this file. The fixture clears it before each test, and loops clear it
// again for each case.
std::vector<std::string> gCalls;

void Called(std::string what)
{
    gCalls.push_back(std::move(what));
}

class MapBase : public CMacCmdTarget {
public:
    void OnOpen() { Called("base.open"); }
    void OnQuit() { Called("base.quit"); }
    virtual void OnSave() { Called("base.save"); }
    void OnGroup(uint32_t id) { Called("base.group " + std::to_string(id)); }
    // Enabling the item leaves a trace in the object as well, so a test can see that the handler
    // got the right one.
    void OnUpdateOpen(CMacCmdUI* ui) { ui->Enable(1); Called("base.update.open"); }
    void OnTextChanged() { Called("base.textchanged"); }

    MAC_DECLARE_MESSAGE_MAP()
};

// A class with no entries of its own.
class MapMiddle : public MapBase {
    MAC_DECLARE_MESSAGE_MAP()
};

struct Request {
    int value = 0;
};

// Not first among the bases, so handlers need the pointer adjustment.
class Padding {
public:
    // The virtual destructor and the array give this base a size, so the command target part of
    // MapDerived does not start at the object's own address.
    virtual ~Padding() = default;
    long pad[3] = { 1, 2, 3 };
};

class MapDerived : public Padding, public MapMiddle {
public:
    // The tag is written out to check the object pointer: with an unadjusted pointer the text
    // would hardly be "derived.quit 9".
    void OnQuitDerived() { Called("derived.quit " + std::to_string(tag)); }
    void OnSave() override { Called("derived.save"); }
    void OnRequest(Request* r) { Called("derived.request " + std::to_string(r ? r->value : -1)); }
    // Uses both pointers without a test, so it relies on the routing never calling it without a
    // record.
    void OnDoubleClick(MacNMHDR* h, int64_t* result)
    {
        Called("derived.dblclick " + std::to_string(h->idFrom));
        *result = 42;
    }
    // The return value decides whether the message counts as handled; tests change answer to see
    // both results.
    bool OnKeyInList(MacNMHDR* h) { Called("derived.key " + std::to_string(h->code)); return answer; }
    bool OnCellEdited(void* p, int32_t row, int32_t column)
    {
        Called("derived.cell " + std::to_string(row) + "," + std::to_string(column) + (p ? " p" : ""));
        return answer;
    }
    void OnSelChange() { Called("derived.selchange"); }
    // Asks for the search to go on, which makes the request count as unhandled although this
    // handler ran.
    void OnUpdatePassOn(CMacCmdUI* ui) { ui->m_bContinueRouting = 1; Called("derived.update.passon"); }
    void OnIndexed(uint32_t id) { Called("derived.indexed " + std::to_string(id)); }

    int tag = 9;
    bool answer = true;

    MAC_DECLARE_MESSAGE_MAP()
};

constexpr uint32_t kOpen = 100;
constexpr uint32_t kQuit = 57665;
constexpr uint32_t kSave = 101;
constexpr uint32_t kGroupFirst = 200;
constexpr uint32_t kGroupLast = 210;
constexpr uint32_t kRequest = 300;
constexpr uint32_t kList = 400;
constexpr uint32_t kPassOn = 500;
// One whole group: the index runs from 0 to 0x7FFF, and 0x80060000 already belongs to the next.
constexpr uint32_t kIndexedFirst = 0x80050000u;
constexpr uint32_t kIndexedLast = 0x80057FFFu;

// The message goes into the upper 16 bits and the notification into the lower: Code(273, 768) is
// 0x01110300. The mask keeps a large notification from changing the message part.
int Code(uint32_t message, uint32_t notification)
{
    return static_cast<int>((message << 16) | (notification & 0xFFFF));
}

}

// kOpen stands here three times, as command, as update request and as control notification; only
// the code tells these entries apart.
MAC_BEGIN_MESSAGE_MAP(MapBase, CMacCmdTarget)
    MAC_ON_COMMAND(kOpen, OnOpen)
    MAC_ON_COMMAND(kQuit, OnQuit)
    MAC_ON_COMMAND(kSave, OnSave)
    MAC_ON_COMMAND_RANGE(kGroupFirst, kGroupLast, OnGroup)
    MAC_ON_UPDATE_COMMAND_UI(kOpen, OnUpdateOpen)
    MAC_ON_CONTROL(768, kOpen, OnTextChanged)
MAC_END_MESSAGE_MAP()

MAC_BEGIN_MESSAGE_MAP(MapMiddle, MapBase)
MAC_END_MESSAGE_MAP()

MAC_BEGIN_MESSAGE_MAP(MapDerived, MapMiddle)
    MAC_ON_COMMAND(kQuit, OnQuitDerived)
    MAC_ON_COMMAND(kSave, OnSave)
    MAC_ON_COMMAND_EX(kRequest, OnRequest)
    MAC_ON_NOTIFY(0xFFFD, kList, OnDoubleClick)
    MAC_ON_NOTIFY_EX(MAC_WM_NOTIFY, 0xFF65, kList, OnKeyInList)
    MAC_ON_NOTIFY_EX3(MAC_WM_COMMAND, 40, kList, OnCellEdited)
    MAC_ON_LIST_SELCHANGE(kList, OnSelChange)
    MAC_ON_UPDATE_COMMAND_UI(kPassOn, OnUpdatePassOn)
    MAC_ON_COMMAND_RANGE(kIndexedFirst, kIndexedLast, OnIndexed)
    // Never reached: the earlier range entry of this class wins.
    MAC_ON_COMMAND(kIndexedFirst, OnSelChange)
MAC_END_MESSAGE_MAP()

namespace {

struct CreateInfo {
    int width = 0;
};

// Has one handler for each of five argument shapes, each with its own kind of entry and thunk.
class WindowLike : public CMacCmdTarget {
public:
    int OnCreate(CreateInfo* info) { Called("create " + std::to_string(info->width)); return -1; }
    void OnDestroy() { Called("destroy"); }
    void OnTimer(uint32_t id) { Called("timer " + std::to_string(id)); }
    long OnCommandHelp(unsigned long w, long l) { Called("help " + std::to_string(w) + " " + std::to_string(l)); return 3; }
    void OnMouse(uintptr_t w, int x, int y) { Called("mouse " + std::to_string(w) + " " + std::to_string(x) + " " + std::to_string(y)); }

    MAC_DECLARE_MESSAGE_MAP()
};

}

// The macro's ending fixes the thunk stored for a handler. A caller has to cast the stored pointer
// to that same thunk type, as the last test does.
MAC_BEGIN_MESSAGE_MAP(WindowLike, CMacCmdTarget)
    MAC_ON_MESSAGE_L(MAC_WM_CREATE, OnCreate)
    MAC_ON_MESSAGE_VV(MAC_WM_DESTROY, OnDestroy)
    MAC_ON_MESSAGE_W(MAC_WM_TIMER, OnTimer)
    MAC_ON_MESSAGE_WL(MAC_WM_COMMANDHELP, OnCommandHelp)
    MAC_ON_MESSAGE_WXY(512, OnMouse)
MAC_END_MESSAGE_MAP()

class MessageMap : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so a changed answer does not carry over;
    // only the global list needs clearing.
    void SetUp() override { gCalls.clear(); }
    MapDerived derived;
    MapBase base;
};

TEST_F(MessageMap, CommandsRouteByIdCodeAndClassChain)
{
    // A code of 0 stands for a plain command and -1 for an update request; other values carry a
    // notification, with or without a message part.
    struct Case {
        const char* what;
        CMacCmdTarget* target;
        uint32_t id;
        int code;
        bool handled;
        const char* call; // null: nothing is called
    } cases[] = {
        { "own entry", &base, kOpen, 0, true, "base.open" },
        { "inherited through an empty map", &derived, kOpen, 0, true, "base.open" },
        { "derived entry hides the base's", &derived, kQuit, 0, true, "derived.quit 9" },
        { "base still has its own", &base, kQuit, 0, true, "base.quit" },
        { "virtual handler calls the override", &base, kSave, 0, true, "base.save" },
        { "virtual handler in derived", &derived, kSave, 0, true, "derived.save" },
        { "range first id", &derived, kGroupFirst, 0, true, "base.group 200" },
        { "range last id", &derived, kGroupLast, 0, true, "base.group 210" },
        { "past the range", &derived, kGroupLast + 1, 0, false, nullptr },
        { "before the range", &derived, kGroupFirst - 1, 0, false, nullptr },
        { "unknown id", &derived, 999, 0, false, nullptr },
        { "control code with message 0", &derived, kOpen, 768, true, "base.textchanged" },
        { "control code with message 273", &derived, kOpen, Code(273, 768), true, "base.textchanged" },
        { "control code of another id", &derived, kSave, 768, false, nullptr },
        { "update request of a command without update entry", &derived, kQuit, -1, false, nullptr },
        { "notification code not mapped", &derived, kList, Code(78, 0xFFFE), false, nullptr },
        { "selection change", &derived, kList, Code(1529, 1), true, "derived.selchange" },
        { "indexed group above 0x80000000", &derived, 0x80050003u, 0, true, "derived.indexed 2147811331" },
        { "indexed range last id", &derived, kIndexedLast, 0, true, "derived.indexed 2147844095" },
        { "next group", &derived, 0x80060000u, 0, false, nullptr },
    };
    // The two indexed rows are the ids in decimal: 0x80050003 is 2147811331 and 0x80057FFF is
    // 2147844095. They show that ids above 0x7FFFFFFF are compared as unsigned and arrive
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCalls.clear();
        EXPECT_EQ(c.target->OnCmdMsg(c.id, c.code, nullptr, nullptr), c.handled);
        if (c.call)
            EXPECT_EQ(gCalls, std::vector<std::string> { c.call });
        else
            EXPECT_TRUE(gCalls.empty());
    }
}

TEST_F(MessageMap, UpdateRequestsFindOnlyUpdateEntries)
{
    CMacCmdUI ui;
    ui.m_nID = kOpen;
    // For an update request the third argument carries the UI object on to the handler.
    EXPECT_TRUE(derived.OnCmdMsg(kOpen, -1, &ui, nullptr));
    EXPECT_EQ(gCalls, std::vector<std::string> { "base.update.open" });
    EXPECT_EQ(ui.m_bEnableChanged, 1);

    // The same id gives two different entries here, one with an update signature for -1 and one
    // with a plain signature for 0.
    EXPECT_EQ(derived.FindCmdMsg(kOpen, -1)->nSig, MacSig_cmdui);
    EXPECT_EQ(derived.FindCmdMsg(kOpen, 0)->nSig, MacSig_vv);
    EXPECT_EQ(derived.FindCmdMsg(kPassOn, 0), nullptr) << "code 0 never finds an update entry";
}

TEST_F(MessageMap, ContinueRoutingMakesTheUpdateUnhandledAndIsCleared)
{
    CMacCmdUI ui;
    // The id comes from the argument; the object's own id is not filled in here.
    EXPECT_FALSE(derived.OnCmdMsg(kPassOn, -1, &ui, nullptr));
    EXPECT_EQ(gCalls, std::vector<std::string> { "derived.update.passon" });
    // The flag is reset once it has been read, so it cannot affect the next use of the same
    // object.
    EXPECT_EQ(ui.m_bContinueRouting, 0);
}

TEST_F(MessageMap, InfoRecordReportsTheHandlerWithoutCallingIt)
{
    MAC_CMDHANDLERINFO info;
    // Passing an info record turns the call into a question: it reports success and fills in the
    // record, and the handler does not run.
    EXPECT_TRUE(derived.OnCmdMsg(kQuit, 0, nullptr, &info));
    EXPECT_TRUE(gCalls.empty());
    // The cast is needed because the record holds the address of the command target part, which
    // differs from that of the whole object.
    EXPECT_EQ(info.pTarget, static_cast<CMacCmdTarget*>(&derived));
    EXPECT_NE(info.pmf, nullptr);

    MAC_CMDHANDLERINFO none;
    EXPECT_FALSE(derived.OnCmdMsg(999, 0, nullptr, &none));
    // For an unknown id the record keeps its null target.
    EXPECT_EQ(none.pTarget, nullptr);
}

TEST_F(MessageMap, ExtraRecordsReachTheirHandlers)
{
    Request request { 5 };
    EXPECT_TRUE(derived.OnCmdMsg(kRequest, 0, &request, nullptr));

    MacNMHDR header;
    header.idFrom = kList;
    header.code = 0xFFFD;
    int64_t result = 0;
    // Joins the place for the result with the header; the handler gets both as separate arguments
    // and writes 42 through the first.
    MAC_NOTIFY notify { &result, &header };
    EXPECT_TRUE(derived.OnCmdMsg(kList, Code(78, 0xFFFD), &notify, nullptr));
    EXPECT_EQ(result, 42);

    header.code = 0xFF65;
    EXPECT_TRUE(derived.OnCmdMsg(kList, Code(78, 0xFF65), &notify, nullptr));
    derived.answer = false;
    EXPECT_FALSE(derived.OnCmdMsg(kList, Code(78, 0xFF65), &notify, nullptr)) << "the handler's answer is the result";

    MAC_NOTIFY3 cell { &header, 3, 4 };
    // The result pointer can be null here, because the cell handler answers through its return
    // value and is not given the pointer.
    MAC_NOTIFY cellNotify { nullptr, &cell };
    EXPECT_FALSE(derived.OnCmdMsg(kList, Code(273, 40), &cellNotify, nullptr));
    derived.answer = true;
    // Code 40 without a message part finds the same entry as the line with message 273 above.
    EXPECT_TRUE(derived.OnCmdMsg(kList, 40, &cellNotify, nullptr));

    // Six calls for six requests: a handler that answered false still ran, so false here does not
    // mean that nothing was called.
    EXPECT_EQ(gCalls, (std::vector<std::string> { "derived.request 5", "derived.dblclick 400", "derived.key 65381",
                          "derived.key 65381", "derived.cell 3,4 p", "derived.cell 3,4 p" }));

    gCalls.clear();
    EXPECT_FALSE(derived.OnCmdMsg(kList, Code(78, 0xFFFD), nullptr, nullptr)) << "no record, no call";
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(MessageMap, UpdateProtocolGreysItemsWithoutHandlers)
{
    struct Case {
        uint32_t id;
        bool enabled;
    } cases[] = {
        { kOpen, true },  // its update handler enables it
        { kQuit, true },  // no update handler, a command handler exists
        { 999, false },   // neither
        { 0x8005FFFFu, true }, // low 16 bits 0xFFFF: not updated, stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new object for each row. It starts out enabled, which is what the last row relies on
        // when it is left alone.
        CMacTestCmdUI ui;
        ui.m_nID = c.id;
        // Command 57665 has no update entry, so the request itself finds nothing; that a command
        // handler exists is then enough to keep it enabled.
        ui.DoUpdate(&derived, 1);
        EXPECT_EQ(ui.m_bEnabled, c.enabled);
    }
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "derived.quit 9"), 0) << "asking does not run the command";
}

TEST_F(MessageMap, WindowMessageEntriesAreFoundAndCalledByTheirThunks)
{
    WindowLike w;
    const MAC_MSGMAP_ENTRY* entries = w.GetMessageMap()->lpEntries;
    // Looks only in this class's own entries and gives back a pointer that the calls below use
    // without a test, so each message asked for must be in the map.
    auto find = [&](uint32_t message) { return CMacFindMessageEntry(entries, message, 0, 0); };

    CreateInfo info { 640 };
    // The thunk gets the object and the raw parameter and turns the latter back into a CreateInfo
    // pointer; -1 is the handler's own return value.
    EXPECT_EQ(MacHandlerAs<MacThunk_l_p>(find(MAC_WM_CREATE)->pfn)(&w, reinterpret_cast<MAC_LPARAM>(&info)), -1);
    MacHandlerAs<MacThunk_vv>(find(MAC_WM_DESTROY)->pfn)(&w);
    MacHandlerAs<MacThunk_vw>(find(MAC_WM_TIMER)->pfn)(&w, 77);
    // Negative values have to come through with their sign, here as -6 and in the mouse call as
    // -2.
    EXPECT_EQ(MacHandlerAs<MacThunk_l_wl>(find(MAC_WM_COMMANDHELP)->pfn)(&w, 5, -6), 3);
    MacHandlerAs<MacThunk_v_wxy>(find(512)->pfn)(&w, 1, -2, 3);
    EXPECT_EQ(gCalls, (std::vector<std::string> { "create 640", "destroy", "timer 77", "help 5 -6", "mouse 1 -2 3" }));

    gCalls.clear();
    // The message sits in the upper half of the code, with id and notification 0, which is enough
    // to find the create entry. The result is therefore true although no handler runs.
    EXPECT_TRUE(w.OnCmdMsg(0, static_cast<int>(MAC_WM_CREATE << 16), nullptr, nullptr))
        << "window-message signatures are left to the window's dispatch";
    EXPECT_TRUE(gCalls.empty());
}
