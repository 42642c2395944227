/*
 * Holds the string table as a switch, so an identifier without a case yields an empty string,
 * never null.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

const char* LoadResourceString(int id)
{
    switch (id) {
    case IDS_ABOUTBOX: return "关于 Tavrin_Config(&A)...";
    default: return "";
    }
}
