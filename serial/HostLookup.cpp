#include "serial/HostLookup.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Runs on its own thread, without Qt: it may outlive the program's Qt objects.
std::vector<sockaddr_storage> SystemLookup(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    std::vector<sockaddr_storage> addresses;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        sockaddr_storage address{};
        std::memcpy(&address, entry->ai_addr, std::min<std::size_t>(entry->ai_addrlen, sizeof address));
        addresses.push_back(address);
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace

std::optional<std::vector<QHostAddress>> LookUpHost(const QString& host, std::chrono::milliseconds wait)
{
    const QHostAddress numeric(host);
    if (!numeric.isNull())
        return std::vector{numeric};
    // A name in other letters than ASCII is looked up in its ASCII form, as a browser does.
    const std::string name = QUrl::toAce(host).toStdString();
    std::vector<sockaddr_storage> found;
    try {
        auto lookup = std::make_shared<std::packaged_task<std::vector<sockaddr_storage>()>>(
            [name] { return SystemLookup(name); });
        std::future<std::vector<sockaddr_storage>> result = lookup->get_future();
        std::thread([lookup] { (*lookup)(); }).detach();
        if (result.wait_for(wait) != std::future_status::ready)
            return std::nullopt;
        found = result.get();
    } catch (const std::system_error&) {
        found = SystemLookup(name); // no thread to be had: the lookup waits here
    }
    std::vector<QHostAddress> addresses;
    for (const sockaddr_storage& address : found)
        addresses.emplace_back(reinterpret_cast<const sockaddr*>(&address));
    // IPv4 first, as Qt's own lookup gives them: a server on a name's IPv4 address alone
    // is reached at once.
    std::stable_partition(addresses.begin(), addresses.end(), [](const QHostAddress& address) {
        return address.protocol() == QAbstractSocket::IPv4Protocol;
    });
    return addresses;
}
