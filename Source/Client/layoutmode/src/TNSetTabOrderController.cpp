/*
 * Drives the tab order panel: it fills two pop-ups, wires the buttons by view tag and passes each
 * click on to the LAY_ functions. The outlet setters must run before windowDidLoad, because that
 * method fills only the pop-ups already stored. A click on Add or Remove turns the selected row
 * into a tag through the same table that filled the pop-up. The controller holds no tab order
 * itself; it keeps the three outlets and m_layer.
 */
#include "layoutmode/TNSetTabOrderController.h"

#include "layoutmode/LAY_TabOrder.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBResource.h"

#include <string>
#include <utility>

namespace {

// The pop-ups' items: title and tag.
const std::pair<const char*, int> kAddItems[] = { { "All Objects", 1 }, { "Fields Only", 2 }, { "Buttons Only", 3 } };
// Row order matters in both tables: windowDidLoad adds the titles in this order and TagOfSelected
// uses the selected row as an index.
const std::pair<const char*, int> kRemoveItems[] = { { "Fields", 1 }, { "Buttons", 2 } };

// View tags of the controls in the panel's content view. They are unrelated to the item tags in
// the tables above, though the numbers overlap.
enum : NSInteger { kAddButton = 1, kAddPopup = 2, kRemoveButton = 3, kRemovePopup = 4, kClearAllButton = 5,
    kCancelButton = 7, kOKButton = 8 };

// Looks the tag up in the table, since the pop-up gets titles only. Row 1 of kAddItems gives 2; a
// missing pop-up, no selection or a row past the table gives 0.
template <size_t N>
int TagOfSelected(const NSPopUpButton* popup, const std::pair<const char*, int> (&items)[N])
{
    const NSInteger i = popup ? popup->indexOfSelectedItem() : -1;
    return i >= 0 && size_t(i) < N ? items[i].second : 0;
}

// The selector strings used by windowDidLoad must match names registered here exactly.
void AddActions(NSClass& cls)
{
    cls.addMethod<TNSetTabOrderController>("setAddRemainingPopupMenu:", &TNSetTabOrderController::setAddRemainingPopupMenu);
    cls.addMethod<TNSetTabOrderController>("setRemovePopupMenu:", &TNSetTabOrderController::setRemovePopupMenu);
    cls.addMethod<TNSetTabOrderController>("setXOfxItemText:", &TNSetTabOrderController::setXOfxItemText);
    cls.addMethod<TNSetTabOrderController>("windowDidBecomeKey:", &TNSetTabOrderController::windowDidBecomeKey);
    cls.addMethod<TNSetTabOrderController>("windowDidResignKey:", &TNSetTabOrderController::windowDidResignKey);
    cls.addMethod<TNSetTabOrderController>("DoOKButtonClick:", &TNSetTabOrderController::DoOKButtonClick);
    cls.addMethod<TNSetTabOrderController>("DoCancelButtonClick:", &TNSetTabOrderController::DoCancelButtonClick);
    cls.addMethod<TNSetTabOrderController>("DoClearAllButtonClick:", &TNSetTabOrderController::DoClearAllButtonClick);
    cls.addMethod<TNSetTabOrderController>("DoAddButtonClick:", &TNSetTabOrderController::DoAddButtonClick);
    cls.addMethod<TNSetTabOrderController>("DoRemoveButtonClick:", &TNSetTabOrderController::DoRemoveButtonClick);
}

}

NS_DEFINE_CLASS_FACTORY(TNSetTabOrderPanel, NSPanel, nullptr)
NS_DEFINE_CLASS_FACTORY(TNSetTabOrderController, NSWindowController, AddActions)

void TNSetTabOrderController::setAddRemainingPopupMenu(NSObject* popup) { m_addRemaining = NSDynamicCast<NSPopUpButton>(popup); }
void TNSetTabOrderController::setRemovePopupMenu(NSObject* popup) { m_remove = NSDynamicCast<NSPopUpButton>(popup); }
void TNSetTabOrderController::setXOfxItemText(NSObject* text) { m_count = NSDynamicCast<NSTextField>(text); }

