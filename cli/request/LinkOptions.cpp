#include "cli/request/LinkOptions.h"

#include "cli/CommandTable.h"
#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "link/LinkPacket.h"
#include "texts/CommandLineTexts.h"

namespace {

// A number from lowest to highest, whole unless decimals are allowed.
double NumberIn(const QString& option, const QString& text, double lowest, double highest, bool decimals,
                Language language)
{
    bool number = false;
    const double value = decimals ? text.toDouble(&number) : text.toInt(&number);
    if (!number || !(value >= lowest && value <= highest))
        FailAt(Dashed(option), kOutOfRange.in(language).arg(Shown(text)).arg(lowest).arg(highest), language);
    return value;
}

} // namespace

LinkOptions LinkOptionsFrom(const std::function<std::optional<QString>(const QString&)>& given, Language language)
{
    LinkOptions options;
    const auto number
        = [&given, &language](const char* name, double value, double lowest, double highest, bool decimals) {
              const std::optional<QString> text = given(QLatin1String(name));
              return text ? NumberIn(QLatin1String(name), *text, lowest, highest, decimals, language) : value;
          };
    options.count = static_cast<int>(number("count", options.count, 1, 1000000, false));
    options.size = static_cast<std::size_t>(
        number("size", static_cast<double>(options.size), linktest::kSmallestPacket, linktest::kLargestPacket, false));
    options.interval = std::chrono::milliseconds(
        static_cast<int>(number("interval", static_cast<double>(options.interval.count()), 0, 60000, false)));
    options.maxLoss = number("max-loss", options.maxLoss, 0, 100, true);
    options.airRate = number("air-rate", options.airRate, 0, 2000000, false);
    options.both = given(QStringLiteral("both")).has_value();
    options.force = given(QStringLiteral("force")).has_value();
    return options;
}
