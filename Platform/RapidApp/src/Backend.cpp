#include "RapidApp/Backend.h"

#include "RapidApp/HeadlessBackend.h"

#include <cstdlib>
#include <string>

namespace RapidApp {

std::unique_ptr<Backend> Backend::Make()
{
    const char* chosen = std::getenv("RAPIDAPP_BACKEND");
    std::string name = chosen ? chosen : "";
    if (name.empty()) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        bool display = (x11 && *x11) || (wayland && *wayland);
        name = display ? "gtk" : "headless";
    }
    if (name == "gtk") {
        if (auto gtk = MakeGtkBackend())
            return gtk;
    }
    return std::make_unique<HeadlessBackend>();
}

}
