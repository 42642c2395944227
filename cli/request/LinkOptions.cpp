/*
 * Reads the link test's options through the caller's lookup, keeping each default when an option
 * is absent. Every given number passes NumberIn, which checks its form and then its range,
 * throwing a UsageError that names the option and shows the allowed limits.
 */
#include "cli/request/LinkOptions.h"

#include "cli/CommandTable.h"
#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "link/LinkPacket.h"
#include "texts/CommandLineTexts.h"

#include <QRegularExpression>

namespace {

// A whole number, or one with decimals when they are allowed, from lowest to highest; the
// limits are whole and are shown in full.
double NumberIn(const QString& option, const QString& text, double lowest, double highest, bool decimals,
                Language language)
{
    // Sign and digits only, so "1e3" or "10.0" is refused where decimals are not allowed.
    static const QRegularExpression kWhole(QStringLiteral("^[+-]?[0-9]+$"));
    bool number = false;
    const double value = text.toDouble(&number);
    // The limits are shown as whole numbers, for example "0" and "100" for max-loss.
    const QString allowed[]{QString::number(static_cast<qint64>(lowest)),
                            QString::number(static_cast<qint64>(highest))};
    // The whole-number check comes first, so for whole-only options text such as "abc" gets this
    // message and the not-a-number one reaches only decimal options.
    if (!decimals && !kWhole.match(text).hasMatch())
        FailAt(Dashed(option), kNotAWholeNumber.in(language).arg(Shown(text), allowed[0], allowed[1]), language);
    if (!number)
        FailAt(Dashed(option), kNotANumber.in(language).arg(Shown(text), allowed[0], allowed[1]), language);
    // Written as a negation so that any value comparing false with both limits, NaN included, is
    // refused.
    if (!(value >= lowest && value <= highest))
        FailAt(Dashed(option), kOutOfRange.in(language).arg(Shown(text), allowed[0], allowed[1]), language);
    return value;
}

} // namespace

LinkOptions LinkOptionsFrom(const std::function<std::optional<QString>(const QString&)>& given, Language language)
{
    LinkOptions options;
    const auto number
        = [&given, &language](const char* name, double value, double lowest, double highest, bool decimals) {
              const std::optional<QString> text = given(QLatin1String(name));
              // An absent option returns the default it was given.
              return text ? NumberIn(QLatin1String(name), *text, lowest, highest, decimals, language) : value;
          };
    options.count = static_cast<int>(number("count", options.count, 1, 1000000, false));
    options.size = static_cast<std::size_t>(
        number("size", static_cast<double>(options.size), linktest::kSmallestPacket, linktest::kLargestPacket, false));
    options.interval = std::chrono::milliseconds(
        static_cast<int>(number("interval", static_cast<double>(options.interval.count()), 0, 60000, false)));
    options.maxLoss = number("max-loss", options.maxLoss, 0, 100, true);
    options.airRate = number("air-rate", options.airRate, 0, 2000000, false);
    // A switch is true when given at all; its value is not looked at.
    options.both = given(QStringLiteral("both")).has_value();
    options.force = given(QStringLiteral("force")).has_value();
    return options;
}
