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
    m_language = m_controls.language->isChecked() ? Language::Chinese : Language::English;
    for (const Caption& caption : CaptionTable(m_controls))
        ShowCaption(caption.control, caption.text.in(m_language));
    m_controls.openClose->setText(OpenCloseCaption(m_port->isOpen(), m_language));
    showReconnectWait();
    nameForScreenReaders();
    showTerminalTexts();
}

// The names a screen reader gives the port list and the text boxes, in the same language.
void ConfigDialog::nameForScreenReaders()
{
    for (const AccessibleName& name : AccessibleNameTable(m_controls)) {
        const QString text = name.name.in(m_language);
        if (name.control == m_controls.port)
            m_portListLabel->setText(text);
        else
            name.control->setAccessibleName(text);
    }
}
