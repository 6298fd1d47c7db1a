// Pins font lookup to the DejaVu folder before any test looks a font up,
// so that metrics and pixels are the same on every machine.
#include <cstdlib>

namespace {
const bool kPinned = [] {
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();
}
