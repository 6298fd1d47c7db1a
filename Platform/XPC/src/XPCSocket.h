#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace XPC {

// The socket's path for a service name (see XPC_ServiceSocketPath).
std::string SocketPathForName(const std::string& name, std::string* why);

// A folder of this user that no one else may enter or change (not a link).
bool IsPrivateFolder(const std::string& path);
// Makes the folder with mode 0700 unless it is there; false with a reason
// when it cannot be made or is not private.
bool MakePrivateFolder(const std::string& folder, std::string* why);

// A connected stream socket, or -1 with errno set.
int ConnectSocket(const std::string& path);
// A listening socket of mode 0600, or -1 with a reason. A stale socket left
// by a stopped service is replaced; a live one or any other file is not.
int ListenSocket(const std::string& path, std::string* why);

// Whether the peer runs as this process's effective user.
bool PeerIsSameUser(int fd, uid_t* peerUID);

bool WriteAll(int fd, const uint8_t* bytes, size_t length);
// False on end of file or error before length bytes.
bool ReadExactly(int fd, uint8_t* bytes, size_t length);

}
