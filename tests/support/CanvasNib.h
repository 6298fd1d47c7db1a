#pragma once

// The dialog tests' canvas: a window with a box tagged 12 holding a drawn
// view tagged 10 (120 by 80 at (20, 60)) and a text view tagged 20, with
// Cancel (2) and OK (1). The answer is its template id; from the first
// call on, the process reads a copy of the resource folder holding it.
namespace tn::test {

unsigned CanvasTemplateId();

}
