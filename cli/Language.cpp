/*
 * Only the first non-empty variable decides: LC_ALL=C with LANG=zh_CN gives English.
 */
#include "cli/Language.h"

bool EnvironmentAsksChinese()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value.startsWith(QLatin1String("zh"));
    }
    return false;
}
