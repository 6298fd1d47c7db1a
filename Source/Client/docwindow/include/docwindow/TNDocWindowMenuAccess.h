#pragma once

class TNDocWindow;

// The menu access of the privilege set the window's account logged in
// with: every menu command, or at least those of editing.
bool HasAllMenuAccess(const TNDocWindow& window);
bool HasEditingMenuAccess(const TNDocWindow& window);
