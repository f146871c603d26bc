// What the data layer tells the user, shown the console's way: messages and errors in the
// program's dialogs, a lost connection through the data module's notice (TfrmNo_conexion).
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"

void installDataNotices() {
    gvb::setNoticeHook([](gvb::NoticeKind kind, const QString& text) {
        switch (kind) {
        case gvb::NoticeKind::Message: ShowMessage(text); break;
        case gvb::NoticeKind::Error: ShowError(text); break;
        case gvb::NoticeKind::LostConnection:
            if (frmData) frmData->showLostConnection();
            break;
        }
    });
}
