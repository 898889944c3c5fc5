/*
 * Turns down every connection request by returning a null pointer, whichever overload or stream
 * kind is asked for. The name, mode and timeout flag go unread and nothing is thrown, so callers
 * must test the result; a catch block alone will not notice.
 */
#include "emulator/profile/io/Connector.h"

#include "emulator/profile/io/Connection.h"

namespace io {

std::shared_ptr<Connection> Connector::open(const std::u16string&) {
    return nullptr;
}
std::shared_ptr<Connection> Connector::open(const std::u16string&, int32_t) {
    return nullptr;
}
std::shared_ptr<Connection> Connector::open(const std::u16string&, int32_t, bool) {
    return nullptr;
}
std::shared_ptr<base::InputStream> Connector::openInputStream(const std::u16string&) {
    return nullptr;
}
std::shared_ptr<base::OutputStream> Connector::openOutputStream(const std::u16string&) {
    return nullptr;
}
std::shared_ptr<base::InputStream> Connector::openDataInputStream(const std::u16string&) {
    return nullptr;
}
std::shared_ptr<base::OutputStream> Connector::openDataOutputStream(const std::u16string&) {
    return nullptr;
}

}  // namespace io
