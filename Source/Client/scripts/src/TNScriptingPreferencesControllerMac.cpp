/*
 * Drives a dialog of colour wells and one check box that edits a scripting preferences model.
 * Loading the window copies the model into the controls, and OK copies the controls back before
 * the base class ends the dialog; in between, edits live in the controls alone. A well is found by
 * view tag, the first well tag plus the colour index, so one index serves both well and model.
 * Without a model the copying is skipped and the base class handling still runs.
 */
#include "scripts/TNScriptingPreferencesControllerMac.h"

#include "scripts/ScriptingPreferencesModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSWindow.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("OnReset:"), &TNScriptingPreferencesControllerMac::OnReset);
    cls.addMethod(SEL("OnCancel:"), &TNScriptingPreferencesControllerMac::OnCancel);
    cls.addMethod(SEL("OnOK:"), &TNScriptingPreferencesControllerMac::OnOK);
}

}

NS_DEFINE_CLASS_FACTORY(TNScriptingPreferencesControllerMac, TNDialogControllerMac, AddActions)

NSView* TNScriptingPreferencesControllerMac::View(int tag) const
{
    // The const_cast lets const getters reach the window; a missing window or content view gives
    // null.
    NSWindow* w = const_cast<TNScriptingPreferencesControllerMac*>(this)->window();
    NSView* content = w ? w->contentView() : nullptr;
    return content ? content->viewWithTag(tag) : nullptr;
}

NSColorWell* TNScriptingPreferencesControllerMac::GetColorWell(int index) const
{
    // The regular step colour is treated as having no well, so its index gives null like one out
    // of range.
    if (index < 0 || index >= kColorCount || index == kColorPurpose_RegularStep)
        return nullptr;
    return NSDynamicCast<NSColorWell>(View(kFirstWellTag + index));
}

NSButton* TNScriptingPreferencesControllerMac::GetScriptsInMenuBox() const
{
    return NSDynamicCast<NSButton>(View(kScriptsInMenuTag));
}

void TNScriptingPreferencesControllerMac::windowDidLoad()
{
    NSColorPanel::sharedColorPanel()->setShowsAlpha(false);
    if (auto* reset = NSDynamicCast<NSButton>(View(kResetTag))) {
        reset->setTarget(this);
        reset->setAction("OnReset:");
    }
    SyncColorWellsToModel();
    loadGeneralPreferences();
    TNDialogControllerMac::windowDidLoad();
}

Vireo::TNStyle::Color TNScriptingPreferencesControllerMac::GetColorWellColor(int index) const
{
    NSColorWell* well = GetColorWell(index);
    // A missing well or unset colour reads as the default, so the caller gets a complete colour in
    // either case.
    if (!well || !well->color())
        return Vireo::TNStyle::kDefaultColor;
    const NSColor& c = *well->color();
    return { float(c.redComponent()), float(c.greenComponent()), float(c.blueComponent()), float(c.alphaComponent()) };
}

void TNScriptingPreferencesControllerMac::SetColorWellColor(int index, const Vireo::TNStyle::Color& color)
{
    if (NSColorWell* well = GetColorWell(index))
        well->setColor(NSColor::colorWithDeviceRed(color.red, color.green, color.blue, color.alpha));
}

void TNScriptingPreferencesControllerMac::SyncColorWellsToModel()
{
    if (!mDataModel)
        return;
    for (int i = 0; i < kColorCount; ++i)
        if (mDataModel->IsCustomizable(i))
            SetColorWellColor(i, mDataModel->GetColor(i));
}

void TNScriptingPreferencesControllerMac::loadGeneralPreferences()
{
    if (NSButton* box = GetScriptsInMenuBox(); box && mDataModel)
        box->setState(mDataModel->ScriptsInMenuByDefault() ? NSControlStateValueOn : NSControlStateValueOff);
}

// The wells show the defaults; the model changes only with OK, so that
// Cancel keeps the colours it had.
void TNScriptingPreferencesControllerMac::OnReset(NSObject*)
{
    // With no model to ask, each index is tried; SetColorWellColor ignores those that have no
    // well.
    for (int i = 0; i < kColorCount; ++i)
        if (!mDataModel || mDataModel->IsCustomizable(i))
            SetColorWellColor(i, ScriptingPreferencesModel::DefaultColor(i));
}

void TNScriptingPreferencesControllerMac::OnCancel(NSObject* sender)
{
    // The shared panel is a window of its own and would otherwise stay open after the dialog.
    NSColorPanel::sharedColorPanel()->close();
    TNDialogControllerMac::OnCancel(sender);
}

void TNScriptingPreferencesControllerMac::OnOK(NSObject* sender)
{
    NSColorPanel::sharedColorPanel()->close();
    if (mDataModel) {
        // Colours that are not customizable are left alone, as their wells were not filled from
        // the model.
        for (int i = 0; i < kColorCount; ++i)
            if (mDataModel->IsCustomizable(i))
                mDataModel->SetColor(i, GetColorWellColor(i));
        if (NSButton* box = GetScriptsInMenuBox())
            mDataModel->SetScriptsInMenuByDefault(box->state() == NSControlStateValueOn ? 1 : 0);
    }
    TNDialogControllerMac::OnOK(sender);
}
