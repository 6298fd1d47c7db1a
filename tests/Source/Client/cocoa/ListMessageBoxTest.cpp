#include "HeadlessApp.h"

#include "cocoa/GenericListMessageBox.h"
#include "cocoa/GenericListMessageBoxControllerMac.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using tn::test::HeadlessApp;

const std::vector<Vireo::unistring> kItems { u"Patients", u"Appointments", u"Invoices", u"Carriers" };

GenericListMessageBoxControllerMac* Running()
{
    NSWindow* window = NSApp ? NSApp->modalWindow() : nullptr;
    return window ? NSDynamicCast<GenericListMessageBoxControllerMac>(window->windowController()) : nullptr;
}

// Runs the action on the box once it is up, then wakes the modal run (a
// run stopped from a timer ends at the next event); a box still open after
// it is cancelled so the test cannot hang.
void WhileUp(HeadlessApp& app, std::function<void(GenericListMessageBoxControllerMac&)> action)
{
    app.at(0.3, [action] {
        GenericListMessageBoxControllerMac* box = Running();
        ASSERT_NE(box, nullptr);
        action(*box);
        NSApp->postEvent(NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, 0, 0, 0, 0, 0), false);
    });
    app.at(0.6, [] {
        if (GenericListMessageBoxControllerMac* box = Running())
            box->endModal(2);
    });
}

TEST(ListMessageBox, AListOnlyBoxHasOKFromTheStartAndADoubleClickDoesNotCloseIt)
{
    HeadlessApp app(60);
    bool checked = false;
    WhileUp(app, [&](GenericListMessageBoxControllerMac& box) {
        EXPECT_EQ(box.window()->title(), "Standard Menus");
        EXPECT_EQ(box.preambleText()->stringValue(), "4 standard menus were created:");
        EXPECT_EQ(box.tableView()->numberOfRows(), 4);
        EXPECT_TRUE(box.okButton()->isEnabled());
        EXPECT_TRUE(box.alternateButton()->isHidden());
        EXPECT_EQ(box.helpContextID(), u"8241");
        box.OnTableDoubleClick(nullptr);
        EXPECT_EQ(Running(), &box) << "a double click closed a list-only box";
        box.okButton()->performClick(nullptr);
        checked = true;
    });
    DisplayListOnlyDialog(u"Standard Menus", u"4 standard menus were created:", kItems, 8241);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Running(), nullptr);
}

TEST(ListMessageBox, SelectingFromTheListAnswersTheRowOrMinusOne)
{
    struct Case {
        const char* how;
        std::function<void(GenericListMessageBoxControllerMac&)> act;
        int32_t answer;
    } cases[] = {
        { "OK on a row", [](GenericListMessageBoxControllerMac& box) {
             box.tableView()->selectRowIndexes({ 2 }, false);
             box.okButton()->performClick(nullptr);
         }, 2 },
        { "a double click", [](GenericListMessageBoxControllerMac& box) {
             box.tableView()->selectRowIndexes({ 1 }, false);
             box.OnTableDoubleClick(nullptr);
         }, 1 },
        { "the alternate button", [](GenericListMessageBoxControllerMac& box) {
             box.tableView()->selectRowIndexes({ 3 }, false);
             box.alternateButton()->performClick(nullptr);
         }, -1 },
        { "OK without a row does nothing", [](GenericListMessageBoxControllerMac& box) {
             EXPECT_FALSE(box.okButton()->isEnabled());
             EXPECT_TRUE(box.alternateButton()->isEnabled());
             EXPECT_FALSE(box.alternateButton()->isHidden());
             EXPECT_EQ(box.alternateButton()->title(), "Cancel");
             box.OnOKPressed(nullptr);
             EXPECT_EQ(Running(), &box);
             box.tableView()->selectRowIndexes({ 0 }, false);
             EXPECT_TRUE(box.okButton()->isEnabled());
             box.tableView()->deselectAll();
             EXPECT_FALSE(box.okButton()->isEnabled());
         }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        HeadlessApp app(60);
        WhileUp(app, c.act);
        EXPECT_EQ(SelectFromListDialog(u"Merge Variable", u"Choose a variable:", kItems, 14059), c.answer);
    }
}

TEST(ListMessageBox, SeveralSelectedRowsReachTheModelHighestFirst)
{
    HeadlessApp app(60);
    GenericListMessageBoxModel model(u"Fields", u"Choose the fields:", kItems);
    model.SetSelectionsSupported(GenericListMessageBoxModel::kSeveral);
    model.SetSelectedItems({ 1 });
    model.SetOKButton(u"Use", false);
    WhileUp(app, [](GenericListMessageBoxControllerMac& box) {
        EXPECT_TRUE(box.tableView()->allowsMultipleSelection());
        EXPECT_TRUE(box.tableView()->isRowSelected(1)) << "the model's selection is shown";
        EXPECT_EQ(box.okButton()->title(), "Use");
        EXPECT_TRUE(box.okButton()->isEnabled());
        box.tableView()->selectRowIndexes({ 0, 2, 3 }, false);
        box.okButton()->performClick(nullptr);
    });
    EXPECT_EQ(GenericListMessageBoxUI::Create(model)->DoModal(), 1);
    EXPECT_EQ(model.GetSelectedItems(), (std::vector<int32_t> { 3, 2, 0 }));
}

TEST(ListMessageBox, RowsOutsideTheListAreEmptyAndInvalid)
{
    GenericListMessageBoxModel model(u"T", u"P", kItems);
    for (int32_t row : { -1, 4, 100 }) {
        EXPECT_FALSE(model.RowIsValid(row)) << row;
        EXPECT_TRUE(model.GetItem(row).empty()) << row;
    }
    EXPECT_EQ(model.GetItem(3), u"Carriers");
    model.SetSelectedItems_All();
    EXPECT_EQ(model.GetSelectedItems(), (std::vector<int32_t> { 0, 1, 2, 3 }));
    // An alternate button that is not offered is never enabled.
    bool enabled = true;
    model.SetAlternateButton(u"Skip", true, false);
    model.GetAlternateButton(enabled);
    EXPECT_FALSE(enabled);
}

} // namespace