// Missing outlets, window or buttons are skipped one by one, so a partly connected panel still
// gets whatever can be set up.
void TNSetTabOrderController::windowDidLoad()
{
    NSWindowController::windowDidLoad();
    for (const auto& [title, tag] : kAddItems)
        if (m_addRemaining)
            m_addRemaining->addItemWithTitle(title);
    for (const auto& [title, tag] : kRemoveItems)
        if (m_remove)
            m_remove->addItemWithTitle(title);
    NSView* content = window() ? window()->contentView() : nullptr;
    // Only push buttons get an action. The pop-ups are read when Add or Remove is clicked, so a
    // change of selection sends nothing from here.
    for (const auto& [tag, action] : { std::pair { kAddButton, "DoAddButtonClick:" }, std::pair { kRemoveButton, "DoRemoveButtonClick:" },
             std::pair { kClearAllButton, "DoClearAllButtonClick:" }, std::pair { kCancelButton, "DoCancelButtonClick:" },
             std::pair { kOKButton, "DoOKButtonClick:" } })
        if (auto* button = content ? NSDynamicCast<NSButton>(content->viewWithTag(tag)) : nullptr) {
            button->setTarget(this);
            button->setAction(SEL(action));
        }
    // Runs after the items are added, because it selects row 0 and skips an empty pop-up.
    awakeFromNib();
}

void TNSetTabOrderController::awakeFromNib()
{
    for (NSPopUpButton* popup : { m_addRemaining, m_remove })
        if (popup && popup->numberOfItems() > 0)
            popup->selectItemAtIndex(0);
    m_layer = nullptr;
}

// Rebuilds the text from the resource string on each call, so the placeholders are there to fill
// every time. With 3 and 7 the first two parameters become "3" and "7" and the other two stay
// empty. Without the text outlet nothing happens.
void TNSetTabOrderController::SetParamTextWithCount(int first, short second)
{
    if (!m_count)
        return;
    Vireo::unistring text = Vireo::DBResource::GetResourceString(329, 2680);
    Vireo::Unicode::ParamText(text, Vireo::unistring::FromUTF8(std::to_string(first)),
        Vireo::unistring::FromUTF8(std::to_string(second)), {}, {});
    m_count->setStringValue(text.ToUTF8());
}

void TNSetTabOrderController::windowDidBecomeKey(NSObject*) { LAY_TabWindowSetFocus(true); }
void TNSetTabOrderController::windowDidResignKey(NSObject*) { LAY_TabWindowSetFocus(false); }
// OK and Cancel take the same route; the flag alone tells LAY_CloseTabWindow which one was
// clicked.
void TNSetTabOrderController::DoOKButtonClick(NSObject*) { LAY_CloseTabWindow(true); }
void TNSetTabOrderController::DoCancelButtonClick(NSObject*) { LAY_CloseTabWindow(false); }
void TNSetTabOrderController::DoClearAllButtonClick(NSObject*) { LAY_TabClearAllItems(); }
// The tag is 1 to 3 for a selected row, or 0 when nothing is selected; the 0 is passed on as well.
void TNSetTabOrderController::DoAddButtonClick(NSObject*) { LAY_TabAddItems(TagOfSelected(m_addRemaining, kAddItems)); }
void TNSetTabOrderController::DoRemoveButtonClick(NSObject*) { LAY_TabRemoveItems(TagOfSelected(m_remove, kRemoveItems)); }

// Disables Add, Remove and their pop-ups by tag, leaving Clear All, Cancel and OK as they were.
// Nothing here enables them again.
void TNSetTabOrderController::disableButtons()
{
    NSView* content = window() ? window()->contentView() : nullptr;
    for (NSInteger tag : { kAddButton, kAddPopup, kRemoveButton, kRemovePopup })
        if (auto* control = content ? NSDynamicCast<NSControl>(content->viewWithTag(tag)) : nullptr)
            control->setEnabled(false);
}
