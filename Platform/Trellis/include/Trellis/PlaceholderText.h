#pragma once

namespace Vireo {

class FieldLayoutObject;
class TNWindowModel;

// Whether the field may show its placeholder in the window now: never in
// layout mode (fields show their names there), in find mode only when the
// field says so, and only for a field that has one.
bool AllowPlaceholderText(const TNWindowModel& window, const FieldLayoutObject& field);

}
