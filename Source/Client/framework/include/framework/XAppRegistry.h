#pragma once

class XRegistry;

// The application's preference registry: the one the application object
// holds and registers here while it lives. Before one is registered (tools,
// tests) a registry of the process stands in; it keeps no data of its own,
// so both read and write the same preference domain.
XRegistry& XGetAppRegistry();
void XSetAppRegistry(XRegistry* registry);
