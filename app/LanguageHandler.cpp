// The language switch: every caption in Chinese or English, by the language box.
#include "app/ConfigDialog.h"

#include "app/Captions.h"
#include "resources/ResourceIds.h"

void ConfigDialog::ApplyLanguage()
{
    m_language = isChecked(IDC_LANGUAGE) ? 1 : 0;
    for (const Caption& caption : CaptionTable())
        setText(caption.controlId, QString::fromUtf8(isChinese() ? caption.chinese : caption.english));
    setText(IDC_OPEN_CLOSE, OpenCloseCaption(m_port.isOpen(), isChinese()));
}
