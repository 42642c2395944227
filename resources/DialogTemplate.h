#pragma once

#include <string>
#include <vector>

// A dialog as data: its frame and its controls in creation order, which is also the
// tab order. Positions and sizes are dialog units of the dialog's font.

enum class ControlKind { PushButton, CheckBox, DropDownList, Edit, MultiLineEdit, StaticText, StaticIcon, GroupBox };

enum ControlStyle : unsigned {
    TabStop = 1u << 0,
    StartsGroup = 1u << 1,
    RightAligned = 1u << 2,
    Border = 1u << 3,         // edits: a border; static text: a thin frame
    VerticalScroll = 1u << 4, // multi-line edits
    WantReturn = 1u << 5,     // Enter inserts a line break instead of reaching the dialog
    AutoHorizontalScroll = 1u << 6,
    NoPrefix = 1u << 7, // an ampersand shows as it is
    DefaultButton = 1u << 8,
    CenterVertically = 1u << 9, // single-line static text centred vertically
};

struct ControlTemplate {
    int id;
    const char* name; // the identifier's name, carried as the control's object name
    ControlKind kind;
    const char* text;
    int x, y, width, height;
    bool visible;
    bool enabled;
    unsigned styles;
};

struct ListData {
    int id;
    std::vector<std::string> entries;
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontFace;
    int pointSize;
    int width, height;
    bool minimiseBox;
    std::vector<ControlTemplate> controls;
    std::vector<ListData> lists; // initial entries, added in this order
};

const DialogTemplate& ConfigDialogTemplate();
const DialogTemplate& AboutBoxTemplate();

// The string table; an empty text for an unknown identifier.
const char* LoadResourceString(int id);
