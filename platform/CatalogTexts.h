#pragma once
// The program's texts: one entry per text, ids 0, 1, 2, ... in table order.
// Ids are what translations refer to, so an entry never changes its id:
// new texts are appended at the end with the next free id, and the table in
// CatalogTexts.cpp lists every entry in id order.
#include "platform/Catalog.h"

namespace vorlix {

// Start-up, shutdown and the general requesters.
inline constexpr CatalogEntry MSG_VORLIX_TITLE{0, "Vorlix"};
inline constexpr CatalogEntry MSG_SAVE_PREFS_PROMPT{1, "Your prefs has changed and are not saved.\nSave them now?"};
inline constexpr CatalogEntry MSG_YES_NO{2, "Yes|No"};
inline constexpr CatalogEntry MSG_YES{3, "Yes"};
inline constexpr CatalogEntry MSG_NO{4, "No"};
inline constexpr CatalogEntry MSG_OK{5, "OK"};
inline constexpr CatalogEntry MSG_CANCEL{6, "Cancel"};
inline constexpr CatalogEntry MSG_REQUEST_TITLE{7, "Vorlix Request"};
inline constexpr CatalogEntry MSG_PATTERN_REQUEST_TITLE{8, "Vorlix request"};
inline constexpr CatalogEntry MSG_PASSWORD_REQUEST_TITLE{9, "Vorlix Password request"};
inline constexpr CatalogEntry MSG_PASSWORD_PROMPT{10, "Enter password for user:\n%s"};
inline constexpr CatalogEntry MSG_ABOUT_TITLE{11, "About Vorlix..."};
inline constexpr CatalogEntry MSG_ABOUT_TEXT{12, "%s (%s)\nA graphical FTP client.\n\nDependencies:\nAISS: %s\n\nARexx - port: %s"};

// Session and connect window.
inline constexpr CatalogEntry MSG_CONNECTING{13, "Connecting..."};
inline constexpr CatalogEntry MSG_CHANGING_DRAWER{14, "Changing drawer..."};
inline constexpr CatalogEntry MSG_READING_DRAWER{15, "Reading drawer..."};
inline constexpr CatalogEntry MSG_CONNECTION_TIMED_OUT{16, "Connection timed out"};
inline constexpr CatalogEntry MSG_DISCONNECTED{17, "Disconnected..."};
inline constexpr CatalogEntry MSG_DISCONNECTED_TIMEOUT{18, "Disconnected (timeout)."};
inline constexpr CatalogEntry MSG_CONNECT_WINDOW_TITLE{19, "Vorlix Connect window"};
inline constexpr CatalogEntry MSG_CONNECT_SITE_LABEL{20, "Site:"};
inline constexpr CatalogEntry MSG_CONNECT_STATUS_LABEL{21, "Status:"};
inline constexpr CatalogEntry MSG_ABORT{22, "Abort"};

// Host lookup and login.
inline constexpr CatalogEntry MSG_SERVICE_UNKNOWN{23, "%s service unknown. Using %d."};
inline constexpr CatalogEntry MSG_GETTING_IPA{24, "Getting IPA for hostname."};
inline constexpr CatalogEntry MSG_IPA_OBTAINED{25, "IPA obtained."};
inline constexpr CatalogEntry MSG_UNKNOWN_HOST{26, "Unknown host"};
inline constexpr CatalogEntry MSG_CONNECTION_REFUSED{27, "Connection refused"};
inline constexpr CatalogEntry MSG_SERVICE_NOT_AVAILABLE{28, "Service not available."};
inline constexpr CatalogEntry MSG_SENDING_LOGIN{29, "Sending login..."};
inline constexpr CatalogEntry MSG_CONNECT_FAILED{30, "Connect failed."};
inline constexpr CatalogEntry MSG_CONNECT_FAILED_LOGIN_UNKNOWN{31, "Connect failed, login unknown."};
inline constexpr CatalogEntry MSG_PROXY_REFUSED{32, "Connect failed. This host is directly reachable."};
inline constexpr CatalogEntry MSG_SENDING_PASSWORD{33, "Sending password..."};

// Data connections.
inline constexpr CatalogEntry MSG_RESUME_FAILED{34, "Resume command failed."};
inline constexpr CatalogEntry MSG_ERROR_OPENING{35, "Error opening %s."};
inline constexpr CatalogEntry MSG_WRITE_FAILED{36, "Write failed (remote file system full?)."};

// Remote directory and file commands.
inline constexpr CatalogEntry MSG_PWD_BAD_RESPONSE{37, "pwd or xpwd returned bad response."};
inline constexpr CatalogEntry MSG_DELETE_FAILED{38, "Delete failed!"};
inline constexpr CatalogEntry MSG_DELETE_CONFIRM{39, "Are you sure you want to\ndelete these files?"};
inline constexpr CatalogEntry MSG_DELETE_CANCEL{40, "Delete|Cancel"};
inline constexpr CatalogEntry MSG_RENAME_PROMPT{41, "Old name %s:\nEnter new name:"};
inline constexpr CatalogEntry MSG_RENAME_FAILED{42, "Couldn't rename file."};
inline constexpr CatalogEntry MSG_MAKEDIR_PROMPT{43, "Enter name of directory"};
inline constexpr CatalogEntry MSG_MAKEDIR_FAILED{44, "Couldn't create directory!"};
inline constexpr CatalogEntry MSG_FTP_COMMAND_PROMPT{45, "Enter FTP-Command:"};
inline constexpr CatalogEntry MSG_COMMAND_ERROR{46, "Command returned an error!"};
inline constexpr CatalogEntry MSG_REMOTE_CD_TIMEOUT{47, "Remote CD failed:\nConnection timed out"};
inline constexpr CatalogEntry MSG_REMOTE_CD_FAILED{48, "Remote CD failed."};
inline constexpr CatalogEntry MSG_CD_SOMEWHERE_FIRST{49, "cd somewhere first or invalid directory"};
inline constexpr CatalogEntry MSG_NO_FILES_FOUND{50, "No files found."};
inline constexpr CatalogEntry MSG_NO_SUCH_FILE{51, "%s: No such file or directory."};

// Listings and the file list.
inline constexpr CatalogEntry MSG_OUT_OF_MEMORY{52, "Out of memory"};
inline constexpr CatalogEntry MSG_ERROR_BUILDING_FILELIST{53, "Error building filelist."};
inline constexpr CatalogEntry MSG_ROW_DIR{54, "(dir)"};
inline constexpr CatalogEntry MSG_ROW_LINK{55, "(link)"};

// Downloads and uploads.
inline constexpr CatalogEntry MSG_DOWNLOAD_TREE_PROMPT{56, "You are about to download a directory tree.\nAre you sure you want to do this?"};
inline constexpr CatalogEntry MSG_DOWNLOAD_TREE_BUTTONS{57, "Yes, download it!|Skip this entry"};
inline constexpr CatalogEntry MSG_FILE_EXISTS{58, "File '%s' already exists.\nOld filesize is: %ld bytes (new %ld bytes).\n"};
inline constexpr CatalogEntry MSG_FILE_EXISTS_REPLACE{59, "File '%s' already exists.\nOld filesize is: %ld bytes (new %ld bytes).\n\nDo you want to replace it?"};
inline constexpr CatalogEntry MSG_OVERWRITE{60, "Overwrite"};
inline constexpr CatalogEntry MSG_OVERWRITE_ALL{61, "Overwrite all"};
inline constexpr CatalogEntry MSG_RESUME_TRANSFER{62, "Resume transfer"};
inline constexpr CatalogEntry MSG_CANCEL_TRANSFER{63, "Cancel transfer"};
inline constexpr CatalogEntry MSG_SELECT_UPLOAD{64, "Select file(s) to upload"};

// Transfer window.
inline constexpr CatalogEntry MSG_REMOTE_FILE{65, "Remote file"};
inline constexpr CatalogEntry MSG_LOCAL_FILE{66, "Local file"};
inline constexpr CatalogEntry MSG_TIME_LEFT{67, "Time left"};
inline constexpr CatalogEntry MSG_CPS{68, "CPS"};
inline constexpr CatalogEntry MSG_DATA_TRANSFERRED{69, "Data transferred"};
inline constexpr CatalogEntry MSG_ABORT_TRANSFER{70, "Abort transfer"};
inline constexpr CatalogEntry MSG_TRANSFER_TITLE{71, "Vorlix - %ld file(s) left (%ld %s)"};
inline constexpr CatalogEntry MSG_UNIT_MB{72, "MB"};
inline constexpr CatalogEntry MSG_UNIT_KB{73, "kB"};

// Viewing.
inline constexpr CatalogEntry MSG_CANNOT_DOWNLOAD_DIRS{74, "Cannot download entire directories!\n"};

// Settings file and site list.
inline constexpr CatalogEntry MSG_SELECT_SETTINGS_FILE{75, "Select settings file..."};
inline constexpr CatalogEntry MSG_SITE_NAME_NONE{76, "(none)"};
inline constexpr CatalogEntry MSG_SITE_NAME_NEW{77, "(New)"};

// Site list window.
inline constexpr CatalogEntry MSG_SITELIST_TITLE{78, "Vorlix Sitelist"};
inline constexpr CatalogEntry MSG_SITELIST_SITES{79, "FTP Sites"};
inline constexpr CatalogEntry MSG_SITELIST_NEW_SITE{80, "_New site"};
inline constexpr CatalogEntry MSG_SITELIST_NEW_GROUP{81, "New _group"};
inline constexpr CatalogEntry MSG_SITELIST_EDIT{82, "_Edit"};
inline constexpr CatalogEntry MSG_SITELIST_REMOVE{83, "_Remove"};
inline constexpr CatalogEntry MSG_SITELIST_CONNECT{84, "_Connect"};
// Closing buttons shared by the site list and the global preferences.
inline constexpr CatalogEntry MSG_CANCEL_KEYED{85, "C_ancel"};
inline constexpr CatalogEntry MSG_SITELIST_TOP{86, "Top"};
inline constexpr CatalogEntry MSG_SITELIST_UP{87, "Up"};
inline constexpr CatalogEntry MSG_SITELIST_DOWN{88, "Down"};
inline constexpr CatalogEntry MSG_SITELIST_BOTTOM{89, "Bottom"};
inline constexpr CatalogEntry MSG_SITELIST_ADD_BAR{90, "Add bar"};

// Site configuration window.
inline constexpr CatalogEntry MSG_SITECONFIG_TITLE{91, "Vorlix Site Configuration"};
inline constexpr CatalogEntry MSG_SITECONFIG_NAME{92, "Na_me"};
// Also the main window's site field.
inline constexpr CatalogEntry MSG_SITE_KEYED{93, "_Site"};
inline constexpr CatalogEntry MSG_SITECONFIG_PORT{94, "_Port"};
inline constexpr CatalogEntry MSG_SITECONFIG_REMOTE_DIR{95, "_Auto-cd to drawer"};
inline constexpr CatalogEntry MSG_SITECONFIG_SAVE_DIR{96, "Save last dir visited"};
inline constexpr CatalogEntry MSG_SITECONFIG_DOWNLOAD_PATH{97, "_Download path"};
inline constexpr CatalogEntry MSG_SELECT_DOWNLOAD_PATH{98, "Select download path"};
inline constexpr CatalogEntry MSG_SITECONFIG_ANONYMOUS{99, "Anonymous lo_gin"};
inline constexpr CatalogEntry MSG_SITECONFIG_LOGIN_NAME{100, "_Login name"};
inline constexpr CatalogEntry MSG_SITECONFIG_PASSWORD{101, "Pass_word"};
inline constexpr CatalogEntry MSG_SITECONFIG_OS{102, "Operating S_ystem"};
inline constexpr CatalogEntry MSG_OS_UNIX{103, "UNIX"};
inline constexpr CatalogEntry MSG_OS_VMS{104, "VMS"};
inline constexpr CatalogEntry MSG_OS_DOS{105, "DOS"};
inline constexpr CatalogEntry MSG_SITECONFIG_PROXY{106, "Pro_xy"};
inline constexpr CatalogEntry MSG_SITECONFIG_HOTLIST{107, "_HotList"};
inline constexpr CatalogEntry MSG_SITECONFIG_AMINET{108, "Aminet-mode"};
// Also the global preferences' OK button.
inline constexpr CatalogEntry MSG_OK_KEYED{109, "_OK"};
inline constexpr CatalogEntry MSG_SITECONFIG_CANCEL{110, "Ca_ncel"};

// Global preferences window.
inline constexpr CatalogEntry MSG_PREFS_TITLE{111, "Vorlix Global Preferences"};
inline constexpr CatalogEntry MSG_PREFS_TAB_GENERAL{112, "General"};
inline constexpr CatalogEntry MSG_PREFS_TAB_AMINET{113, "Aminet"};
inline constexpr CatalogEntry MSG_PREFS_TAB_DISPLAY{114, "Display"};
inline constexpr CatalogEntry MSG_PREFS_TAB_PROXY{115, "Proxy"};
inline constexpr CatalogEntry MSG_PREFS_TAB_LOG{116, "Log"};
inline constexpr CatalogEntry MSG_PREFS_ANONYMOUS_PW{117, "_Anonymous password"};
inline constexpr CatalogEntry MSG_PREFS_VIEW_COMMAND{118, "_View command"};
inline constexpr CatalogEntry MSG_PREFS_LOCAL_DIR{119, "Default local drawer"};
inline constexpr CatalogEntry MSG_PREFS_BUFFER_SIZE{120, "Buffer size"};
inline constexpr CatalogEntry MSG_PREFS_CACHE_SIZE{121, "Directory cache size"};
inline constexpr CatalogEntry MSG_PREFS_DELETE_FILES{122, "Delete viewed files"};
inline constexpr CatalogEntry MSG_PREFS_NO_PREFS_WARNING{123, "Disable Prefs warning"};
inline constexpr CatalogEntry MSG_PREFS_IGNORE_CASE{124, "_Ignore case"};
inline constexpr CatalogEntry MSG_PREFS_BEEP{125, "Beep after transfer"};
inline constexpr CatalogEntry MSG_PREFS_HIDE_DRAWERS{126, "Hide drawers"};
inline constexpr CatalogEntry MSG_PREFS_PRESERVE_PATH{127, "Preserve filepath"};
inline constexpr CatalogEntry MSG_PREFS_SHOW_MOTD{128, "Show MOTD-file"};
inline constexpr CatalogEntry MSG_PREFS_GET_README{129, "Download readme"};
inline constexpr CatalogEntry MSG_PREFS_DEFAULT_SCREEN{130, "Open on default public screen"};
inline constexpr CatalogEntry MSG_PREFS_PUBSCREEN{131, "Public screen"};
inline constexpr CatalogEntry MSG_PREFS_SYSTEM_FONTS{132, "Use system fonts"};
inline constexpr CatalogEntry MSG_PREFS_INTERFACE_FONT{133, "Interface font"};
inline constexpr CatalogEntry MSG_PREFS_LIST_FONT{134, "Filelist font"};
inline constexpr CatalogEntry MSG_PREFS_TOOLBAR_GRAPHICS{135, "Show toolbar graphics"};
inline constexpr CatalogEntry MSG_PREFS_TOOLBAR_TEXT{136, "Show toolbar text"};
inline constexpr CatalogEntry MSG_PREFS_PROXY_HOST{137, "Proxy _host"};
inline constexpr CatalogEntry MSG_PREFS_PROXY_PORT{138, "Proxy _port"};
inline constexpr CatalogEntry MSG_PREFS_DEFAULT_PROXY{139, "Use pro_xy per default"};
inline constexpr CatalogEntry MSG_PREFS_SHOW_LOG{140, "Show Log"};
inline constexpr CatalogEntry MSG_PREFS_LOG_LINES{141, "Number of lines in log"};

// Aminet mode.
inline constexpr CatalogEntry MSG_NO_NEW_FILES{142, "No new files since last Aminet visit"};

// Main window (its site field is MSG_SITE_KEYED).
inline constexpr CatalogEntry MSG_MAIN_DRAWER{143, "Drawer"};
inline constexpr CatalogEntry MSG_MAIN_LOCAL_DRAWER{144, "L_ocal drawer"};
inline constexpr CatalogEntry MSG_MAIN_TITLE{145, "Vorlix - %ld files selected (%lld %s) %lld %s free on disk"};
inline constexpr CatalogEntry MSG_ERROR_READING_DRAWER{146, "Error reading drawer!\n"};
inline constexpr CatalogEntry MSG_PATTERN_PROMPT{147, "Enter AmigaDOS pattern (* or #? for any text):"};

// Menus. An item text "Label\tK" carries the shortcut key K.
inline constexpr CatalogEntry MSG_MENU_PROJECT{148, "Project"};
inline constexpr CatalogEntry MSG_MENU_CONNECT{149, "Connect...\tC"};
inline constexpr CatalogEntry MSG_MENU_DISCONNECT{150, "Disconnect"};
inline constexpr CatalogEntry MSG_MENU_RECONNECT{151, "Reconnect"};
inline constexpr CatalogEntry MSG_MENU_SEND_FTP_COMMAND{152, "Send FTP command"};
inline constexpr CatalogEntry MSG_MENU_ADD_TO_SITELIST{153, "Add current to sitelist"};
inline constexpr CatalogEntry MSG_MENU_RESET_AMINET_DATE{154, "Reset Aminet-date"};
inline constexpr CatalogEntry MSG_MENU_ICONIFY{155, "Iconify\tI"};
inline constexpr CatalogEntry MSG_MENU_ABOUT{156, "About...\t?"};
inline constexpr CatalogEntry MSG_MENU_QUIT{157, "Quit\tQ"};
inline constexpr CatalogEntry MSG_MENU_FILES{158, "Files"};
inline constexpr CatalogEntry MSG_MENU_TAG_ALL{159, "Tag all\tA"};
inline constexpr CatalogEntry MSG_MENU_UNTAG_ALL{160, "Untag all\tU"};
inline constexpr CatalogEntry MSG_MENU_SELECT_PATTERN{161, "Select by pattern..."};
inline constexpr CatalogEntry MSG_MENU_TRANSFER_MODE{162, "Transfer mode"};
inline constexpr CatalogEntry MSG_MENU_BINARY{163, "Binary"};
inline constexpr CatalogEntry MSG_MENU_ASCII{164, "ASCII"};
inline constexpr CatalogEntry MSG_MENU_CLEAR_CACHE{165, "Clear dir-cache"};
inline constexpr CatalogEntry MSG_MENU_PARENT{166, "Parent\tP"};
inline constexpr CatalogEntry MSG_MENU_GET{167, "Get\tG"};
inline constexpr CatalogEntry MSG_MENU_PUT{168, "Put\tU"};
inline constexpr CatalogEntry MSG_MENU_VIEW{169, "View\tV"};
inline constexpr CatalogEntry MSG_MENU_VIEW_README{170, "View readme"};
inline constexpr CatalogEntry MSG_MENU_CREATE_DIR{171, "Create directory"};
inline constexpr CatalogEntry MSG_MENU_DELETE{172, "Delete\tD"};
inline constexpr CatalogEntry MSG_MENU_RENAME{173, "Rename"};
inline constexpr CatalogEntry MSG_MENU_SORT{174, "Sort"};
inline constexpr CatalogEntry MSG_MENU_BY_NAME{175, "by name"};
inline constexpr CatalogEntry MSG_MENU_BY_DATE{176, "by date"};
inline constexpr CatalogEntry MSG_MENU_SETTINGS{177, "Settings"};
inline constexpr CatalogEntry MSG_MENU_GLOBAL{178, "Global...\t1"};
inline constexpr CatalogEntry MSG_MENU_SITELIST{179, "Sitelist...\t2"};
inline constexpr CatalogEntry MSG_MENU_SHOW_DOTFILES{180, "Show dot-files"};
inline constexpr CatalogEntry MSG_MENU_SHOW_RECENT{181, "Show entire RECENT"};
inline constexpr CatalogEntry MSG_MENU_IMPORT_SETTINGS{182, "Import old settings..."};
inline constexpr CatalogEntry MSG_MENU_LOAD_SETTINGS{183, "Load settings..."};
inline constexpr CatalogEntry MSG_MENU_SAVE_SETTINGS{184, "Save settings"};
inline constexpr CatalogEntry MSG_MENU_SAVE_SETTINGS_AS{185, "Save settings as..."};
inline constexpr CatalogEntry MSG_MENU_HOTLIST{186, "Hotlist"};

// Toolbar.
inline constexpr CatalogEntry MSG_TB_CONNECT{187, "Connect"};
inline constexpr CatalogEntry MSG_TB_DISCONNECT{188, "Disconnect"};
inline constexpr CatalogEntry MSG_TB_PARENT{189, "Parent"};
inline constexpr CatalogEntry MSG_TB_RELOAD{190, "Reload"};
inline constexpr CatalogEntry MSG_TB_DOWNLOAD{191, "Download"};
inline constexpr CatalogEntry MSG_TB_UPLOAD{192, "Upload"};
inline constexpr CatalogEntry MSG_TB_MAKEDIR{193, "Makedir"};
inline constexpr CatalogEntry MSG_TB_DELETE{194, "Delete"};
inline constexpr CatalogEntry MSG_TB_RENAME{195, "Rename"};
inline constexpr CatalogEntry MSG_TB_SHOW{196, "Show"};
inline constexpr CatalogEntry MSG_TB_SETTINGS{197, "Settings"};

// Credential storage.
inline constexpr CatalogEntry MSG_PASSWORDS_NOT_KEPT{198, "Site passwords cannot be kept in the keyring; they are known for this run only."};

// Main window: the notice lines of the welcome list.
inline constexpr CatalogEntry MSG_WELCOME_NOTICE{199, "A graphical FTP client.\nConnect to a site to see its files here."};

// Reading and writing settings files, and the keyring: why something was
// not done. %s is a file's path.
inline constexpr CatalogEntry MSG_FILE_NOT_REGULAR{200, "%s is not a regular file"};
inline constexpr CatalogEntry MSG_FILE_TOO_LARGE{201, "%s is too large"};
inline constexpr CatalogEntry MSG_SETTINGS_FILE_UNREADABLE{202, "%s is not a settings file Vorlix can read"};
inline constexpr CatalogEntry MSG_SETTINGS_SAVE_REFUSED{203, "%s could not be read, so it is left as it is; save the settings to another file"};
inline constexpr CatalogEntry MSG_SETTINGS_TOO_LARGE{204, "The settings are too large to be read again (more than %d MB); %s is left as it is"};
inline constexpr CatalogEntry MSG_OLD_SETTINGS_TOO_MANY_SITES{205, "%s holds more sites than a settings file can keep; nothing was imported"};
inline constexpr CatalogEntry MSG_OLD_SETTINGS_UNRECOGNISED{206, "%s is not a settings file of an earlier version"};
inline constexpr CatalogEntry MSG_KEYRING_STALLED{207, "The keyring did not answer within %d seconds; passwords are asked for instead in this run"};
inline constexpr CatalogEntry MSG_KEYRING_FAILED{208, "The keyring could not give the password (%s); it is asked for instead"};
inline constexpr CatalogEntry MSG_KEYRING_NO_REASON{209, "no reason given"};
// Start-up: %s is one of the texts above, or the next four.
inline constexpr CatalogEntry MSG_SETTINGS_LOAD_PROBLEM{210, "%s. Vorlix runs with its default settings and will not save over it."};
inline constexpr CatalogEntry MSG_START_DIR_FILE_LINK{211, "%s in the start directory is a symbolic link; it is ignored"};
inline constexpr CatalogEntry MSG_START_DIR_FILE_NOT_REGULAR{212, "%s in the start directory is not a regular file; it is ignored"};
inline constexpr CatalogEntry MSG_START_DIR_FILE_OTHER_OWNER{213, "%s in the start directory belongs to another user; it is ignored"};
inline constexpr CatalogEntry MSG_START_DIR_FILE_WRITABLE{214, "%s in the start directory is writable by others; it is ignored"};

// Downloads and viewing: why a file was skipped. %s is a remote name or a
// local name.
inline constexpr CatalogEntry MSG_LOCAL_NAME_REFUSED{215, "\"%s\" cannot be a local file name; it is skipped."};
inline constexpr CatalogEntry MSG_LOCAL_PATH_REFUSED{216, "The local path for %s is too long; it is skipped."};
inline constexpr CatalogEntry MSG_VIEW_COMMAND_REFUSED{217, "The view command for %s is too long; it is not started."};

// The file list's column names, read out by screen readers (the view
// shows no titles).
inline constexpr CatalogEntry MSG_COLUMN_NAME{218, "Name"};
inline constexpr CatalogEntry MSG_COLUMN_SIZE{219, "Size"};
inline constexpr CatalogEntry MSG_COLUMN_KIND{220, "Kind"};
inline constexpr CatalogEntry MSG_COLUMN_DATE{221, "Date"};
inline constexpr CatalogEntry MSG_COLUMN_OWNER{222, "Owner"};
inline constexpr CatalogEntry MSG_COLUMN_GROUP{223, "Group"};

// Site configuration window: how the site's data connections are made.
inline constexpr CatalogEntry MSG_SITECONFIG_DATA_MODE{224, "Data _connection"};
inline constexpr CatalogEntry MSG_DATA_MODE_DEFAULT{225, "As in the preferences"};
inline constexpr CatalogEntry MSG_DATA_MODE_ACTIVE{226, "Active (server connects back)"};
inline constexpr CatalogEntry MSG_DATA_MODE_PASSIVE{227, "Passive (Vorlix connects)"};

// Global preferences window: the PassiveMode setting.
inline constexpr CatalogEntry MSG_PREFS_PASSIVE_MODE{228, "Passive data _connections"};

// The menu of the icon an iconified window leaves in the system tray.
inline constexpr CatalogEntry MSG_TRAY_RESTORE{229, "_Restore"};

// A download that ended without the whole file: the local path, and with
// a failed write the system's reason.
inline constexpr CatalogEntry MSG_DOWNLOAD_INCOMPLETE{
    230, "%s is incomplete; the part received is kept and the transfer can be resumed."};
inline constexpr CatalogEntry MSG_LOCAL_WRITE_FAILED{231, "Error writing %s: %s."};

// An action refused while a connect, a listing or a transfer runs.
inline constexpr CatalogEntry MSG_BUSY_REFUSED{232, "Busy: wait until the current operation ends, or abort it."};

// Without a keyring a site's password lasts for the run only: the note of
// the site configuration window, the log line when one was entered (%s is
// the site's name) and the addition to the save prompt at exit.
inline constexpr CatalogEntry MSG_SITECONFIG_NO_KEYRING{233, "No keyring answers: a password entered here\nis kept only until Vorlix ends."};
inline constexpr CatalogEntry MSG_SITE_PASSWORD_NOT_KEPT{234, "No keyring answers: the password of %s is kept only until Vorlix ends."};
inline constexpr CatalogEntry MSG_SAVE_PREFS_PASSWORDS_LOST{235, "Site passwords are not saved: no keyring answers, so they are forgotten when Vorlix ends."};

// A server's reply that would not end: past its line or size bound, or
// past the time one reply may take. The connection is dropped.
inline constexpr CatalogEntry MSG_REPLY_TOO_MANY_LINES{236, "The server's reply did not end within 10000 lines: connection closed."};
inline constexpr CatalogEntry MSG_REPLY_TOO_LONG{237, "The server's reply did not end within 1 MiB: connection closed."};
inline constexpr CatalogEntry MSG_REPLY_TIMED_OUT{238, "The server's reply did not end in time: connection closed."};

// A directory of a tree download that is passed over while the rest of the
// tree comes: it leads back to a directory it lies in, it lies too deep, or
// its local or remote path would not fit.
inline constexpr CatalogEntry MSG_TREE_DIR_LOOPS{239, "%s leads back to %s, which is being fetched; the directory is skipped."};
inline constexpr CatalogEntry MSG_TREE_DIR_TOO_DEEP{240, "%s lies more than 64 directories deep; the directory is skipped."};
inline constexpr CatalogEntry MSG_TREE_DIR_PATH_TOO_LONG{241, "The path of directory %s is too long; the directory is skipped."};

// A local file or directory of a download that is a symbolic link leading
// out of the download drawer: the question, its buttons, and the log line
// when it is skipped.
inline constexpr CatalogEntry MSG_LOCAL_LINK_OUTSIDE{242, "%s is a link to %s, outside the download drawer.\nWrite through it?"};
inline constexpr CatalogEntry MSG_LOCAL_LINK_BUTTONS{243, "Write through it|Skip it"};
inline constexpr CatalogEntry MSG_LOCAL_LINK_SKIPPED{244, "%s is a link to %s, outside the download drawer; it is skipped."};

// Failures give the server's own reply and what they were about.
inline constexpr CatalogEntry MSG_SERVER_SAID{245, "The server said: %s"};
inline constexpr CatalogEntry MSG_FAILED_ON{246, "%s: %s"};
inline constexpr CatalogEntry MSG_CONNECT_FAILED_TO{247, "Could not connect to %s."};
inline constexpr CatalogEntry MSG_CONNECT_FAILED_BUTTONS{248, "Site configuration...|OK"};

// The transfer window's figures in units people read.
inline constexpr CatalogEntry MSG_GAUGE_PROGRESS{249, "%ld%% (%s of %s)"};
inline constexpr CatalogEntry MSG_RATE_PER_SECOND{250, "%s/s"};

// Written to standard error when the program is told to end (SIGTERM)
// with changed settings that it may not save unasked.
inline constexpr CatalogEntry MSG_PREFS_NOT_SAVED_ON_TERM{251, "Vorlix was told to end: the changed prefs were not saved."};

// A server that refuses passive mode: its data connections use PORT.
inline constexpr CatalogEntry MSG_PASSIVE_REFUSED_USING_PORT{
    252, "The server refuses passive data connections (EPSV and PASV): using PORT for this session."};

// An Amiga view command from a loaded or imported file: the old command and
// the one used instead.
inline constexpr CatalogEntry MSG_VIEW_COMMAND_REPLACED{253, "The view command %s is an Amiga program; %s is used instead."};

// A view command that did not work: the command, and the system's reason,
// the exit status or the signal.
inline constexpr CatalogEntry MSG_VIEW_COMMAND_NOT_STARTED{254, "The view command %s could not be started: %s."};
inline constexpr CatalogEntry MSG_VIEW_COMMAND_EXIT_STATUS{255, "The view command %s ended with exit status %ld."};
inline constexpr CatalogEntry MSG_VIEW_COMMAND_SIGNAL{256, "The view command %s was ended by signal %ld."};

// The file list's sizes in human units, and the exact count in a tooltip.
inline constexpr CatalogEntry MSG_UNIT_GB{257, "GB"};
inline constexpr CatalogEntry MSG_UNIT_BYTES{258, "B"};
inline constexpr CatalogEntry MSG_SIZE_EXACT{259, "%s bytes"};

// A listing stopped short, keeping what was read: past MaxListingEntries
// (%lu the entries kept; also in the main window's title) or at a line that
// would not end (%lu its byte limit).
inline constexpr CatalogEntry MSG_LISTING_STOPPED{260, "Listing stopped after %lu entries; the rest is not shown."};
inline constexpr CatalogEntry MSG_LISTING_LINE_TOO_LONG{261, "A listing line did not end within %lu bytes."};

// The transfer window's title while a directory tree comes: files fetched
// of the files found so far.
inline constexpr CatalogEntry MSG_TREE_TITLE{262, "Vorlix - %ld of %ld file(s) of the tree fetched"};

// The existing-file question's buttons besides overwrite, resume and cancel:
// leave this file, or this and every later existing file of the batch.
inline constexpr CatalogEntry MSG_SKIP{263, "Skip"};
inline constexpr CatalogEntry MSG_SKIP_ALL{264, "Skip all"};

// FTP over TLS. The log after the handshake: protocol, cipher and how the
// certificate came to be trusted.
inline constexpr CatalogEntry MSG_TLS_VERIFIED{265, "Encrypted with %s (%s); the certificate was verified."};
inline constexpr CatalogEntry MSG_TLS_TRUSTED_BY_FINGERPRINT{266, "Encrypted with %s (%s); the certificate is trusted by its fingerprint."};
inline constexpr CatalogEntry MSG_TLS_ACCEPTED_ONCE{267, "Encrypted with %s (%s); the certificate was accepted for this connection."};
// A server that answers AUTH TLS with anything but 234.
inline constexpr CatalogEntry MSG_TLS_NOT_OFFERED_PLAIN{268, "The server does not offer TLS: logging in without encryption."};
inline constexpr CatalogEntry MSG_TLS_NOT_OFFERED_REFUSED{269, "The server does not offer TLS; the login was not sent."};
// %s: OpenSSL's reason.
inline constexpr CatalogEntry MSG_TLS_HANDSHAKE_FAILED{270, "TLS handshake failed: %s"};
// A certificate that is neither verified nor trusted: why (%s), then its
// SHA-256 fingerprint (%s), which a user may put into the settings file.
inline constexpr CatalogEntry MSG_TLS_CERT_NOT_TRUSTED{271, "The server's certificate is not trusted (%s). SHA-256 fingerprint: %s"};
inline constexpr CatalogEntry MSG_TLS_CERT_CHANGED{272, "The server's certificate is not the one trusted before. SHA-256 fingerprint: %s"};
inline constexpr CatalogEntry MSG_TLS_CERT_REFUSED{273, "The server's certificate was not accepted; the login was not sent."};
// PROT P refused: with TLS required the connect fails; when offered the
// data goes in clear and the log says so.
inline constexpr CatalogEntry MSG_TLS_DATA_REFUSED{274, "The server refused to protect data connections."};
inline constexpr CatalogEntry MSG_TLS_DATA_CLEAR{275, "The server refused to protect data connections: listings and files travel unencrypted."};
// %s: OpenSSL's reason.
inline constexpr CatalogEntry MSG_TLS_DATA_FAILED{276, "TLS on the data connection failed: %s"};
// The trust requester: title, text (host, why, subject, issuer, valid from,
// valid to, fingerprint) and its three answers.
inline constexpr CatalogEntry MSG_TLS_TRUST_TITLE{277, "Vorlix Certificate"};
inline constexpr CatalogEntry MSG_TLS_TRUST_BODY{
    278, "The certificate of %s cannot be trusted without you: %s\n\nSubject: %s\nIssuer: %s\nValid from: %s\nValid until: %s\nSHA-256 fingerprint:\n%s\n\nConnect to this server anyway?"};
inline constexpr CatalogEntry MSG_TLS_TRUST_BUTTONS{279, "Trust always|Once|Cancel"};
// Reasons for the requester and the log.
inline constexpr CatalogEntry MSG_TLS_REASON_CHANGED{280, "it is not the certificate you trusted before"};
// The site configuration window's Encryption chooser and its choices
// (the site's Encryption 0 to 3).
inline constexpr CatalogEntry MSG_SITECONFIG_ENCRYPTION{281, "_Encryption"};
inline constexpr CatalogEntry MSG_ENCRYPTION_WHEN_OFFERED{282, "TLS when the server offers it"};
inline constexpr CatalogEntry MSG_ENCRYPTION_REQUIRED{283, "TLS required (explicit)"};
inline constexpr CatalogEntry MSG_ENCRYPTION_IMPLICIT{284, "Implicit TLS (port 990)"};
inline constexpr CatalogEntry MSG_ENCRYPTION_OFF{285, "None (plain FTP)"};
// The main window shows an encrypted session.
inline constexpr CatalogEntry MSG_SESSION_ENCRYPTED{286, "Encrypted (TLS)"};

// Number of entries; ids run from 0 to kCatalogEntryCount - 1.
inline constexpr size_t kCatalogEntryCount = 287;

}  // namespace vorlix
