#pragma once

#include <filesystem>
#include <ostream>

// The ways a link in the ports folder is made anew, as programs do it: the old one removed
// and a new one made, or a new one moved over it in one step; and whether the loss of the
// old device is seen before the new link comes or only after.
enum class Renewal { RemoveAndMake, MoveOver };
enum class Seen { AfterTheLoss, BeforeTheLoss };

struct RenewalCase {
    const char* name;
    Renewal renewal;
    Seen seen;
};

void PrintTo(const RenewalCase& c, std::ostream* out);

// Each way, crossed with each order.
inline constexpr RenewalCase kRenewalCases[]{
    {"RemovedAndMadeAfterTheLoss", Renewal::RemoveAndMake, Seen::AfterTheLoss},
    {"MovedOverAfterTheLoss", Renewal::MoveOver, Seen::AfterTheLoss},
    {"RemovedAndMadeBeforeTheLossIsSeen", Renewal::RemoveAndMake, Seen::BeforeTheLoss},
    {"MovedOverBeforeTheLossIsSeen", Renewal::MoveOver, Seen::BeforeTheLoss},
};

// Makes the link at entry lead to target, in the way given; its folder is made if need be.
void RenewLink(const std::filesystem::path& entry, const std::filesystem::path& target, Renewal renewal);
