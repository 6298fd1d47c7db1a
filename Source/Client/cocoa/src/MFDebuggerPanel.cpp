/*
 * Registers the panel class with one extra method that can be called by selector name.
 */
#include "cocoa/MFDebuggerPanel.h"

namespace {

void AddPanelActions(NSClass& cls)
{
    cls.addMethod<MFDebuggerPanel>("allowsFirstMouseClickInDocWindow", &MFDebuggerPanel::allowsFirstMouseClickInDocWindow);
}

}

NS_DEFINE_CLASS_FACTORY(MFDebuggerPanel, MFPanel, AddPanelActions)
