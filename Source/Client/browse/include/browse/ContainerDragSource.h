#pragma once

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <string>

namespace Vireo {
class DBData;
class TNWindowModel;
}
class IMouseDragEvent;
class LayoutObjectView;
class TNDocWindow;
class XInternalDragReference;

// A container's content dragged out of the field being edited: its stream
// types offered with their data promised, a referenced file by its path,
// a text as text. The field the drag left is remembered while the drag
// runs, so that a drop back onto it does nothing. The content of a web
// viewer or chart is dragged the same way, its streams given with their data.
namespace ContainerDragSource {

// Fills the drag for the value; false when there is nothing to drag.
bool PrepareDragData(XInternalDragReference& drag, Vireo::DBData& value);
// Supplies a promised flavour of the value (files resolve against the
// database file's path, base); false when it cannot be made.
bool SupplyFlavor(XInternalDragReference& drag, Vireo::DBData& value, Vireo::QuadChar type, const std::string& base);
// A promised flavour of the edited container being dragged.
bool SupplyDraggedFlavor(Vireo::TNWindowModel& window, XInternalDragReference& drag, Vireo::QuadChar type);
// Runs the drag of the edited container out of its view.
bool DragOut(Vireo::TNWindowModel& window, LayoutObjectView& view, const IMouseDragEvent* event);
// Runs the drag of a value's streams, each offered with its data, out of
// the view (the content of a web viewer or chart); false when the value
// has no stream to offer.
bool DragOutContent(Vireo::TNWindowModel& window, LayoutObjectView& view, Vireo::DBData& content,
    const IMouseDragEvent* event);
// Fills the drag with the value's streams; false when none is offered.
bool AddContentFlavors(XInternalDragReference& drag, const Vireo::DBData& content);
// The drag running now left this field.
bool IsDraggingFrom(const Vireo::TNWindowModel& window, uint32_t key, int16_t repetition);

}
