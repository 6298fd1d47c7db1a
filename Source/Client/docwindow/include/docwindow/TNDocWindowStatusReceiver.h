/*
 * Stands between two models: the window's status model calls one method per kind of change, and
 * the observable model given at construction is the one announced for.
 */
#pragma once

#include "docwindow/IDocWindowStatusReceiver.h"

#include <initializer_list>

class TNDocWindowStatusModel;

// Turns the status model's change calls into key-value notices of the
// observable model, key after key.
class TNDocWindowStatusReceiver : public IDocWindowStatusReceiver {
public:
    explicit TNDocWindowStatusReceiver(TNDocWindowStatusModel* model) : m_model(model) {}
    void UpdateUserMode(IDocWindowStatusModel* model) override;
    void UpdateMenuSet(IDocWindowStatusModel* model) override;
    void UpdateShowHideButtons(IDocWindowStatusModel* model) override;
    void UpdateLayouts(IDocWindowStatusModel* model) override;
    void UpdateCurrentLayout(IDocWindowStatusModel* model) override;
    void UpdateNavigationProperties(IDocWindowStatusModel* model) override;
    void UpdateCurrentView(IDocWindowStatusModel* model) override;
    void UpdateQuickFindProperties(IDocWindowStatusModel* model) override;
    void UpdateSavedFinds(IDocWindowStatusModel* model) override;
    void UpdateRecentFinds(IDocWindowStatusModel* model) override;
    // A font change ends here without a notice, as do shape and device guide changes.
    void UpdateFontProperties(IDocWindowStatusModel*) override {}
    void UpdateShapeProperties(IDocWindowStatusModel*) override {}
    void UpdateScriptStatus(IDocWindowStatusModel* model) override;
    void UpdateLayoutTool(IDocWindowStatusModel* model) override;
    void UpdateDeviceGuides(IDocWindowStatusModel*) override {}

private:
    // The list's array lasts only for the calling expression, so the list must not be kept after
    // the call.
    void Announce(std::initializer_list<const char*> keys);

    // Not owned: the observable model holds its receiver in a unique_ptr, so this points back to
    // the owner.
    TNDocWindowStatusModel* m_model;
};
