#pragma once

// Why a port could not be opened. UnknownHost: a network port's host name has no address.
// SystemConsole: the name led to the system console only through the fixed table, a guess
// that is never opened.
enum class OpenFailure { None, NoSuchDevice, NoPermission, InUse, UnknownHost, SystemConsole, Other };
