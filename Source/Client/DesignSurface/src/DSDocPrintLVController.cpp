/*
 * Lends a printed part's layout view the window, view factory and render manager it was
 * constructed with, and owns the builder.
 */
#include "DSDocPrintLVController.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"

DSDocPrintLVController::DSDocPrintLVController(Vireo::TNWindowModel& window, LayoutObjectViewFactory* factory,
    LayoutObjectRenderProxyManager& manager)
    : m_window(window), m_factory(factory), m_manager(manager)
{
}

DSDocPrintLVController::~DSDocPrintLVController() = default;

LayoutViewBuilder* DSDocPrintLVController::GetLayoutViewBuilder()
{
    // Built on the first call that finds a view, then kept; before that the result is null.
    if (!m_builder && GetView())
        m_builder = std::make_unique<LayoutViewBuilder>(m_window, *GetView(), m_factory, m_manager);
    return m_builder.get();
}
