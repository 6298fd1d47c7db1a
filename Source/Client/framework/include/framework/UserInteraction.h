#pragma once

// Whether the program may interact with the user now; when it may, alerts
// that a script's event had suppressed are shown again.
bool AE_CanInteract();
