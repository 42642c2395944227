#pragma once

#include <cstdint>
#include <string>

// Decodes up to digitCount hexadecimal digits of text into bytes, high nibble first.
// Characters that are not hexadecimal digits count as 0. A lone last digit becomes
// the low nibble of its byte; bytes past the decoded digits are left untouched.
void HexToBytes(std::string text, std::uint8_t* bytes, std::uint8_t digitCount);

// Two upper-case hexadecimal digits per byte.
std::string BytesToHex(const std::uint8_t* bytes, std::uint8_t count);
