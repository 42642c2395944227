#include "serial/NetworkAddress.h"

#include <QUrl>

namespace {

const QLatin1String kScheme("rfc2217://");

} // namespace

QString NetworkAddress::url() const
{
    // QUrl gives an IPv6 host without brackets, so they are put back here.
    const QString shownHost = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1%2:%3").arg(kScheme, shownHost).arg(port);
}

bool IsNetworkPortName(const QString& text)
{
    return text.startsWith(kScheme, Qt::CaseInsensitive);
}

std::optional<NetworkAddress> ParseNetworkAddress(const QString& text)
{
    if (!IsNetworkPortName(text))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    // A user, query, fragment or path other than a lone slash is refused.
    const bool bare = url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/"))
        && !url.hasQuery() && !url.hasFragment();
    if (!url.isValid() || !bare || url.host().isEmpty() || url.port() <= 0)
        return std::nullopt;
    return NetworkAddress{url.host(), static_cast<std::uint16_t>(url.port())};
}
