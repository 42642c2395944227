#pragma once

// Why a port could not be opened.
enum class OpenFailure { None, NoSuchDevice, NoPermission, InUse, Other };
