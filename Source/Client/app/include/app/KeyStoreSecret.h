#pragma once

#include <filesystem>
#include <string>

// The password of the certificate key store: a per-installation random
// secret in a file only the user can read. The file is made once, with
// O_EXCL and mode 0600; a file that others can read, that is not a regular
// file or that belongs to someone else is refused.
bool KSS_LoadOrCreateSecret(const std::filesystem::path& file, std::string& secret, std::string* error);
// $XDG_CONFIG_HOME (or ~/.config)/TablinumNova/keystore-secret.
std::filesystem::path KSS_DefaultSecretPath();
// The secret file named by the preference "Security" / "KeyStoreSecretFile",
// else the default.
std::filesystem::path KSS_ConfiguredSecretPath();
