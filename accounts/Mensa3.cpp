#include "accounts/Mensa3.h"

#include "core/Data.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QLabel>

#include <tuple>
#include <utility>

TfrmMensa3* frmMensa3 = nullptr;

TfrmMensa3::TfrmMensa3(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmMensa3"));
    setCaption(QStringLiteral(".:: Avisos de Pago ::."));
    marca = named(new QLabel(this), QStringLiteral("marca"));
    codigo = named(new QLabel(this), QStringLiteral("codigo"));
    marca->hide();
    codigo->hide();
    auto* g = new QGridLayout(this);
    int row = 0;
    const auto pair = [&](const QString& caption, const char* captionName, const char* valueName) {
        auto* c = named(new QLabel(caption, this), QString::fromLatin1(captionName));
        auto* v = named(new QLabel(this), QString::fromLatin1(valueName));
        g->addWidget(c, row, 0);
        g->addWidget(v, row++, 1);
        return std::pair{c, v};
    };
    bancoCodigo = pair(QStringLiteral("Codigo Ban:"), "Label1", "bancoCodigo").second;
    bancoNombre = pair(QStringLiteral("Nombre Ban:"), "Label3", "bancoNombre").second;
    std::tie(agenciaCodigoTitulo, agenciaCodigo) = pair(QStringLiteral("Codigo Age:"), "agenciaCodigoTitulo",
                                                        "agenciaCodigo");
    std::tie(agenciaNombreTitulo, agenciaNombre) = pair(QStringLiteral("Nombre Age:"), "agenciaNombreTitulo",
                                                        "agenciaNombre");
    saldo = pair(QStringLiteral("Saldo:"), "Label14", "saldo").second;
    ultimaVenta = pair(QStringLiteral("Ultima Vta fue :"), "Label12", "ultimaVenta").second;
    montoUltimoPago = pair(QStringLiteral("Monto Ult,Pago:"), "Label9", "montoUltimoPago").second;
    ultimoPago = pair(QStringLiteral("Ultimo Pago fue :"), "Label16", "ultimoPago").second;
}

TfrmMensa3::~TfrmMensa3() {
    if (frmMensa3 == this) frmMensa3 = nullptr;
}

void TfrmMensa3::FormShow() {
    TfrmData& d = data();
    // A reused window never shows the previous code's figures.
    for (QLabel* l :
         {bancoCodigo, bancoNombre, agenciaCodigo, agenciaNombre, saldo, ultimaVenta, montoUltimoPago, ultimoPago})
        l->clear();
    const bool agency = marca->text() == QStringLiteral("A");
    for (QLabel* l : {agenciaCodigoTitulo, agenciaCodigo, agenciaNombreTitulo, agenciaNombre}) l->setVisible(agency);
    const QString code = d.Q(codigo->text());
    const QString statement =
        agency ? QStringLiteral("select codigo_ban as cb,cualnombre_rec(codigo_ban) as nb,codigo_age as ca,nombre_age as na,"
                                "b_ult_pen_age(date_add(current_date ,interval 1 day),codigo_age) as saldo,"
                                "b_age_ult_venta_fecha(codigo_age) as ultven,b_age_ult_pago_fecha(codigo_age) as dfp,"
                                "b_age_ult_pago(codigo_age) as monto from agencias_banca where codigo_age=") +
                     code
               : QStringLiteral("select codigo_ban as cb,cualnombre_rec(codigo_ban) as nb,"
                                "b_ult_pen_rec(date_add(current_date ,interval 1 day),codigo_ban) as saldo,"
                                "b_rec_ult_venta_fecha(codigo_ban) as ultven,b_rec_ult_pago_fecha(codigo_ban) as dfp,"
                                "b_rec_ult_pago(codigo_ban) as monto from datos_banca where codigo_ban=") +
                     code;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query* q = r.query();
    if (q->IsEmpty()) {
        q->Close();
        return;
    }
    const auto field = [&](const char* name) { return q->FieldByName(QString::fromLatin1(name)); };
    // A day count the server cannot give (never sold, never paid) leaves its date empty.
    const auto daysBack = [&](const char* name) {
        return field(name).IsNull() ? QString() : gvb::rep::shortDate(d.SDate().addDays(-field(name).AsInteger()));
    };
    bancoCodigo->setText(field("cb").AsString());
    bancoNombre->setText(field("nb").AsString());
    if (agency) {
        agenciaCodigo->setText(field("ca").AsString());
        agenciaNombre->setText(field("na").AsString());
    }
    saldo->setText(gvb::rep::money(field("saldo").AsDecimal()));
    ultimaVenta->setText(daysBack("ultven"));
    montoUltimoPago->setText(field("monto").IsNull() ? QString() : gvb::rep::money(field("monto").AsDecimal()));
    ultimoPago->setText(daysBack("dfp"));
    q->Close();
}
