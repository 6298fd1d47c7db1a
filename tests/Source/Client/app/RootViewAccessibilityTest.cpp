#include "ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "framework/XResString.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "AppKit/NSModalAnswers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

TNDocWindowTopLevelView& Root(TNDocWindow& window)
{
    TNDocWindowTopLevelView* root = window.GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    EXPECT_NE(root, nullptr);
    return *root;
}

std::string Attribute(TNDocWindow& window, const char* name)
{
    return Root(window).accessibilityAttributeValue(name).value_or("(none)");
}

TEST(RootViewAccessibilityTest, TheContentAreaIsDescribedByModeWithItsZoomLevel)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        const auto& names = TNTopLevelView::accessibilityAttributeNames();
        EXPECT_EQ(&names, &TNTopLevelView::accessibilityAttributeNames()) << "one list for the process";
        EXPECT_EQ(names.back(), "TNAXZoomLevel");
        EXPECT_EQ(Attribute(window, "AXRole"), "AXGroup");
        EXPECT_EQ(Attribute(window, "AXSomethingElse"), "(none)");
        EXPECT_FALSE(Root(window).accessibilityIsAttributeSettable("AXDescription"));
        EXPECT_EQ(Root(window).backEnd()->Automation_GetAutomationIdentificationAsUTF8String(), "Content Area");

        struct Case {
            int16_t mode, text;
        } modes[] = { { View::kFindMode, 1304 }, { View::kLayoutMode, 1302 }, { View::kPreviewMode, 1303 },
            { View::kBrowseMode, 1301 } };
        for (const Case& c : modes) {
            SCOPED_TRACE(c.mode);
            ASSERT_FALSE(window.SetUserMode(c.mode));
            EXPECT_EQ(Attribute(window, "AXDescription"), XGetResString(129, c.text).ToUTF8());
            EXPECT_FALSE(Attribute(window, "AXDescription").empty());
            EXPECT_EQ(Root(window).backEnd()->Automation_SetupMode(), c.mode == View::kLayoutMode);
        }

        struct Zoom {
            float scale;
            const char* level;
        } zooms[] = { { 1.5f, "150" }, { 0.333f, "33" }, { 1.0f, "100" }, { 4.0f, "400" } };
        for (const Zoom& z : zooms) {
            window.GetControlMgr().SetScaleSetting(z.scale);
            ASSERT_FLOAT_EQ(window.GetScaleSetting(), z.scale);
            EXPECT_EQ(Attribute(window, "TNAXZoomLevel"), z.level);
        }
        window.GetControlMgr().SetScaleSetting(1.0f);
    });
}

TEST(RootViewAccessibilityTest, AnAccessibilityDeleteIsRefusedWhereTheKeysWouldBeAndSaysSo)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TopLevelViewMac& root = *Root(window).backEnd();
        EXPECT_FALSE(root.Automation_Delete()) << "browse mode deletes no layout objects";
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        window.OnIdle(false);
        SelectionViewManager* selection = window.GetSelectionViewManager();
        ASSERT_NE(selection, nullptr);
        const Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        ASSERT_GT(store.Count(), 0u);
        const Vireo::LayoutObject::Key key = store.GetObjectAt(store.Count() - 1).GetKey();
        const size_t before = store.Count();
        EXPECT_FALSE(root.Automation_Delete()) << "nothing selected";

        // A locked object stays, and the refusal is shown.
        selection->SetSelection({ key });
        ASSERT_TRUE(AppExecuteCommand(&window, 51178, false, true));
        ASSERT_TRUE(window.GetLayout()->GetObjectStore().GetObject(key)->HasFlag(Vireo::LayoutObject::kLocked));
        NSModalAnswers::clear();
        NSModalAnswers::push({});
        EXPECT_FALSE(root.Automation_Delete());
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "an alert said why";
        EXPECT_EQ(window.GetLayout()->GetObjectStore().Count(), before);
        NSModalAnswers::clear();

        // Unlocked, it goes as one undoable step.
        selection->SetSelection({ key });
        ASSERT_TRUE(AppExecuteCommand(&window, 51179, false, true));
        selection->SetSelection({ key });
        EXPECT_TRUE(root.Automation_Delete());
        EXPECT_EQ(window.GetLayout()->GetObjectStore().Count(), before - 1);
        EXPECT_EQ(window.GetLayout()->GetObjectStore().GetObject(key), nullptr);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

}
