/*
 * Drives a dialog with two lists through clicks, button presses and keys, and checks which list is
 * active and what the shared button says. The dialog owns the picker and the data of both lists;
 * it joins them while it is being initialised and fills the source with three rows. The picker
 * subclass counts moves and clears before handing them on, so the tests can tell which gesture led
 * to which action. A second test uses the same dialog for a text that shows the destination's item
 * count.
 */
#include "DialogFixture.h"

#include "framework/CMacListCtrl.h"
#include "framework/XListDataSpec.h"
#include "framework/XListItemCountDisplay.h"
#include "framework/XListPicker.h"

#include "cocoa/MFTableView.h"

#include "AppKit/NSEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vireo::unistring;

unistring U(const char* text) { return unistring::FromUTF8(text); }

// Moves the selected source rows to the destination and clears them back.
class FieldPicker : public XStdListPicker {
public:
    // 1030 is the source list and 1031 the destination. 1040 is the one button that reads Move or
    // Clear depending on the active list, and 1041 moves all.
    FieldPicker() : XStdListPicker(1030, 1031, 1040, 1041, 1042) {}
    void OnMove() override
    {
        ++moves;
        XStdListPicker::OnMove();
    }
    void OnClear() override
    {
        ++clears;
        XStdListPicker::OnClear();
    }
    int moves = 0;
    int clears = 0;
};

class PickerDialog : public XDialog {
public:
    PickerDialog() : XDialog(kNumberDialog, nullptr, nullptr) { picker.Initialize(this); }
    bool OnInitDialog() override
    {
        XDialog::OnInitDialog();
        // The picker is given the addresses of two members of this dialog, so it must not be used
        // once the dialog is gone.
        picker.OnInitDialog(&source, &destination);
        for (const char* name : { "Name", "City", "Zip" })
            source.InsertItem(source.GetItemCount(), U(name), -2, {}, false);
        // This comes after the rows are in, because the button states depend on them: 1041 is
        // expected to be enabled as soon as the dialog exists.
        picker.EnableButtons();
        return true;
    }
    FieldPicker picker;
    XListData source;
    XListData destination;
};

unistring TextOf(XWndView& view, int id)
{
    unistring text;
    view.GetCtlText(id, text);
    return text;
}

TEST(ListPickerTest, ButtonsFollowTheActiveListAndItsSelection)
{
    // Declared before the dialog, so it is destroyed after it.
    DialogFixture f;
    PickerDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    // Nothing active: Move/Clear is off; Move All follows the source rows.
    EXPECT_FALSE(dialog.IsCtlEnabled(1040));
    EXPECT_TRUE(dialog.IsCtlEnabled(1041));
    EXPECT_FALSE(dialog.IsCtlEnabled(1042));

    auto* src = NSDynamicCast<MFTableView>(ControlOf(dialog, 1030));
    auto* dst = NSDynamicCast<MFTableView>(ControlOf(dialog, 1031));
    src->clickRowColumn(1, 0);
    EXPECT_EQ(dialog.picker.ActiveList(), 1030);
    EXPECT_TRUE(dialog.IsCtlEnabled(1040));
    EXPECT_EQ(TextOf(dialog, 1040), U("Move"));
    dialog.ClickButton(1040);
    EXPECT_EQ(dialog.picker.moves, 1);
    src->clickRowColumn(2, 0, 2); // a double click moves
    EXPECT_EQ(dialog.picker.moves, 2);
    // Moving put the focus on the destination; a click makes the source active again.
    EXPECT_EQ(dialog.picker.ActiveList(), 1031);
    src->clickRowColumn(2, 0);
    EXPECT_EQ(dialog.picker.ActiveList(), 1030);

    // Putting row 0 in directly gives the next click a row to hit, whatever the moves above left
    // in the list.
    dialog.destination.InsertItem(0, U("City"), -2, {}, false);
    dst->clickRowColumn(0, 0);
    EXPECT_EQ(dialog.picker.ActiveList(), 1031);
    EXPECT_EQ(src->numberOfSelectedRows(), 0); // the other list lost its selection
    EXPECT_EQ(TextOf(dialog, 1040), U("Clear"));
    // Delete in the destination clears; in the source it does nothing.
    auto del = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, "\x7f", "\x7f", false, 51);
    dst->keyDown(*del);
    EXPECT_EQ(dialog.picker.clears, 1);
    // The row is selected by code here, so the key press has something to act on; the clear count
    // staying at 1 shows that the list matters, not an empty selection.
    src->selectRowIndexes({ 0 }, false);
    src->keyDown(*del);
    EXPECT_EQ(dialog.picker.clears, 1);
    dialog.DestroyWindow();
}

TEST(ListPickerTest, TheItemCountReplacesTheDigitsOfAStaticText)
{
    DialogFixture f;
    PickerDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    XListItemCountDisplay display(&dialog, 1050, dialog.destination);
    EXPECT_EQ(TextOf(dialog, 1050), U("12 items found"));
    for (const char* name : { "a", "b", "c" })
        dialog.destination.InsertItem(dialog.destination.GetItemCount(), U(name), -2, {}, false);
    // XListData's insert sends no count notice; a deletion does.
    EXPECT_EQ(TextOf(dialog, 1050), U("12 items found"));
    // Three rows less one gives 2, and the whole run of digits "12" is replaced, not just one
    // digit.
    dialog.destination.DeleteItem(0, 1);
    EXPECT_EQ(TextOf(dialog, 1050), U("2 items found"));
    // Without digits there is nothing to replace, so the text stays although the count drops to 1.
    dialog.SetCtlText(1050, U("none"));
    dialog.destination.DeleteItem(0, 1);
    EXPECT_EQ(TextOf(dialog, 1050), U("none"));
    dialog.DestroyWindow();
}

}
