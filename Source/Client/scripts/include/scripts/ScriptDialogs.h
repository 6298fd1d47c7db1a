#pragma once

// Gives document windows the sort and record-number dialogs of this layer.
void SCRIPTS_InstallDialogs();
