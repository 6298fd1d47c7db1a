#pragma once

// The system beep. Headless it is counted; a presenter may sound it.
void NSBeep();
int NSBeepCount();
void NSSetBeepHandler(void (*handler)());
void NSResetBeeps();
