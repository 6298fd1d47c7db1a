#pragma once

#include "docwindow/ListAreaViewController.h"

// The list-view header area: the title header and the header above the rows.
class HeaderViewController : public ListAreaViewController {
public:
    explicit HeaderViewController(TNDocWindowProxy& window);

    int GetPocketLocation() const override { return kTop; }
    bool ShouldDisplay() const override;

protected:
    bool IsHeaderKind() const override { return true; }
    std::vector<int> ShownPartIndexes(const TNDocWindow& window) const override;
    void ConfigureSpacer(CVGutterSpacer& spacer) const override;
};
