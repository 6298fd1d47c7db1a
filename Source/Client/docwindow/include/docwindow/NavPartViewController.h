#pragma once

#include "docwindow/ListAreaViewController.h"

// The area of the top or bottom navigation part, shown in every view and
// never scrolled.
class NavPartViewController : public ListAreaViewController {
public:
    NavPartViewController(TNDocWindowProxy& window, bool top);

    bool IsTop() const { return m_top; }
    int GetPocketLocation() const override { return m_top ? kTop : kBottom; }
    int GetOrientation() const override { return kNoOrientation; }
    bool ShouldDisplay() const override;

protected:
    // Unzoomed, and no taller than the content area.
    double AreaHeight(const TNDocWindow& window, double partHeight) const override;
    void ConfigureSpacer(CVGutterSpacer& spacer) const override;

private:
    bool m_top;
};
