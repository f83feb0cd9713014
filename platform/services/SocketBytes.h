#pragma once
// How many bytes a connected TCP socket has received so far, as the system counts them (-1 where it
// cannot tell). Its own file: the system's full TCP header does not mix with the C library's.
#include <cstdint>

namespace rs {

std::int64_t SocketBytesReceived(int socket);

}  // namespace rs
