// The language switch: every caption in Chinese or English, by the language box.
#include "app/ConfigDialog.h"

#include "app/AccessibleNames.h"
#include "app/Captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

void ConfigDialog::ApplyLanguage()
{
    m_language = m_controls.language->isChecked() ? 1 : 0;
    for (const Caption& caption : CaptionTable(m_controls))
        ShowCaption(caption.control, QString::fromUtf8(isChinese() ? caption.chinese : caption.english));
    m_controls.openClose->setText(OpenCloseCaption(m_port->isOpen(), isChinese()));
    nameForScreenReaders();
    showTerminalTexts();
}

// The names a screen reader gives the port list and the text boxes, in the same language.
void ConfigDialog::nameForScreenReaders()
{
    for (const AccessibleName& name : AccessibleNameTable(m_controls)) {
        const QString text = QString::fromUtf8(isChinese() ? name.chinese : name.english);
        if (name.control == m_controls.port)
            m_portListLabel->setText(text);
        else
            name.control->setAccessibleName(text);
    }
}
