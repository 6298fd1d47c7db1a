#pragma once

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IView.h"

class ActiveObject;
class TNDocWindow;

// The view that hosts the object being edited: object views enter their
// objects through it, and while an object is active it holds the keyboard,
// so keys and input-method text of the root view reach the active object.
class ActiveObjectView : public IView, public IActiveObjectView {
public:
    explicit ActiveObjectView(TNDocWindow& window) : m_window(window) {}

    // IActiveObjectView: a click or keyboard entry into an object view.
    int32_t EnterObject(LayoutObjectView& view, const IEvent* event, int64_t portalRowOffset,
        Vireo::TNStyle::State state) override;
    LayoutObjectView* GetOriginalView() const override;
    bool HostsView(const IView& view) const override;
    // Leaves the edited view (after the active object was left).
    void EndActiveView();

    bool OnKeyDown(const IKeyDownEvent* event) override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) override;
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) override;
    bool HasMarkedText() const override;
    std::string DebugStr() const override { return "ActiveObjectView"; }

private:
    ActiveObject* Active() const;

    TNDocWindow& m_window;
    Vireo::RefCountedObjPtr<LayoutObjectView> m_original;
};
