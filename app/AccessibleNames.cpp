/*
 * Builds two tables from the main window's controls: one pairs each configuration list with the
 * label beside it, the other names the controls that have no label.
 */
#include "app/AccessibleNames.h"

#include "texts/FieldNames.h"
#include "texts/WindowTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

std::vector<LabelledList> LabelledLists(const MainControls& c)
{
    return {
        {c.bandLabel, c.band},         {c.channelLabel, c.channel},   {c.comTypeLabel, c.comType},
        {c.baudLabel, c.baud},         {c.dataBitsLabel, c.dataBits}, {c.parityLabel, c.parity},
        {c.stopBitsLabel, c.stopBits},
    };
}

std::vector<AccessibleName> AccessibleNameTable(const MainControls& c)
{
    return {
        {c.port, kPortListName},
        {c.sendText, kSendCaption},
        {c.receiveText, kReceiveBoxName},
        {c.configText, kConfigTextName.caption()},
    };
}
