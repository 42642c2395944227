#pragma once

#include "config/ModuleConfig.h"
#include "texts/Language.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// What a write changes in a module's configuration: some fields, or all seven bytes at once.
// Made from option values, or from the cells of a plan row, and checked whole before any
// port is touched, so that nothing a module is sent has been guessed or clamped.
class ConfigEdit {
public:
    // The options that make an edit, without their dashes; a plan's columns have these names.
    static const QStringList& optionNames();

    // Takes one option's value. Throws a UsageError when the value is not one the option
    // allows, naming what is allowed; where says where the value came from ("--band").
    void set(const QString& option, const QString& value, const QString& where, Language language);
    // Checks what the options say together, once all are set; throws a UsageError.
    void check(const QString& where, Language language) const;

    bool isEmpty() const { return m_given.isEmpty(); }
    // The configuration to write to a module that holds this one.
    ModuleConfig applyTo(const ModuleConfig& held) const;

private:
    void setCoded(const QString& option, const QString& value, const QString& where, Language language);
    void setFrequency(const QString& value, const QString& where, Language language);
    void setText(const QString& value, const QString& where, Language language);

    std::array<std::optional<std::uint8_t>, 7> m_bytes; // by ConfigField
    QStringList m_given;
};
