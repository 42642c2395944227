/*
 * Describes the About box as a DialogTemplate. It is a fixed-size frame with no minimise box,
 * holding an icon, three static texts and an OK button, with no list entries.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

const DialogTemplate& AboutBoxTemplate()
{
    using K = ControlKind;
    // Built on the first call only; every call returns a reference to the same object.
    static const DialogTemplate kTemplate{
        IDD_ABOUTBOX,
        "Norvane电子信息技术有限公司",
        "宋体",
        10,
        163,
        102,
        false,
        {
            {IDC_STATIC, "", K::StaticIcon, "", 7, 7, 20, 20, true, true, 0},
            {IDC_STATIC, "", K::StaticText, "配置工具 V1.1 版", 38, 7, 80, 11, true, true, NoPrefix | StartsGroup},
            {IDC_STATIC, "", K::StaticText, "电话：0755-5550 1234  0755-5550 1235\n网址：www.norvane.example", 7, 47,
             150, 19, true, true, StartsGroup},
            {IDOK, "IDOK", K::PushButton, "确定", 53, 80, 50, 14, true, true, DefaultButton | TabStop | StartsGroup},
            {IDC_STATIC, "", K::StaticText, "版权所有 (C) 2026 Norvane", 37, 19, 113, 12, true, true, StartsGroup},
        },
        {},
    };
    return kTemplate;
}
