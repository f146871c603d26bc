/*
 * Fills in the agency-message variant of the shared posting dialog. It adds the Receptor label
 * above the base layout, chooses the agencies to list from elreso, and sends each posting through
 * the stored procedure Bmensa. The base class drives the flow: it calls postAll for the
 * all-agencies choice and postOne for each ticked agency, using the audit texts built here.
 * receiver() turns elreso into the sub-bank argument that both the list query and every call use.
 */
#include "network/Cargamensa.h"

#include "core/Data.h"
#include "platform/Grid.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmCargamensa* frmCargamensa = nullptr;

TfrmCargamensa::TfrmCargamensa(QWidget* parent) : PostDialog(parent) {
    setObjectName(QStringLiteral("frmCargamensa"));
    setCaption(QStringLiteral("..:: Cargar Mensajes ::.."));
    elreso = gvb::ui::named(new QLabel(this), QStringLiteral("elreso"));
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Receptor:"), elreso);
    // Inserted at index 0 so the Receptor row sits above what the base class already laid out. The
    // cast relies on the base layout being a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);
}

TfrmCargamensa::~TfrmCargamensa() {
    if (frmCargamensa == this) frmCargamensa = nullptr;
}

bool TfrmCargamensa::allReceivers() const { return TfrmData::mino(elreso->text()) == QLatin1String("TODOS"); }

QString TfrmCargamensa::receiver() const {
    return allReceivers() ? gvb::msgs::kAllCode : TfrmData::mino(elreso->text());
}

void TfrmCargamensa::FormShow() {
    resetFields(data());
    offerFilter();
}

void TfrmCargamensa::fillMultiple() {
    TfrmData& d = data();
    // With every sub-bank chosen, every agency is listed; otherwise only the agencies whose
    // codigo_ban is the chosen sub-bank's code.
    if (allReceivers())
        addRows(d, QStringLiteral("SELECT codigo_age,nombre_age FROM agencias_banca"), QStringLiteral("codigo_age"),
                QStringLiteral("nombre_age"));
    else
        addRows(d, QStringLiteral("SELECT codigo_age,nombre_age FROM agencias_banca  where codigo_ban=") + d.Q(receiver()),
                QStringLiteral("codigo_age"), QStringLiteral("nombre_age"));
}

gvb::Outcome TfrmCargamensa::post(TfrmData& d, const QString& agency, const gvb::msgs::Posting& p) {
    // The sixth argument is the sub-bank (kAllCode for all) and the last is always kAllCode. For
    // postAll the agency argument is kAllCode too.
    return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("Bmensa"),
                  {agency, p.type, p.from, p.to, p.text, receiver(), gvb::msgs::kAllCode});
}

gvb::Outcome TfrmCargamensa::postAll(TfrmData& d, const gvb::msgs::Posting& p) {
    return post(d, gvb::msgs::kAllCode, p);
}

QString TfrmCargamensa::auditAll(const gvb::msgs::Posting& p) const {
    // With receiver "05", for example, the text is "Creo mensaje todas las taquillas Banca: 05 "
    // followed by the posting's audit tail.
    return QStringLiteral("Creo mensaje todas las taquillas Banca: ") + receiver() + QLatin1Char(' ') + p.auditTail();
}

gvb::Outcome TfrmCargamensa::postOne(TfrmData& d, const QString& code, const gvb::msgs::Posting& p) {
    return post(d, code, p);
}

QString TfrmCargamensa::auditOne(const QString& code, const gvb::msgs::Posting& p) const {
    return QStringLiteral("Creo mensaje para la taquilla: ") + code + QStringLiteral(" Banca: ") + receiver() +
           QLatin1Char(' ') + p.auditTail();
}
