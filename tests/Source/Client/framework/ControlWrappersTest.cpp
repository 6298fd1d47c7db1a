/*
 * Tests the objects that wrap native controls of a dialog, and the removal of saved window
 * positions. One wrapper is a dialog member attached to its control during initialisation; the
 * other is created by the dialog from a runtime class registered in the constructor. Clicks then
 * travel from the native button to the wrapper's override or to the dialog's message map.
 */
#include "DialogFixture.h"

#include "framework/CMacColorButton.h"
#include "framework/CMacLinkControl.h"
#include "framework/XDialogPositionList.h"

#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindowFrameAutosave.h"

#include <gtest/gtest.h>

namespace {

using Vireo::unistring;

class HelpLink : public XLinkControl {
public:
    void DoLinkAction() override { ++actions; }
    int actions = 0;
};

class Swatch : public CMacColorButton {
    MAC_DECLARE_DYNCREATE(Swatch)
public:
    // The arguments come as left, top, right, bottom, but the rectangle is filled as top, left,
    // bottom, right.
    void HandleClick(short left, short top, short right, short bottom) override
    {
        clicked = { top, left, bottom, right };
    }
    Vireo::XRect clicked;
};
MAC_IMPLEMENT_DYNCREATE(Swatch, CMacColorButton)

class WrappersDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    // The class is registered here because the dialog must know it before its controls are
    // created.
    WrappersDialog() : XDialog(kNumberDialog, nullptr, nullptr) { AddCtlDynamic(1041, MAC_RUNTIME_CLASS(Swatch)); }
    Swatch* GetSwatch() { return MAC_DYNAMIC_DOWNCAST(Swatch, GetDlgItem(1041)); }
    bool OnInitDialog() override
    {
        // The base class goes first, so the controls are in place when the link is attached and
        // the swatch is looked up.
        XDialog::OnInitDialog();
        linkSetUp = link.SetupControl(this, 1042);
        swatchSetUp = GetSwatch() != nullptr;
        return true;
    }
    void OnSwatch() { ++swatchCommands; }
    HelpLink link;
    bool linkSetUp = false;
    bool swatchSetUp = false;
    int swatchCommands = 0;
};

MAC_BEGIN_MESSAGE_MAP(WrappersDialog, XDialog)
    MAC_ON_COMMAND(1041, OnSwatch)
MAC_END_MESSAGE_MAP()

TEST(ControlWrappersTest, LinksRunTheirActionAndColourButtonsKnowWhereTheyAre)
{
    DialogFixture f;
    WrappersDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    ASSERT_TRUE(dialog.linkSetUp && dialog.swatchSetUp);
    unistring text(u"Help on sorting");
    dialog.link.SetText(text);
    auto* button = NSDynamicCast<NSButton>(ControlOf(dialog, 1042));
    EXPECT_TRUE(button->isLinkStyle());
    EXPECT_EQ(button->title(), "Help on sorting");
    dialog.ClickButton(1042);
    EXPECT_EQ(dialog.link.actions, 1);

    // One click has two effects: the command reaches the dialog, and the swatch is handed its own
    // bounds.
    dialog.ClickButton(1041);
    EXPECT_EQ(dialog.swatchCommands, 1);
    Vireo::XRect expected;
    dialog.GetCtlBounds(1041, expected);
    EXPECT_EQ(dialog.GetSwatch()->clicked, expected);
    EXPECT_EQ(expected.Width(), 60);
    EXPECT_EQ(expected.Height(), 28);
    dialog.DestroyWindow();
}

TEST(ControlWrappersTest, ForgettingDialogPositionsCentresTheirWindowsAgain)
{
    DialogFixture f;
    WrappersDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    // Destroying the window is what saves its frame, so this gives the list something to remove.
    dialog.DestroyWindow();
    // Split view dividers are saved under keys of their own, and these have to go as well.
    NSUserDefaults::standardUserDefaults().setStringForKey("1", "CalcDialogControllerMac NSSplitView Divider 0");
    ASSERT_TRUE(NSUserDefaultsFrameForKey("NSWindow Frame IDD_SPECIFY_NUMBER").has_value());
    EXPECT_TRUE(XDialogPositionList::RemoveAllDialogs());
    EXPECT_FALSE(NSUserDefaultsFrameForKey("NSWindow Frame IDD_SPECIFY_NUMBER").has_value());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey("CalcDialogControllerMac NSSplitView Divider 0"));
}

}
