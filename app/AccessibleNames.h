#pragma once

#include "app/MainControls.h"
#include "texts/Text.h"

#include <vector>

class QWidget;

// What a screen reader announces for controls whose own captions do not say it.

// The configuration lists and the labels beside them. A screen reader announces a list by
// its current entry; the label, tied to it as its buddy, says what the entry is.
struct LabelledList {
    QLabel* label;
    QComboBox* list;
};
std::vector<LabelledList> LabelledLists(const MainControls& controls);

// Names in both languages for the controls that have no label: the port list (through a
// label of its own that is never shown) and the three text boxes.
struct AccessibleName {
    QWidget* control;
    Text name;
};
std::vector<AccessibleName> AccessibleNameTable(const MainControls& controls);
