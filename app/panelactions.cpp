/*
 * Hands the member panel callbacks that prepare a members window and show it modally. One window
 * instance serves every request, so it is prepared or loaded anew each time. The callbacks keep
 * plain pointers, so the windows must live as long as the panel may call them.
 */
#include "app/panelactions.h"

#include "frontdesk/memberpanel.h"
#include "members/member.h"
#include "members/thyxxlrform.h"
#include "members/tphotoform.h"
#include "members/txzjsrform.h"
#include "ui/modal.h"

#include <QImage>

namespace app {

void connectPanelWindows(frontdesk::MemberPanel& panel, TxzjsrForm* picker, ThyxxlrForm* entry, TphotoForm* photo) {
    if (picker) {
        panel.setPickMember([picker] {
            // A cancelled choice returns an empty string, an accepted one the chosen card.
            picker->prepare(TxzjsrForm::FrontDesk);
            if (ui::showModal(*picker) != QDialog::Accepted) return QString();
            return picker->chosen().card;
        });
    }
    if (entry) {
        panel.setAddMember([entry] {
            entry->prepareAdd(ThyxxlrForm::FrontDesk);
            return ui::showModal(*entry) == QDialog::Accepted;
        });
        panel.setModifyMember([entry](const members::Member& m) {
            entry->prepareModify(m);
            return ui::showModal(*entry) == QDialog::Accepted;
        });
    }
    if (photo) {
        panel.setShowPhoto([photo](const QImage& picture) {
            photo->loadPicture(picture);
            ui::showModal(*photo);
        });
    }
}

} // namespace app
