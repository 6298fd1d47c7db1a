#pragma once

// Registers the control classes by name, so that window descriptions can
// name them (class records otherwise register on first use).
void NSRegisterControlClasses();
