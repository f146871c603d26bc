#include "sales/RPTAgencias.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"
#include "sales/PlaysAcross.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmRPTAgencias* frmRPTAgencias = nullptr;

namespace {

const QString kRptAgenciasSeleccione = QStringLiteral("Seleccione Agencia...");

}  // namespace

TfrmRPTAgencias::TfrmRPTAgencias(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTAgencias"));
    setCaption(QStringLiteral("Consulta de Jugadas por Agencia"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    xba = named(new QPushButton(this), QStringLiteral("xba"));
    xba->setAutoDefault(false);
    cCodagencia = named(new QLineEdit(this), QStringLiteral("cCodagencia"));
    cCodagencia->hide();
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));   // pick-only: no typed lottery
    Signo = named(new QLabel(this), QStringLiteral("Signo"));
    Opcion = named(new QComboBox(this), QStringLiteral("Opcion"));
    Opcion->addItems({QStringLiteral("Triples"), QStringLiteral("Terminales"), QStringLiteral("Ambas")});
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Cod. Agencia:"), xba);
    form->addRow(QStringLiteral("Loteria:"), cLoteria);
    form->addRow(QStringLiteral("Signo:"), Signo);
    form->addRow(QStringLiteral("Triples/Terminales:"), Opcion);
    form->addRow(QStringLiteral("Fecha:"), fecha);

    // Only the print's carrier: never on view.
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{"valor", "Valor", ColumnKind::Money, 80, "###,###,##0.00"},
                       {"numero", "numero", ColumnKind::Text, 80},
                       {"monto", "monto", ColumnKind::Money, 80, "###,###,##0.00"},
                       {"signo", "signo", ColumnKind::Text, 80}});
    Tabla->hide();

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(cLoteria, &QComboBox::activated, [this](int index) { cLoteriaClick(index); });
}

TfrmRPTAgencias::~TfrmRPTAgencias() {
    if (frmRPTAgencias == this) frmRPTAgencias = nullptr;
}

void TfrmRPTAgencias::FormShow() {
    TfrmData& d = data();
    m1 = m2 = m3 = gvb::Decimal();
    XSQL = gvb::scope::agencyPicker(d);
    cCodagencia->setText(kRptAgenciasSeleccione);
    xba->setText(kRptAgenciasSeleccione);
    cLoteria->clear();
    signos.clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("SELECT codigo_lot,signo_lot FROM loterias_banca2 order by posicion"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::Query& q = *r.query();
        for (; !q.Eof(); q.Next()) {
            cLoteria->addItem(q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper());
            signos << (q.FieldByName(QStringLiteral("signo_lot")).AsString() == QStringLiteral("SI") ? QStringLiteral("SI")
                                                                                                   : QStringLiteral("NO"));
        }
        q.Close();
    }
    cLoteria->setCurrentIndex(cLoteria->count() ? 0 : -1);
    Opcion->setCurrentIndex(0);
    fecha->setDate(d.SDate());
    Tabla->ClearRows();
}

void TfrmRPTAgencias::cLoteriaClick(int index) {
    Signo->setText(signos.value(index) == QStringLiteral("SI") ? QStringLiteral("Si") : QStringLiteral("No"));
}

void TfrmRPTAgencias::xbaClick() { gvb::pickAgency(xba, cCodagencia, {XSQL, this, 50, 80, QString()}); }

QString TfrmRPTAgencias::statement(const TfrmData& d, const QString& option, const QString& table,
                                   const QString& lottery, const QString& agency, const QDate& day) {
    const QString head = QStringLiteral("SELECT fecha,numero, signo, sum(monto) as monto FROM ") + table +
                         QStringLiteral(" WHERE cod_loteria=") + d.Q(lottery) + QStringLiteral(" and cod_agencia=") +
                         d.Q(agency) + QStringLiteral(" AND anulado=") + d.Q("N");
    const QString tail = QStringLiteral(" AND fecha =") + d.Q(day) + QStringLiteral(" GROUP by numero,signo");
    if (option == QStringLiteral("Triples")) return head + QStringLiteral(" and LENGTH(numero)=3") + tail;
    if (option == QStringLiteral("Terminales")) return head + QStringLiteral(" and LENGTH(numero)=2") + tail;
    if (option == QStringLiteral("Ambas")) return head + tail;
    return {};
}

void TfrmRPTAgencias::Rellenar(const QString&) {
    TfrmData& d = data();
    m1 = m2 = m3 = gvb::Decimal();
    Tabla->ClearRows();
    const QDate day = fecha->Date();
    // Without a chosen agency the code is "Seleccione", which no agency has.
    const QString code = TfrmData::mino(cCodagencia->text());
    const QString sql = statement(d, Opcion->currentText(), gvb::rep::ticketLinesTable(day, d.SDate()),
                                  cLoteria->currentText(), code, day);
    if (sql.isEmpty()) {
        ShowMessage(gvb::rep::kNoExistenRegistros);
        return;
    }
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query, sql), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    Tabla->BeginUpdate();
    for (; !q->Eof(); q->Next()) {
        const QString numero = q->FieldByName(QStringLiteral("numero")).AsString();
        const gvb::Decimal monto = q->FieldByName(QStringLiteral("monto")).AsDecimal();
        (numero.size() == 2 ? m2 : m1) += monto;
        const int row = Tabla->AddRow();
        Tabla->Cells(QStringLiteral("valor"), row) = monto;
        Tabla->Cells(QStringLiteral("numero"), row) = numero.toUpper();
        Tabla->Cells(QStringLiteral("monto"), row) = monto;
        Tabla->Cells(QStringLiteral("signo"), row) = q->FieldByName(QStringLiteral("signo")).AsString().toUpper();
    }
    Tabla->EndUpdate();
    q->Close();
    m3 = m1 + m2;

    const auto time = gvb::rep::serverTime(d);
    if (!time) return;
    gvb::report::Report report;
    buildReport(report, d.NombreBanca, d.cheuser2, d.SDate(), *time, cLoteria->currentText(), cCodagencia->text(), day,
                gvb::rep::money(m3), d.formato);
    gvb::report::preview(report.layout(gvb::sales::playsOf(*Tabla)), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTAgencias::buildReport(gvb::report::Report& r, const QString& bankName, const QString& user,
                                  const QDate& issued, const QString& time, const QString& lottery,
                                  const QString& agency, const QDate& played, const QString& total,
                                  const QString& mask) {
    r.title = QStringLiteral("General por Lotería");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    gvb::rep::PrintHeader h;
    h.title = r.title;
    h.bankName = bankName;
    h.issued = issued;
    h.time = time;
    h.user = user;
    h.filters = {{QStringLiteral("Lotería:"), lottery},
                 {QStringLiteral("Jugado el dia:"), gvb::rep::shortDate(played)},
                 {QStringLiteral("Cod. Agencia:"), agency}};
    gvb::rep::addPrintHeader(r, h);
    gvb::sales::addPlaysAcross(r, mask, total);
}
