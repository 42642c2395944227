#pragma once

#include <QString>

// The language of everything the program prints: Chinese or English.
class Language {
public:
    explicit Language(bool chinese)
        : m_chinese(chinese)
    {
    }
    bool chinese() const { return m_chinese; }
    // One of two UTF-8 texts.
    QString pick(const char* chinese, const char* english) const
    {
        return QString::fromUtf8(m_chinese ? chinese : english);
    }

private:
    bool m_chinese;
};

// What the environment asks for, as the C library looks for the language of messages:
// LC_ALL, else LC_MESSAGES, else LANG; a value starting with "zh" is Chinese.
bool EnvironmentAsksChinese();
