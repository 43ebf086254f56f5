// What the desktop's X server tells Qt about a top-level window that
// another X client destroyed, handed to Qt's native event filters as Qt's
// xcb platform hands on every event it reads; so the offscreen platform
// can stand in for a real desktop.
#pragma once

#include <QWidget>

// The server's DestroyNotify for `top`'s native window; or, with
// `sent_by_a_client`, the same event as any client may send it. True when
// a filter took it.
bool ReportDestroyed(QWidget* top, bool sent_by_a_client = false);
// The error the server answers a request on native window `id` with once
// it is gone; true when a filter kept it from Qt's log.
bool ReportBadWindow(WId id);
