/*
 * Leaves focus decisions to a delegate, limits the text length, and turns cancel and up or down
 * commands into clearing the search and opening its history menu.
 */
#include "cocoa/TNXManagedFocusSearchField.h"

#include "AppKit/NSPopUpButtonCell.h"

NS_DEFINE_CLASS_FACTORY(TNXManagedFocusSearchField, NSTextField, nullptr)
NS_DEFINE_CLASS_FACTORY(TNSearchView, NSView, nullptr)

void TNXManagedFocusSearchField::mouseDown(NSEvent& event)
{
    if (!m_delegate)
        return;
    // The delegate hears of the request before it is asked for permission, so it can prepare
    // first.
    m_delegate->searchDoesWantFocus(*this);
    if (m_delegate->canActivateQuickFind())
        NSTextField::mouseDown(event);
}

bool TNXManagedFocusSearchField::textShouldChangeInRange(NSRange range, const std::u16string& replacement)
{
    size_t length = text().size() + replacement.size();
    // The first test keeps the unsigned subtraction from wrapping. Replacing 3 of 10 characters
    // with 5 gives 15 - 3 = 12 to compare with the limit.
    return length >= range.length && length - range.length <= kMaxLength;
}

bool TNXManagedFocusSearchField::doCommandBySelector(SEL command)
{
    if (command == SEL("cancelOperation:")) {
        if (m_delegate)
            m_delegate->clearQuickFindControlText();
        return true;
    }
    if (command != SEL("moveUp:") && command != SEL("moveDown:"))
        return false;
    // With no history the command is reported as unhandled.
    if (!m_delegate || m_delegate->countOfQuickFindHistory() == 0)
        return false;
    if (m_searchMenu) {
        // Below the field's bottom-left corner.
        auto cell = NSMake<NSPopUpButtonCell>("", true);
        cell->setMenu(m_searchMenu);
        cell->performClickWithFrameInView({ { 0, -bounds().size.height }, { bounds().size.width, 0 } }, this);
    }
    // With history present the command is consumed even if no menu is set.
    return true;
}
