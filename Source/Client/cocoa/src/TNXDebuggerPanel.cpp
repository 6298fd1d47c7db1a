/*
 * Registers the panel's first-click query under a selector name, so it can be called by selector.
 */
#include "cocoa/TNXDebuggerPanel.h"

namespace {

void AddPanelActions(NSClass& cls)
{
    cls.addMethod<TNXDebuggerPanel>("allowsFirstMouseClickInDocWindow", &TNXDebuggerPanel::allowsFirstMouseClickInDocWindow);
}

}

NS_DEFINE_CLASS_FACTORY(TNXDebuggerPanel, NSWindow, AddPanelActions)
