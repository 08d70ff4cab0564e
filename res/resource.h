// Resource and control identifiers of both programs.
#pragma once

// Dialogs and menus
#define IDD_ABOUTBOX 100
#define IDD_GADGET 102
#define IDR_GADGET_MENU 128
#define IDD_SETTINGS 172
#define IDD_SOUND_SETTINGS 173
#define IDD_FIRST_RUN 176
#define IDD_AUTO_BA 185
#define IDD_AUTO_TRADE_CURRENCY 186
#define IDD_AUTO_TRADE_LIST 187
#define IDD_HIST_SEARCH 17100
#define IDD_SIGNAL_TRADE 17102
#define IDD_RELEASE_FILTER 190
#define IDD_LICENSE 201
#define IDD_UPDATER 102  // in tklupdater's own resources

// Icons and cursors
#define IDI_TICKLARK 128
#define IDC_HAND_POINTER 179

// Controls of the terms dialog
#define IDC_TERMS_TEXT 1003
#define IDC_TERMS_AGREE 1047

// Controls of the gadget window
#define IDC_INDEX_LIST 1002
#define IDC_EXCHANGE_1 1019
#define IDC_EXCHANGE_2 1020
#define IDC_EXCHANGE_3 1021

// Controls of the sound settings dialog
#define IDC_SOUND_LIST 1000

// Controls of the first-run setup
#define IDC_FIRST_STARTUP 1017
#define IDC_FIRST_DESKTOP 1018

// Controls of the general settings
#define IDC_AUTO_TIME_ADJUST 1006
#define IDC_PLAY_SOUND_DIRECT 1007
#define IDC_NEWS_SOUND 1008
#define IDC_NEWS_BALLOON 1009
#define IDC_NOTICE_SOUND 1010
#define IDC_NOTICE_BALLOON 1011
#define IDC_ALERT_RANK 1012
#define IDC_ALERT_RANK_SPIN 1013
#define IDC_STARTUP_REGISTER 1015
#define IDC_STARTUP_UNREGISTER 1016
#define IDC_RANK_WARNING 1046

// Controls of the MetaTrader dialogs: the terminal search, the expert-adviser installation
// (three rows) and the signal-trade installation (the first row's controls)
#define IDC_SEARCH_TEXT 17101
#define IDC_SEARCH_LIST 1027
#define IDC_SEARCH_AGAIN 17103
#define IDC_TERMINAL_FOLDER_1 10000
#define IDC_TERMINAL_SEARCH_1 10001
#define IDC_TERMINAL_BROWSE_1 10002
#define IDC_TERMINAL_FOLDER_2 11000
#define IDC_TERMINAL_SEARCH_2 11001
#define IDC_TERMINAL_BROWSE_2 11002
#define IDC_TERMINAL_FOLDER_3 12000
#define IDC_TERMINAL_SEARCH_3 12001
#define IDC_TERMINAL_BROWSE_3 12002
#define IDC_TERMINAL_STATUS_1 1042
#define IDC_TERMINAL_STATUS_2 1043
#define IDC_TERMINAL_STATUS_3 1044
#define IDC_ADVISER_SETUP 1041
#define IDC_ADVISER_VERIFY 12003
#define IDC_ADVISER_NOTE 1046
// Controls of the auto-trade list and its currency dialog (the list's hidden buttons are part of
// the template and never shown)
#define IDC_AUTO_TRADE_LIST 1027
#define IDC_AUTO_TRADE_HIDDEN_1 1021
#define IDC_AUTO_TRADE_HIDDEN_2 1022
#define IDC_AUTO_TRADE_CLEAR_ALL 1023
#define IDC_AUTO_TRADE_HIDDEN_3 1024
#define IDC_AUTO_TRADE_HIDDEN_4 1025
#define IDC_AUTO_TRADE_HIDDEN_5 1026
#define IDC_CURRENCY_INDICATOR 1014
#define IDC_CURRENCY_LIST 1027
#define IDC_CURRENCY_DIRECTION 1045
// Controls of the filter dialog: one box per country, numbered on from the first
#define IDC_FILTER_COUNTRY_FIRST 1100  // to 1115
#define IDC_FILTER_ALL 1120
#define IDC_FILTER_NONE 1121
#define IDC_FILTER_IMPORTANCE 1122
// Controls of the about box
#define IDC_ABOUT_VERSION 1014

// Commands of the gadget's popup menu
#define ID_EXIT 32772
#define ID_ABOUT 32773
#define ID_GENERAL_SETTINGS 32774
#define ID_SOUND_SETTINGS 32775
#define ID_TIME_CORRECTION 32776
#define ID_CHECK_UPDATE 32778
#define ID_SHOW_HIDE 32783
#define ID_FORCE_UPDATE 32784
#define ID_CLEAR_INDICATORS 32785
#define ID_FIRST_RUN_SETUP 32788
#define ID_AUTO_TRADE_LIST 32789
#define ID_SIGNAL_TRADE_SETTINGS 32798
#define ID_ADVISER_SETUP 32799
#define ID_MUTE_30_MINUTES 32800
#define ID_MUTE_ONE_HOUR 32801
#define ID_MUTE_UNTIL_MORNING 32802
#define ID_MUTE_OFF 32803
#define ID_EXPORT_CALENDAR 32804
#define ID_RELEASE_FILTER 32805
#define ID_HELP_MANUAL 57670

// Controls of the updater window
#define IDC_UPDATER_STATUS 1000

// tklupdater's own resources (res/updater.rc): its icon, the about box and the system-menu item
// that opens it, with the item's text
#define IDD_UPDATER_ABOUT 100
#define IDS_UPDATER_ABOUT 101
#define IDI_UPDATER 128
#define IDM_UPDATER_ABOUT 0x0010  // a system-menu command: below 0xF000, low four bits clear
