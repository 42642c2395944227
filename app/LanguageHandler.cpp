// The language switch: every caption in Chinese or English, by the language box.
#include "app/ConfigDialog.h"

#include "app/AccessibleNames.h"
#include "app/Captions.h"
#include "resources/ResourceIds.h"

#include <QLabel>

void ConfigDialog::ApplyLanguage()
{
    m_language = isChecked(IDC_LANGUAGE) ? 1 : 0;
    for (const Caption& caption : CaptionTable())
        setText(caption.controlId, QString::fromUtf8(isChinese() ? caption.chinese : caption.english));
    setText(IDC_OPEN_CLOSE, OpenCloseCaption(m_port.isOpen(), isChinese()));
    nameForScreenReaders();
}

// The names a screen reader gives the port list and the text boxes, in the same language.
void ConfigDialog::nameForScreenReaders()
{
    for (const AccessibleName& name : AccessibleNameTable()) {
        const QString text = QString::fromUtf8(isChinese() ? name.chinese : name.english);
        if (name.controlId == IDC_PORT)
            m_portListLabel->setText(text);
        else
            GetDlgItem(name.controlId)->setAccessibleName(text);
    }
}
