#pragma once

#include "Lattice/IView.h"
#include "Plinth/unistring.h"

namespace Vireo {
class DBData;
}
class ExternalLayoutObjectView;

// The view an external object shows its content in; the base shows
// nothing and has no content.
class ExternalChildView : public IView {
public:
    virtual void Init(ExternalLayoutObjectView* owner) { m_owner = owner; }
    ExternalLayoutObjectView* GetOwner() const { return m_owner; }
    // The tooltip the content gives at the point (this view's coordinates).
    virtual Vireo::unistring GetToolTipUnistringFromPt(const Vireo::CoordPoint& point) const;
    // Where the content comes from, and the content itself, as data.
    virtual void GetSource(Vireo::DBData& result) const;
    virtual void GetContent(Vireo::DBData& result);
    // The record changed: reload says the content must be fetched again.
    virtual void UpdateContent(bool reload) { (void)reload; }
    virtual void UpdateText() {}
    // The object is no longer the window's active one.
    virtual void OnResignActive() {}
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "ExternalChildView"; }

protected:
    ~ExternalChildView() override = default;

private:
    ExternalLayoutObjectView* m_owner = nullptr;
};
