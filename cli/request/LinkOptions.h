#pragma once

#include "texts/Language.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

// How a link test runs: the packets from the first port to the second (and back with
// both), and the loss it passes with.
struct LinkOptions {
    int count = 100;
    std::size_t size = 32;                 // bytes of a packet, sequence and checksum included
    std::chrono::milliseconds interval{0}; // from one packet's start to the next; 0: as fast as the link carries
    bool both = false;
    bool force = false;    // send even when the modules are on different channels
    double maxLoss = 0;    // percent
    double airRate = 9600; // the modules' air rate in bits per second; 0: not known
};

// The link options given, checked: the value of an option by its name, none when not
// given. Throws a UsageError for a value that is no number of its kind, or out of range.
LinkOptions LinkOptionsFrom(const std::function<std::optional<QString>(const QString&)>& given, Language language);
