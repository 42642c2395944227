/*
 * Builds the main window from its dialog template and gathers its controls into MainControls, one
 * field per identifier. BuildDialog creates the controls and returns those with an identifier.
 * Each field is then filled from a BuiltControl, whose conversion to the field's pointer type
 * checks the control's kind.
 */
#include "app/MainControls.h"

#include "app/DialogBuilder.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

MainControls BuildMainWindow(QDialog& window, const DialogTemplate& dialogTemplate)
{
    const QHash<int, QWidget*> built = BuildDialog(window, dialogTemplate);
    // take only wraps the lookup. The check runs when each designated initializer converts the
    // BuiltControl to its field's type, so a missing identifier or a template row of another kind
    // stops the program here, before any handler can use the control.
    const auto take = [&built](int id) { return BuiltControl(built, id); };
    return MainControls{
        .port = take(IDC_PORT),
        .openClose = take(IDC_OPEN_CLOSE),
        .language = take(IDC_LANGUAGE),
        .commTest = take(IDC_COMM_TEST),
        .exit = take(IDC_EXIT),

        .configGroup = take(IDC_CONFIG_GROUP),
        .bandLabel = take(IDC_LABEL_BAND),
        .band = take(IDC_BAND),
        .channelLabel = take(IDC_LABEL_CHANNEL),
        .channel = take(IDC_CHANNEL),
        .comTypeLabel = take(IDC_LABEL_COM_TYPE),
        .comType = take(IDC_COM_TYPE),
        .baudLabel = take(IDC_LABEL_BAUD),
        .baud = take(IDC_BAUD),
        .dataBitsLabel = take(IDC_LABEL_DATA_BITS),
        .dataBits = take(IDC_DATA_BITS),
        .parityLabel = take(IDC_LABEL_PARITY),
        .parity = take(IDC_PARITY),
        .stopBitsLabel = take(IDC_LABEL_STOP_BITS),
        .stopBits = take(IDC_STOP_BITS),
        .frequency = take(IDC_FREQUENCY),
        .configText = take(IDC_CONFIG_TEXT),
        .config = take(IDC_CONFIG),
        .read = take(IDC_READ),

        .commTestGroup = take(IDC_COMM_TEST_GROUP),
        .sendText = take(IDC_SEND_TEXT),
        .send = take(IDC_SEND),
        .autoRepeat = take(IDC_AUTO_REPEAT),
        .displayTime = take(IDC_DISPLAY_TIME),
        .receiveText = take(IDC_RECEIVE_TEXT),
    };
}
