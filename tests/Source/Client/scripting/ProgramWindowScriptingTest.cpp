// The window properties and events of scripts against the program's own
// document windows: bounds, zoom and printing go to the real window.

#include "../app/ProgramShellFixture.h"

#include "AppKit/NSWindow.h"
#include "docwindow/DocWinControllerMac.h"
#include "dialogs/CTNAlert.h"
#include "files/OpenMgr.h"
#include "scripting/OMApplication.h"
#include "scripting/OSLModelObject.h"

#include "ScriptingEvents.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using tn::test::AESpec;
using tn::test::AEValue;

using Rect = std::array<int16_t, 4>;

AEDesc FirstWindow()
{
    return AESpec(FourCharCode("cwin"), AEDesc(), formAbsolutePosition, AEValue(typeSInt32, int32_t(1)));
}

AEDesc Property(const char (&code)[5])
{
    return AESpec(typeProperty, FirstWindow(), formPropertyID, AEValue(typeType, FourCharCode(code)));
}

int32_t Set(const char (&code)[5], const AEDesc& value)
{
    return tn::test::AEReplyError(tn::test::AESendToSelf("core", "setd",
        { { keyDirectObject, Property(code) }, { FourCharCode("data"), value } }));
}

// The property's value read as type (its size in bytes).
template <typename T>
T Get(const char (&code)[5], DescType type)
{
    const AppleEvent reply = tn::test::AESendToSelf("core", "getd", { { keyDirectObject, Property(code) } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0) << code;
    T value {};
    AEGetParamPtr(&reply, keyDirectObject, type, nullptr, &value, sizeof value, nullptr);
    return value;
}

AEDesc Bounds(const Rect& r)
{
    AEDesc d;
    AECreateDesc(FourCharCode("qdrt"), r.data(), sizeof r, &d);
    return d;
}

AEDesc Flag(bool on)
{
    return AEValue(typeBoolean, uint8_t(on));
}

TEST(ProgramWindowScripting, BoundsAndZoomChangeTheDocumentWindow)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        InitOM(*gCMacApp->GetSession());
        DocWinControllerMac* controller = window.GetWindowController();
        ASSERT_NE(controller, nullptr);
        NSWindow* frame = controller->GetNativeWindowPtr();
        ASSERT_NE(frame, nullptr);

        // The content takes the asked place; the window grows by its bars.
        const Rect asked = { 200, 90, 600, 690 };
        ASSERT_EQ(Set("pbnd", Bounds(asked)), 0);
        const Rect shown = Get<Rect>("pbnd", FourCharCode("qdrt"));
        EXPECT_EQ(shown, asked);
        ASSERT_EQ(Set("pbnd", Bounds(shown)), 0);
        EXPECT_EQ(Get<Rect>("pbnd", FourCharCode("qdrt")), shown) << "setting what was read moves nothing";
        EXPECT_GT(frame->frame().size.height, 400);
        EXPECT_EQ(std::lround(frame->frame().size.width), 600);

        // Zooming toggles; asking for the state the window is in keeps it.
        EXPECT_EQ(Get<uint8_t>("pzum", typeBoolean), 0);
        ASSERT_EQ(Set("pzum", Flag(true)), 0);
        EXPECT_EQ(Get<uint8_t>("pzum", typeBoolean), 1);
        const Rect zoomed = Get<Rect>("pbnd", FourCharCode("qdrt"));
        EXPECT_NE(zoomed, shown);
        ASSERT_EQ(Set("pzum", Flag(true)), 0);
        EXPECT_EQ(Get<Rect>("pbnd", FourCharCode("qdrt")), zoomed);
        ASSERT_EQ(Set("pzum", Flag(false)), 0);
        EXPECT_EQ(Get<uint8_t>("pzum", typeBoolean), 0);
        EXPECT_EQ(Get<Rect>("pbnd", FourCharCode("qdrt")), shown) << "back to the user's frame";
    });
}

TEST(ProgramWindowScripting, PrintingWithoutAPrinterFails)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow&) {
        InitOM(*gCMacApp->GetSession());
        setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
        const AppleEvent reply = tn::test::AESendToSelf("aevt", "pdoc", { { keyDirectObject, FirstWindow() } });
        EXPECT_NE(tn::test::AEReplyError(reply), 0) << "no printer is no success";
        unsetenv("CUPS_SERVER");
    });
}

}

namespace {

// The open-remote dialog's stand-in: what it was asked, and its answer.
struct RemoteDialog {
    static inline int asked = 0;
    static inline std::string answer;
    static bool Run(std::filesystem::path& chosen)
    {
        ++asked;
        if (answer.empty())
            return false;
        chosen = answer;
        return true;
    }
};

}

// Open Remote by event asks for the hosted file: a cancel replies with no
// "----"; a hosted file that does not open is not handled (-1708).
TEST(ProgramWindowScripting, OpenRemoteAsksForTheHostedFile)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        InitOM(*gCMacApp->GetSession());
        auto* saved = OpenMgr::sRunOpenRemoteDialog;
        OpenMgr::sRunOpenRemoteDialog = &RemoteDialog::Run;
        RemoteDialog::asked = 0;

        RemoteDialog::answer.clear();
        AppleEvent reply = tn::test::AESendToSelf("TNPR", "OPRM", {});
        EXPECT_EQ(tn::test::AEReplyError(reply), 0);
        AEDesc direct;
        EXPECT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeWildCard, &direct), errAEDescNotFound) << "cancelled";
        EXPECT_EQ(RemoteDialog::asked, 1);

        // Nothing listens on port 1 of loopback: the open fails.
        RemoteDialog::answer = "tnnet:/127.0.0.1:1/Praxis";
        sAlert.ClearLastRequest();
        reply = tn::test::AESendToSelf("TNPR", "OPRM", {});
        EXPECT_EQ(tn::test::AEReplyError(reply), errAEEventNotHandled);
        EXPECT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeWildCard, &direct), errAEDescNotFound);
        EXPECT_EQ(RemoteDialog::asked, 2);

        // While a modal window is up Open Remote is off: the event waits
        // for the window and times out.
        window.SetFlag(Vireo::TNWindowModel::kFlagModal, true);
        reply = tn::test::AESendToSelf("TNPR", "OPRM", {});
        window.SetFlag(Vireo::TNWindowModel::kFlagModal, false);
        EXPECT_EQ(tn::test::AEReplyError(reply), errAETimeout);
        EXPECT_EQ(RemoteDialog::asked, 2) << "no dialog while the command is off";

        OpenMgr::sRunOpenRemoteDialog = saved;
    });
}
