// The ids of every screen and dialog. Full screens are built from their id by
// ScreenManager::getScene; a dialog's id only keys its remembered focus. The
// values are part of the navigation history and never change.
#pragma once

enum SCREEN_ID {
    START_SCREEN = 0,
    HOME_PAGE_SCREEN = 1,
    CHANGE_NICK_NAME_SCREEN = 2,
    CHANGE_ICON_SCREEN = 3,
    EXIT_SCREEN = 4,
    BUY_GAME_PAD_SCREEN = 5,
    VIRTUAL_GAME_PAD_SCREEN = 6,
    GAME_DETAILS_SCREEN = 7,
    LOGIN_SCREEN = 8,
    LOG_OUT_SCREEN = 9,
    UNUSED_SCREEN_10 = 10,
    ERROR_HINT_SCREEN = 11,
    VIRTUAL_KEYBOARD_SCREEN = 12,
    HOME_PAGE_LOGIN_SCREEN = 13,
    HINT_SCREEN = 14,
    HISTORY_SCREEN = 15,
    COLLECT_SCREEN = 16,
    UNUSED_SCREEN_17 = 17,
    UNUSED_SCREEN_18 = 18,
    MY_INFORMATION_SCREEN = 19,
    STORE_SCREEN = 20,
    MESSAGE_SCREEN = 21,
    TAO_BAO_SCREEN = 22,
    MY_DIAMOND_SCREEN = 23,
    FEED_BACK_SCREEN = 24,
    EXPLAIN_SCREEN = 25,
    CONVERSION_SCREEN = 26,
    SUBJECT_DETAILS_SCREEN = 27,
    STRATEGY_DETAILS_SCREEN = 28,
    SEARCH_SCREEN = 29,
    GS_CHOICE_SCREEN = 30,
};
