#pragma once

#include "docwindow/ListAreaViewController.h"

// The list-view footer area: the footer part below the rows.
class FooterViewController : public ListAreaViewController {
public:
    explicit FooterViewController(TNDocWindowProxy& window);

    int GetPocketLocation() const override { return kBottom; }
    bool ShouldDisplay() const override;

protected:
    void ConfigureSpacer(CVGutterSpacer& spacer) const override;
};
