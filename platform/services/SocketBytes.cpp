#include "platform/services/SocketBytes.h"

#if defined(__linux__)
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstddef>

namespace rs {

#if defined(__linux__)
std::int64_t SocketBytesReceived(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return -1;
    // An older system fills less of the record: no count.
    if (size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return -1;
    return static_cast<std::int64_t>(info.tcpi_bytes_received);
}
#else
// Elsewhere the system keeps no such count: the headers are held to their cap once they are in.
std::int64_t SocketBytesReceived(int) {
    return -1;
}
#endif

}  // namespace rs
