/*
 * Passes script run-state changes on to a dialog's own observers and keeps one shared flag for tab
 * order setup. A DialogSubject is registered with ScriptRunStateSubject for its whole life, and
 * Update forwards each notice through m_subject.
 */
#include "dialogs/DialogSubject.h"

#include "DesignSurface/ScriptState.h"

namespace {
bool sInTabOrderSetup = false;
}

DialogSubject::DialogSubject() { ScriptRunStateSubject().Register(this, true, nullptr); }

DialogSubject::~DialogSubject() { ScriptRunStateSubject().UnRegister(this); }

void DialogSubject::Update(Vireo::NotificationSubject*, void*) { m_subject.Notify(); }

bool DialogSubject::GetIsScriptRunning() const { return SCRIPT_IsRunning(); }

bool DialogSubject::GetIsScriptPaused() const { return SCRIPT_IsPaused(); }

Vireo::NotificationSubject* DialogSubject::GetTabWindowDlogSubject() const { return &TabWindowDlogSubject(); }

Vireo::NotificationSubject& DialogSubject::ScriptRunStateSubject()
{
    // Made on first use, so it exists before the first registration whatever the order of static
    // initialization.
    static Vireo::NotificationSubject subject;
    return subject;
}

Vireo::NotificationSubject& DialogSubject::TabWindowDlogSubject()
{
    static Vireo::NotificationSubject subject;
    return subject;
}

bool DialogSubject::IsInTabOrderSetup() { return sInTabOrderSetup; }

void DialogSubject::SetInTabOrderSetup(bool on)
{
    if (on == sInTabOrderSetup)
        return;
    // Set before Notify, so observers that ask IsInTabOrderSetup get the new value.
    sInTabOrderSetup = on;
    TabWindowDlogSubject().Notify();
}
