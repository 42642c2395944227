#include "app/AboutDialog.h"

#include "app/DialogBuilder.h"
#include "resources/ResourceIds.h"

#include <QPushButton>

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner)
{
    setWindowIcon(QIcon(QStringLiteral(":/mainframe.png")));
    const QHash<int, QWidget*> controls = BuildDialog(*this, AboutBoxTemplate());
    connect(qobject_cast<QPushButton*>(controls.value(IDOK)), &QPushButton::clicked, this, &QDialog::accept);
}
