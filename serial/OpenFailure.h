#pragma once

// Why a port could not be opened. UnknownHost: a network port's host name has no address.
enum class OpenFailure { None, NoSuchDevice, NoPermission, InUse, UnknownHost, Other };
