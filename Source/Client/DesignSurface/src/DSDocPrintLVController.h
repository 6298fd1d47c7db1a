#pragma once

#include "DesignSurface/LayoutViewController.h"

#include <memory>

// The controller behind each one-part layout view of a printed page.
class DSDocPrintLVController : public LayoutViewController {
public:
    DSDocPrintLVController(Vireo::TNWindowModel& window, LayoutObjectViewFactory* factory,
        LayoutObjectRenderProxyManager& manager);
    ~DSDocPrintLVController() override;

    IView* GetActiveObjectView() const override { return nullptr; }
    Vireo::TNWindowModel* GetWindowModel() const override { return &m_window; }
    LayoutObjectViewFactory* GetLayoutObjectViewFactory() const override { return m_factory; }
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const override { return &m_manager; }
    // Printed parts are built as forms, whatever the window shows.
    LayoutViewBuilder* GetLayoutViewBuilder() override;

private:
    Vireo::TNWindowModel& m_window;
    LayoutObjectViewFactory* m_factory;
    LayoutObjectRenderProxyManager& m_manager;
    std::unique_ptr<LayoutViewBuilder> m_builder;
};
