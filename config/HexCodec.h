#pragma once

#include <cstdint>
#include <span>
#include <string>

// Decodes up to digitCount hexadecimal digits of text into bytes, high nibble first.
// Characters that are not hexadecimal digits count as 0. A lone last digit becomes
// the low nibble of its byte; bytes past the decoded digits are left untouched, and
// none is written past the end of bytes.
void HexToBytes(std::string text, std::span<std::uint8_t> bytes, std::uint8_t digitCount);

// Two upper-case hexadecimal digits per byte.
std::string BytesToHex(std::span<const std::uint8_t> bytes);
