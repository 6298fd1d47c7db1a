/*
 * Passes requests to host or unhost a native widget on to the installed hooks, and does nothing if
 * the widget or the hook is missing.
 */
#include "Lattice/NativeWidgetHosting.h"

NativeWidgetHosting::Hooks& NativeWidgetHosting::Installed()
{
    static Hooks hooks;
    return hooks;
}

void NativeWidgetHosting::Host(void* widget, IView& host, Frame frame, PressFilter filter)
{
    if (widget && frame && Installed().host)
        Installed().host(widget, host, std::move(frame), std::move(filter));
}

void NativeWidgetHosting::Unhost(void* widget, const IView& host)
{
    if (widget && Installed().unhost)
        Installed().unhost(widget, host);
}
