/*
 * Gives each dialog, control, string, icon and menu command a fixed integer identifier. The
 * templates use these identifiers to name their controls and key their lists, and
 * LoadResourceString uses them to look up text.
 */
#pragma once

// Identifiers of the program's resources: dialog templates, controls, strings, icon, menu command.

inline constexpr int IDD_ABOUTBOX = 100;
// The only identifier LoadResourceString answers with text; every other one gets an empty string.
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_CONFIG_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// The About box's push button carries this identifier.
inline constexpr int IDOK = 1;
// Shared by every control whose identifier is never looked up, so it singles out none of them;
// those entries also carry an empty name.
inline constexpr int IDC_STATIC = -1;

// From here on, each control identifier appears once in the configuration template, and those with
// entries also key its lists.
inline constexpr int IDC_CONFIG_TEXT = 1000;
inline constexpr int IDC_OPEN_CLOSE = 1001;
inline constexpr int IDC_PORT = 1002;
inline constexpr int IDC_CONFIG = 1003;
inline constexpr int IDC_READ = 1004;
inline constexpr int IDC_EXIT = 1005;
inline constexpr int IDC_BAND = 1008;
inline constexpr int IDC_CHANNEL = 1009;
inline constexpr int IDC_COM_TYPE = 1010;
inline constexpr int IDC_BAUD = 1011;
inline constexpr int IDC_DATA_BITS = 1012;
inline constexpr int IDC_PARITY = 1013;
inline constexpr int IDC_STOP_BITS = 1014;
inline constexpr int IDC_LANGUAGE = 1018;
inline constexpr int IDC_FREQUENCY = 1019;
inline constexpr int IDC_LABEL_BAND = 1020;
inline constexpr int IDC_LABEL_CHANNEL = 1021;
inline constexpr int IDC_LABEL_COM_TYPE = 1022;
inline constexpr int IDC_LABEL_BAUD = 1023;
inline constexpr int IDC_LABEL_DATA_BITS = 1024;
inline constexpr int IDC_LABEL_PARITY = 1025;
inline constexpr int IDC_LABEL_STOP_BITS = 1026;
inline constexpr int IDC_CONFIG_GROUP = 1027;
inline constexpr int IDC_SEND_TEXT = 1028;
inline constexpr int IDC_SEND = 1029;
inline constexpr int IDC_AUTO_REPEAT = 1030;
inline constexpr int IDC_RECEIVE_TEXT = 1031;
inline constexpr int IDC_COMM_TEST = 1032;
inline constexpr int IDC_COMM_TEST_GROUP = 1033;
inline constexpr int IDC_DISPLAY_TIME = 1034;
