#pragma once

#include "docwindow/AuxRulerViewController.h"

class CVGutterView;
class TNDocWindow;

// The record gutter's area at the left of list and table rows. It follows
// the zoom vertically only.
class GutterViewController : public AuxRulerViewController {
public:
    explicit GutterViewController(TNDocWindow& window);

    CVGutterView* GetGutterView() const;
    void UpdateGutterView();

    int16_t GetViewPartType() const override { return kNoPart; }
    int GetPocketLocation() const override { return kLeft; }
    bool ShouldDisplay() const override;
    void SetScaleFactor(float factor) override;
    void PrepareForEmbedding(Vireo::CoordRect& rect) override;
    void DoUpdate() override {}

private:
    TNDocWindow& m_window;
    IView::weak_ptr<CVGutterView> m_gutter;
};
