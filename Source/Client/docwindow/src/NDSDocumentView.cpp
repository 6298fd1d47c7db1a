#include "docwindow/NDSDocumentView.h"

#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IEvent.h"

void NDSDocumentView::OnScrollWheel(const IScrollWheelEvent* event)
{
    if (!event || !m_controller)
        return;
    m_controller->GetWindow().ScrollWheel(event->location, event->deltaX, event->deltaY);
}
