#pragma once

#include <vector>

// What a screen reader announces for controls whose own captions do not say it.

// The configuration lists and the labels beside them. A screen reader announces a list by
// its current entry; the label, tied to it as its buddy, says what the entry is.
struct LabelledList {
    int labelId;
    int listId;
};
const std::vector<LabelledList>& LabelledLists();

// Names in both languages for the controls that have no label: the port list (through a
// label of its own that is never shown) and the three text boxes.
struct AccessibleName {
    int controlId;
    const char* chinese;
    const char* english;
};
const std::vector<AccessibleName>& AccessibleNameTable();
