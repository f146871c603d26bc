#include "prizes/RPRece2111.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Rights.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/Style.h"
#include "prizes/Mensa4.h"
#include "reports/NumberLabel.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

TfrmRPRece2111* frmRPRece2111 = nullptr;

namespace {

constexpr int kRPRece2111AnnulRight = 12;

// A ticket number as the tables hold it. Any other text finds no ticket: the server would read
// "1001 or 1" as the number 1001.
bool rprece2111IsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,19}$"));
    return number.match(text).hasMatch();
}

QLabel* rprece2111Bold(QLabel* l, bool red = false) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (red) gvb::ui::textReadable(l, Qt::red);
    return l;
}

// The amount of a print line, rounded to cents by the console's rule.
QVariant rprece2111Amount(const gvb::report::Row& row) {
    const auto v = gvb::report::toDecimal(row.value(QStringLiteral("monto")));
    if (!v) return {};
    return QVariant::fromValue(gvb::RoundEuros(*v));
}

}  // namespace

TfrmRPRece2111::TfrmRPRece2111(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    using gvb::ui::ColumnKind;
    setObjectName(QStringLiteral("frmRPRece2111"));
    setCaption(QStringLiteral(".:: Ticket Detallado ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(520, 480);

    codigo = rprece2111Bold(named(new QLabel(this), QStringLiteral("codigo")), true);
    agencia = rprece2111Bold(named(new QLabel(this), QStringLiteral("agencia")), true);
    bandera = named(new QLabel(QStringLiteral("S"), this), QStringLiteral("bandera"));
    bandera->hide();
    ticket = named(new QLabel(this), QStringLiteral("ticket"));
    fecha = named(new QLabel(this), QStringLiteral("fecha"));
    hora = named(new QLabel(this), QStringLiteral("hora"));
    cliente = named(new QLabel(this), QStringLiteral("cliente"));
    usuario = named(new QLabel(this), QStringLiteral("usuario"));
    estado = named(new QLabel(this), QStringLiteral("estado"));

    auto* top = new QHBoxLayout();
    top->addWidget(codigo);
    top->addWidget(agencia, 1);
    auto* header = new QGridLayout();
    const std::pair<const char*, QLabel*> fields[] = {{"Ticket :", ticket},   {"Fecha :", fecha},
                                                      {"Hora :", hora},       {"Cliente :", cliente},
                                                      {"Usuario :", usuario}, {"Estado :", estado}};
    int i = 0;
    for (const auto& [caption, value] : fields) {
        header->addWidget(rprece2111Bold(new QLabel(QString::fromUtf8(caption), this)), i / 2, (i % 2) * 2);
        header->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    gvb::ui::GridColumn numero(QStringLiteral("numero"), QStringLiteral("Numero"), ColumnKind::Text, 90);
    numero.bold = true;
    numero.alignment = Qt::AlignRight | Qt::AlignVCenter;
    gvb::ui::GridColumn signo(QStringLiteral("signo"), QStringLiteral("Signo/Anim."), ColumnKind::Text, 160);
    signo.alignment = Qt::AlignCenter;
    gvb::ui::GridColumn monto(QStringLiteral("monto"), QStringLiteral("Monto"), ColumnKind::Money, 100);
    monto.bold = true;
    Tabla->SetColumns({{QStringLiteral("cod_loteria"), QStringLiteral("Loteria"), ColumnKind::Text, 120}, numero,
                       signo, monto});

    tota = rprece2111Bold(named(new QLabel(this), QStringLiteral("tota")));
    tota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* total = new QHBoxLayout();
    total->addStretch();
    total->addWidget(rprece2111Bold(new QLabel(QStringLiteral("TOTAL :"), this)));
    total->addWidget(tota);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Anular"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(header);
    outer->addWidget(Tabla, 1);
    outer->addLayout(total);
    outer->addLayout(buttons.layout());
}

TfrmRPRece2111::~TfrmRPRece2111() {
    if (frmRPRece2111 == this) frmRPRece2111 = nullptr;
}

void TfrmRPRece2111::setInput(const gvb::rep::TicketDetailInput& input) {
    codigo->setText(input.codigo);
    agencia->setText(input.agencia);
    fecha->setText(gvb::rep::shortDate(input.fecha));
    ticket->setText(input.ticket);
    if (input.bandera) bandera->setText(*input.bandera);
}

bool TfrmRPRece2111::readHeader(QDate& day, QString& anulado) {
    TfrmData& d = data();
    hora->clear();
    cliente->clear();
    usuario->clear();
    estado->clear();
    day = QDate();
    anulado.clear();
    if (!rprece2111IsNumber(ticket->text())) return false;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT * FROM tickets WHERE nro_ticket=") + d.Q(ticket->text()) +
                                        QStringLiteral(" and cod_agencia=") + d.Q(codigo->text()));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    const bool found = !q.Eof();
    if (found) {
        hora->setText(q.FieldByName(QStringLiteral("hora")).AsString());
        cliente->setText(q.FieldByName(QStringLiteral("cliente")).AsString());
        usuario->setText(q.FieldByName(QStringLiteral("usuario")).AsString());
        anulado = q.FieldByName(QStringLiteral("anulado")).AsString();
        estado->setText(anulado == QLatin1String("N") ? QStringLiteral("Jugando") : QStringLiteral("Anulado"));
        day = q.FieldByName(QStringLiteral("fecha")).AsDate();
    }
    q.Close();
    return found;
}

QString TfrmRPRece2111::linesStatement(const QString& columns) const {
    const TfrmData& d = data();
    const bool today = fecha->text() == gvb::rep::shortDate(d.SDate());
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                  (today ? QStringLiteral("ren_tickets") : QStringLiteral("historico_ren_tickets")) +
                  QStringLiteral(" WHERE cod_agencia=") + d.Q(codigo->text()) + QStringLiteral(" and nro_ticket=") +
                  d.Q(ticket->text());
    if (!today) sql += QStringLiteral(" and fecha=") + d.Q(TfrmData::lafecha(fecha->text()));
    return sql + QStringLiteral(" ORDER BY cod_loteria,numero");
}

void TfrmRPRece2111::FormShow() {
    TfrmData& d = data();
    tota->clear();
    Tabla->ClearRows();
    cmdEliminar->setEnabled(bandera->text() == QLatin1String("S") && gvb::rights::granted(d.Nivel, kRPRece2111AnnulRight));

    // The annulment is offered only for a valid ticket of today ('S' is annulled, 'X' in process)...
    QDate day;
    QString anulado;
    readHeader(day, anulado);
    if (day != d.SDate() || anulado != QLatin1String("N")) cmdEliminar->setEnabled(false);

    // ...whose lotteries are all still open (the server checks all of it again when it annuls).
    const gvb::Outcome open = d.function(gvb::Retry::Read, d.Query1, QStringLiteral("ticket_est_lot"),
                                         {codigo->text(), ticket->text()}, QStringLiteral("perro"));
    if (!open) {
        cmdEliminar->setEnabled(false);
        gvb::showFailure(open);
        return;
    }
    if (open.value(QStringLiteral("perro")) != QLatin1String("0")) cmdEliminar->setEnabled(false);
    d.Query1->Close();
    if (!rprece2111IsNumber(ticket->text())) return;

    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query1, linesStatement(QStringLiteral("*,sig_lot(cod_loteria) as sorte")));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Decimal sum;
    gvb::Query& q = *r.query();
    const std::string mask = d.formato.toStdString();
    int unknownAnimals = 0;
    gvb::fillGrid(*Tabla, q, [&](int row) {
        const gvb::rep::PlayedNumber shown =
            gvb::rep::showPlayed(d, q.FieldByName(QStringLiteral("sorte")).AsString(),
                                 q.FieldByName(QStringLiteral("numero")).AsString(),
                                 q.FieldByName(QStringLiteral("signo")).AsString(), &unknownAnimals);
        Tabla->Cells(QStringLiteral("numero"), row) = shown.numero;
        Tabla->Cells(QStringLiteral("signo"), row) = shown.signo;
        sum += q.FieldByName(QStringLiteral("monto")).AsDecimal();
        tota->setText(QString::fromStdString(gvb::formatFloat(mask, sum)));
    });
    gvb::rep::tellUnknownAnimals(unknownAnimals);
}

void TfrmRPRece2111::buildReport(gvb::report::Report& r, const PrintHeader& h) {
    using gvb::report::Paper;
    r.title = QStringLiteral("Ticket Detallado");
    r.page = {Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;
    auto& ph = r.pageHeader(44);
    ph.label(0, 0, 196, QStringLiteral("Ticket Detallado")).bold().size(12).center();
    ph.label(0, 8, 30, h.codigo).bold();
    ph.label(30, 8, 166, h.agencia).bold();
    const std::pair<QString, QString> lines[] = {{QStringLiteral("Ticket:"), h.ticket},
                                                 {QStringLiteral("Fecha:"), h.fecha},
                                                 {QStringLiteral("Hora:"), h.hora},
                                                 {QStringLiteral("Cliente:"), h.cliente},
                                                 {QStringLiteral("Usuario:"), h.usuario},
                                                 {QStringLiteral("Estado:"), h.estado}};
    double y = 14;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const double x = (i % 2) * 98;
        ph.label(x, y, 20, lines[i].first).bold();
        ph.label(x + 20, y, 78, lines[i].second);
        if (i % 2) y += 5;
    }
    ph.label(0, 37, 60, QStringLiteral("Loteria")).bold();
    ph.label(60, 37, 40, QStringLiteral("Nro")).bold();
    ph.label(100, 37, 50, QStringLiteral("Signo")).bold();
    ph.label(150, 37, 46, QStringLiteral("Monto")).bold().right();
    ph.line(0, 42.5, 196);
    auto& dt = r.detail(5);
    dt.field(0, 0, 60, QStringLiteral("cod_loteria"));
    dt.field(60, 0, 40, QStringLiteral("numero"));
    dt.field(100, 0, 50, QStringLiteral("signo"));
    dt.computed(150, 0, 46, rprece2111Amount).mask(QStringLiteral("#,##0.00")).right();
    auto& s = r.summary(7);
    s.line(0, 0.5, 196);
    s.label(100, 1.5, 50, QStringLiteral("Totales:")).bold();
    s.label(150, 1.5, 46, h.total).bold().right();
}

void TfrmRPRece2111::cmdReporteClick() {
    TfrmData& d = data();
    QDate day;
    QString anulado;
    readHeader(day, anulado);
    gvb::report::DataSet rows;
    if (rprece2111IsNumber(ticket->text())) {
        const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, linesStatement(QStringLiteral("*")));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
        d.Query1->Close();
    }
    gvb::report::Report report;
    buildReport(report, {codigo->text(), agencia->text(), ticket->text(), fecha->text(), hora->text(), cliente->text(),
                         usuario->text(), estado->text(), tota->text()});
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Normal, this);
}

void TfrmRPRece2111::cmdEliminarClick() {
    TfrmMensa4& m = gvb::ui::single<TfrmMensa4>();
    m.agencia->setText(codigo->text());
    m.nroti->setText(ticket->text());
    m.ShowModal();
}

void TfrmRPRece2111::cmdCerrarClick() {
    bandera->setText(QStringLiteral("S"));
    Close();
}
