/*
 * Splits a window's status into groups so that a toolbar can refresh one part without rereading
 * the rest. Each call passes the model that changed and no new value, so the receiver queries that
 * model during the call.
 */
#pragma once

class IDocWindowStatusModel;

// Hears which group of a window's status values changed; it reads the
// values again from the model.
class IDocWindowStatusReceiver {
public:
    virtual ~IDocWindowStatusReceiver() = default;
    virtual void UpdateUserMode(IDocWindowStatusModel* model) = 0;
    virtual void UpdateMenuSet(IDocWindowStatusModel* model) = 0;
    virtual void UpdateShowHideButtons(IDocWindowStatusModel* model) = 0;
    virtual void UpdateLayouts(IDocWindowStatusModel* model) = 0;
    virtual void UpdateCurrentLayout(IDocWindowStatusModel* model) = 0;
    virtual void UpdateNavigationProperties(IDocWindowStatusModel* model) = 0;
    virtual void UpdateCurrentView(IDocWindowStatusModel* model) = 0;
    virtual void UpdateQuickFindProperties(IDocWindowStatusModel* model) = 0;
    virtual void UpdateSavedFinds(IDocWindowStatusModel* model) = 0;
    virtual void UpdateRecentFinds(IDocWindowStatusModel* model) = 0;
    // IFormattingStatusModelReceiver has a method of the same name taking the formatting model; a
    // class that implements both interfaces must override both overloads.
    virtual void UpdateFontProperties(IDocWindowStatusModel* model) = 0;
    virtual void UpdateShapeProperties(IDocWindowStatusModel* model) = 0;
    virtual void UpdateScriptStatus(IDocWindowStatusModel* model) = 0;
    virtual void UpdateLayoutTool(IDocWindowStatusModel* model) = 0;
    virtual void UpdateDeviceGuides(IDocWindowStatusModel* model) = 0;
};
