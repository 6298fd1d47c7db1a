/*
 * Registers "buttonClick:" by name so a control can send it, and passes the click to
 * CocoaDoLinkControl with the held link control.
 */
#include "ButtonClickHandler.h"

#include "framework/CMacLinkControl.h"

namespace {

void AddHandlerActions(NSClass& cls)
{
    cls.addMethod<ButtonClickHandler>("buttonClick:", &ButtonClickHandler::buttonClick);
}

}

NS_DEFINE_CLASS(ButtonClickHandler, NSObject, AddHandlerActions)

void ButtonClickHandler::buttonClick(NSObject*)
{
    CocoaDoLinkControl(m_cppLinkCtlPtr);
}
