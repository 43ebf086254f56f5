// Not a Windows service: lets the program tell screen readers in words what
// a window shows where it only draws pictures, what else it is about,
// announce an alert, and say more of a dialog control than its label. A
// window's client area reads as a picture named by those words and
// described by the others, which are its tooltip too, and takes the focus;
// an alert is a notification under it, which screen readers speak as it
// appears.
// GUI thread only.
#pragma once

#include "win16/types.h"

namespace win16 {

// What `hwnd`'s client area shows now, in words (plain UTF-8, copied): its
// accessible name. New words are announced as a changed name; the same
// words again cost a comparison and announce nothing, so a window may give
// them every time it draws.
void SetAccessibleName(HWND hwnd, const char* words);

// What `hwnd`'s client area is about beyond what it shows, in words (plain
// UTF-8, copied; "" for nothing): its tooltip and its accessible
// description. A change is announced as a changed description.
void SetAccessibleDescription(HWND hwnd, const char* words);

// Announces an alert about `hwnd`: `summary` is the notification's name and
// `body` its description (plain UTF-8, copied). It stays under the client
// area, the newest alert, until the next one replaces it.
void AnnounceAlert(HWND hwnd, const char* summary, const char* body);

// Says what dialog control `id` of `hdlg` holds beyond its label (plain
// UTF-8, copied), such as the unit of a number: its description is the
// name of the group box around it, then these words.
void DescribeDlgItem(HWND hdlg, int id, const char* words);

}  // namespace win16
