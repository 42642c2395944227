/*
 * Builds the About box from its template and makes the template's IDOK button accept the dialog.
 */
#include "app/AboutDialog.h"

#include "app/DialogBuilder.h"
#include "resources/ResourceIds.h"

#include <QPushButton>

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner)
{
    setWindowIcon(QIcon(QStringLiteral(":/mainframe.png")));
    QPushButton* ok = BuiltControl(BuildDialog(*this, AboutBoxTemplate()), IDOK);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
