#pragma once

#include "Lattice/IView.h"

class ExternalLayoutObjectView;

// The view an external object shows its content in; the base shows
// nothing (a chart until charts are drawn).
class ExternalChildView : public IView {
public:
    virtual void Init(ExternalLayoutObjectView* owner) { m_owner = owner; }
    ExternalLayoutObjectView* GetOwner() const { return m_owner; }
    // The record changed: reload says the content must be fetched again.
    virtual void UpdateContent(bool reload) { (void)reload; }
    virtual void UpdateText() {}
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "ExternalChildView"; }

protected:
    ~ExternalChildView() override = default;

private:
    ExternalLayoutObjectView* m_owner = nullptr;
};
