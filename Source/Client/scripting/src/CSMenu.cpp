/*
 * Lets a script choose a menu item by running the item's command against the top document window.
 * The menu must exist and the command must be enabled before it is executed; menus themselves add
 * no handling.
 */
#include "CSMenu.h"

#include "Trellis/TNWindowModel.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "AEThrow.h"
#include "OSLMenu.h"
#include "Plinth/CommandIds.h"

NS_DEFINE_CLASS(CSMenu, CSModelObject, nullptr)
NS_DEFINE_CLASS(CSMenuItem, CSModelObject, nullptr)

namespace {

constexpr uint64_t kChoose = AEEventKey(FourCharCode("misc"), FourCharCode("menu"));

}

void CSMenuItem::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* item = dynamic_cast<OSLMenuItem*>(oslModelObject());
    if (!item || AEEventKeyOf(event) != kChoose) {
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    if (!OSLMenuUtil::GetMenuFromID(item->GetMenuID()))
        ThrowOSErr(errAEEventFailed);
    Vireo::TNWindowModel* top = CTNNovaApp::TopDocumentWindow(false, true);
    TNAppSession* session = gCMacApp ? gCMacApp->GetSession() : nullptr;
    // The window stays null when there is no top document or no session, and that null is passed
    // on to the enabled check and the command.
    TNDocWindow* window = top && session ? session->GetUI().DocWindowOf(top) : nullptr;
    const auto command = unsigned(item->GetCommandID());
    // This test comes before the Browse Mode shortcut, so a disabled command answers
    // errAEEventFailed even if the window is already browsing.
    if (!AppCommandEnabled(window, command, Scripted::Yes))
        ThrowOSErr(errAEEventFailed);
    // Enter Browse Mode: nothing to do in a window that is browsing.
    if (command == cmd::kBrowseMode && top && top->GetUserMode() == Vireo::DataEntryView::kBrowseMode)
        return;
    AppExecuteCommand(window, command, Scripted::No, Confirm::Yes);
}
