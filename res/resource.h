// Resource and control identifiers of both programs.
#pragma once

// Dialogs
#define IDD_GADGET 102
#define IDD_LICENSE 201
#define IDD_UPDATER 102  // in tklupdater's own resources

// Icons and cursors
#define IDI_TICKLARK 128
#define IDC_HAND_POINTER 179

// Controls of the terms dialog
#define IDC_TERMS_TEXT 1003
#define IDC_TERMS_AGREE 1047

// Controls of the gadget window
#define IDC_GADGET_NOTE 1004

// Controls of the updater window
#define IDC_UPDATER_STATUS 1000
