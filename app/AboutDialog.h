#pragma once

#include <QDialog>

// The About box: the program's name, version, contact and rights notice, always in Chinese.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* owner);
};
