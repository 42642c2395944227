#pragma once

#include <QHostAddress>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// The addresses of a network port's host, IPv4 first, as Qt orders them: none when
// the host is not known. The system's lookup cannot be cut short and waits as long as its
// name servers allow, so it runs on a thread of its own; nullopt when it has not finished
// within wait, and it is then left to finish there unheeded.
std::optional<std::vector<QHostAddress>> LookUpHost(const QString& host, std::chrono::milliseconds wait);
