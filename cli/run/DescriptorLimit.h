#pragma once

#include "texts/Language.h"

#include <QString>

#include <cstddef>
#include <optional>

// Every port worked on at once holds file descriptors of its own, so a batch can need more
// than a shell's usual soft limit allows. Running short half-way would fail ports for no
// fault of theirs (they seem busy), or end the program without a record; so the program
// looks before it touches any port.

// Raises the soft limit on open files as far as the hard limit allows.
void RaiseDescriptorLimit();

// When the ports at once would need more descriptors than are free under the limit, a
// message that says so and what to do; none when they fit.
std::optional<QString> DescriptorShortage(std::size_t ports, Language language);
