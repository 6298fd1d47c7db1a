#pragma once

// The saved places of the dialog windows.
class XDialogPositionList {
public:
    // Forgets every saved dialog frame and the calculation dialog's divider,
    // so each dialog opens centred again; answers whether the store was
    // written.
    static bool RemoveAllDialogs();
};
