#pragma once

// Registers the handlers of the commands a document window carries out
// itself (Go to Record, Request or Layout; forgetting the selected part).
// Each window registers them when it is made; doing so again changes nothing.
void DOCWINDOW_RegisterCommands();
