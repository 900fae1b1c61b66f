// Alerts and the few queries and actions on the host's document window that
// a command needs between its edits.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class FCString;

// Stateless, without virtual operations: any instance serves. Every host call
// carries the framework version word; every alert is a modal box owned by the
// active window.
class FCUI {
public:
    // Host menu commands a plug-in may run. Only MENUCMD_12106 reaches the
    // host, as its command number 12106.
    enum MENU_COMMANDS : int32_t { MENUCMD_12106 = 0 };

    // What the message box returns (IDOK 1, ...; the box's failure result when
    // none could be shown). A null caption gives the default one named here.
    // The FCString forms show nothing and return 0 without a text.
    int32_t AlertError(const char* text, const char* caption); // "Error", error icon
    int32_t AlertError(FCString* text, FCString* caption);
    int32_t AlertInfo(const char* text, const char* caption); // "Information", info icon
    int32_t AlertInfo(FCString* text, FCString* caption);
    int32_t AlertNeutral(const char* text, const char* caption); // "", no icon
    int32_t AlertNeutral(FCString* text, FCString* caption);
    // Yes and No buttons, caption "Error" by default: 0 for Yes, 1 for No,
    // 2 when the box was closed any other way or not shown.
    int32_t AlertYesNo(const char* text, const char* caption);

    // False, and nothing reaches the host, for a command it does not know.
    bool MenuCommand(MENU_COMMANDS command);
    // Asks the host to redraw the whole document.
    void RedrawDocument();

    // Window queries; without an answer from the host they give false, 0,
    // 100 (percent) and null.
    bool IsPageView();
    // The page shown in page view, 0 in any other view.
    int32_t GetCurrentPage();
    int32_t GetZoomLevel();
    platform::WindowHandle GetDocumentWindow();

    // Scrolls the document window to the measure on the staff; staff 0 means
    // the first staff the document has among 1 to 101. Nothing happens when
    // it has none of them.
    void MoveToMeasure(int32_t measure, int32_t staff);
    // The warning sound, or the simple beep when that cannot play; the result
    // of the last sound asked for.
    bool Beep();
};
