/*
 * Fills in the receiver-notice variant of the shared posting dialog. The hidden receptor edit, set
 * by the caller, decides which sub-banks are listed. Every posting goes to the stored procedure
 * B_mensa with the code, type, from, to and text. FormShow chooses between the head-office filter
 * and a direct list for a sub-bank console, and fillMultiple serves the head-office
 * multiple-selection choice. After the base class finishes posting, posted() reloads the open
 * notices list.
 */
#include "network/Cargamensa_re.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "network/Mensajes_re.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TfrmCargamensa_re* frmCargamensa_re = nullptr;

TfrmCargamensa_re::TfrmCargamensa_re(QWidget* parent) : PostDialog(parent) {
    setObjectName(QStringLiteral("frmCargamensa_re"));
    setCaption(QStringLiteral(".:: Cargar mensajes para Receptores ::."));
    lblFiltro->setText(QStringLiteral("Filtrado :"));
    receptor = gvb::ui::named(new QLineEdit(this), QStringLiteral("receptor"));
    // Kept hidden: it only carries the code from the caller to the queries.
    receptor->setVisible(false);
}

TfrmCargamensa_re::~TfrmCargamensa_re() {
    if (frmCargamensa_re == this) frmCargamensa_re = nullptr;
}

void TfrmCargamensa_re::FormShow() {
    TfrmData& d = data();
    resetFields(d);
    // Unlike the agency messages, the type goes back to its first entry at every showing.
    cTipo->setCurrentIndex(0);
    const bool subBank = gvb::scope::isSubBankConsole(d);
    lblFiltro->setVisible(!subBank);
    filtro->setVisible(!subBank);
    if (!subBank) {
        offerFilter();
        return;
    }
    {
        // Blocked so that clearing the filter emits no change signal to the filter's handlers.
        const QSignalBlocker block(filtro);
        filtro->clear();
    }
    listado->setEnabled(true);
    const QString code = receptor->text();
    // The console's own code is added first as a line of its own, because esmirec leaves the
    // sub-bank itself out of the rows that follow.
    addLine(code, code);
    // Lists active sub-banks below the code, ordered by porcentaje_2_ban (as nive) and then by
    // code.
    addRows(d,
            QStringLiteral("SELECT codigo_ban,nombre_ban,porcentaje_2_ban as nive FROM datos_banca where esmirec(codigo_ban,") +
                d.Q(code) + QStringLiteral(")=") + d.Q("SI") + QStringLiteral(" and estado_ban=") + d.Q("A") +
                QStringLiteral(" order by nive,codigo_ban"),
            QStringLiteral("codigo_ban"), QStringLiteral("nombre_ban"));
}

void TfrmCargamensa_re::fillMultiple() {
    TfrmData& d = data();
    const QString code = receptor->text();
    if (code == QLatin1String("TODOS")) {
        addRows(d,
                QStringLiteral("SELECT codigo_ban,nombre_ban,porcentaje_2_ban as nive FROM datos_banca where codigo_ban<>") +
                    d.Q(gvb::scope::kHeadOfficeCode) + QStringLiteral(" and estado_ban=") + d.Q("A") +
                    QStringLiteral(" order by nive,codigo_ban"),
                QStringLiteral("codigo_ban"), QStringLiteral("nombre_ban"));
        return;
    }
    // The chosen sub-bank and its sub-tree (esmirec leaves the sub-bank itself out).
    addRows(d,
            QStringLiteral("SELECT codigo_ban,nombre_ban,porcentaje_1_ban as nive FROM datos_banca where (codigo_ban=") +
                d.Q(code) + QStringLiteral(" or esmirec(codigo_ban,") + d.Q(code) + QStringLiteral(")=") + d.Q("SI") +
                QStringLiteral(") and estado_ban=") + d.Q("A") + QStringLiteral(" order BY nive,codigo_ban"),
            QStringLiteral("codigo_ban"), QStringLiteral("nombre_ban"));
}

gvb::Outcome TfrmCargamensa_re::post(TfrmData& d, const QString& code, const gvb::msgs::Posting& p) {
    return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("B_mensa"), {code, p.type, p.from, p.to, p.text});
}

gvb::Outcome TfrmCargamensa_re::postAll(TfrmData& d, const gvb::msgs::Posting& p) {
    return post(d, gvb::msgs::kAllCode, p);
}

QString TfrmCargamensa_re::auditAll(const gvb::msgs::Posting& p) const {
    return QStringLiteral("Creo mensaje para Todos los receptores: ") + p.auditTail();
}

gvb::Outcome TfrmCargamensa_re::postOne(TfrmData& d, const QString& code, const gvb::msgs::Posting& p) {
    return post(d, code, p);
}

QString TfrmCargamensa_re::auditOne(const QString& code, const gvb::msgs::Posting& p) const {
    return QStringLiteral("Creo mensaje para el receptor: ") + code + QLatin1Char(' ') + p.auditTail();
}

// Reloads only when that list form exists; otherwise nothing is refreshed.
void TfrmCargamensa_re::posted() {
    if (frmMensajes_re) frmMensajes_re->Actualizar();
}
