#pragma once

// How a command is asked for. Scripted: a script step or another internal
// caller runs it (the checks that guard the user's own choices are left
// out); Confirm: a command that deletes records may ask first.
enum class Scripted : bool { No, Yes };
enum class Confirm : bool { No, Yes };
