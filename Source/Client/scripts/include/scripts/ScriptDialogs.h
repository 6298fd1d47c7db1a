#pragma once

// Gives document windows the sort and record-number dialogs of this layer.
void SCRIPTS_InstallDialogs();
// Closing a file's last document window closes its script workspaces.
void SCRIPTS_InstallWindowHooks();
