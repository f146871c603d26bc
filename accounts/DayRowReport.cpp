#include "accounts/DayRowReport.h"

#include "core/Data.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace gvb::acc {

DayRowReport::DayRowReport(const Spec& spec, QWidget* parent)
    : PrintOnlyReport(rep::kNoExistenRegistros, parent),
      xbr(ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {scope::kAllReceivers, 8, 120, {}}),
      spec_(spec) {
    using ui::named;
    setObjectName(spec.name);
    setCaption(spec.caption);
    cLoteriar->hide();
    fecha = named(new ui::DatePicker(this), QStringLiteral("fecha"));

    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Fecha:"), fecha);
    add(QStringLiteral("Receptor:"), xbr);
    if (spec.filters) {
        collectors = named(new QComboBox(this), spec.collectorName);
        cGrupo = named(new QComboBox(this), QStringLiteral("cGrupo"));
        montode = named(new QComboBox(this), QStringLiteral("montode"));
        rb1 = named(new QRadioButton(QStringLiteral("Todos"), this), QStringLiteral("rb1"));
        rb2 = named(new QRadioButton(QStringLiteral("Solo Positivo"), this), QStringLiteral("rb2"));
        rb3 = named(new QRadioButton(QStringLiteral("Solo Negativo"), this), QStringLiteral("rb3"));
        balance_.emplace(montode, rb1, rb2, rb3);
        balance_->build();
        add(QStringLiteral("Cobrador:"), collectors);
        add(QStringLiteral("Grupo:"), cGrupo);
        add(QStringLiteral("Monto Del :"), montode);
        auto* signs = new QGroupBox(this);
        auto* radios = new QHBoxLayout(signs);
        for (QRadioButton* b : {rb1, rb2, rb3}) radios->addWidget(b);
        grid->addWidget(signs, row++, 0, 1, 2);
    }
    layOut(grid);
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

void DayRowReport::FormShow() {
    TfrmData& d = data();
    receiver.reset(d);
    fecha->setDate(d.SDate());
    if (!spec_.filters) return;
    balance_->reset();
    // Loaded at show only: another sub-bank reloads neither list.
    fillCollectorList(*collectors, d, spec_.allItem);
    fillGroupList(*cGrupo, d, spec_.allItem, spec_.groupSeparator);
}

void DayRowReport::xbrClick() { receiver.pick(this); }

Balance DayRowReport::balance() const { return balance_ ? balance_->balance() : Balance::Pendiente; }
Sign DayRowReport::sign() const { return balance_ ? balance_->sign() : Sign::All; }

QString DayRowReport::statement() const {
    const TfrmData& d = data();
    return dayRowsStatement(d, fecha->Date(), balance(), sign(),
                            dayRowConditions(d, receiver, listedCode(*cGrupo, spec_.allItem),
                                             listedCode(*collectors, spec_.allItem)));
}

void buildTicketReport(report::Report& r, const TicketPrint& t) {
    using report::Row;
    r.page = {report::Paper::Letter, report::Orientation::Portrait, 10, 10, 10, 10};
    r.title = QStringLiteral("Ticket Final (") + t.day + QLatin1Char(')');
    auto& b = r.detail(56);
    const double w = r.page.contentWidth();
    // Every amount in the money format, with its thousands.
    const auto amount = [&](double x, double y, double width, const QString& column) -> report::Element& {
        return b.field(x, y, width, column).right().mask(t.mask);
    };
    if (t.subBanks) {
        b.label(0, 0, 18, QStringLiteral("Receptor: "));
        b.computed(18, 0, 120, [](const Row& row) -> QVariant {
             return row.text(QStringLiteral("cod_agencia")) + QStringLiteral("     ") +
                    row.text(QStringLiteral("nombre_age"));
         }).elide();
    } else {
        b.label(0, 0, 16, QStringLiteral("Agencia:"));
        b.computed(16, 0, 82, [](const Row& row) -> QVariant {
            return row.text(QStringLiteral("cod_agencia")) + QStringLiteral(" - ") + row.text(QStringLiteral("nombre_age"));
        }).elide();
        b.label(100, 0, 18, QStringLiteral("Receptor: "));
        b.field(118, 0, 20, QStringLiteral("reso")).elide();
        b.label(140, 0, 18, QStringLiteral("Cobrador:"));
        b.label(158, 0, w - 158, t.collector).elide();
    }
    b.label(0, 6, 28, QStringLiteral("Hora de Emisión:"));
    b.label(28, 6, 25, t.time);
    b.label(60, 6, 15, QStringLiteral("Emisión:"));
    b.label(75, 6, 25, t.issued);
    b.label(120, 6, w - 120, r.title).bold().size(10);

    const std::pair<const char*, const char*> figures[] = {
        {"Ventas Brutas", "vb"},       {"(-) Comision", "por"},      {"(-) Premios:", "premios"},
        {"Pendientes:", "pendiente"},  {"Prestamos:", "prestamos"},  {"Cargos Fijos:", "cargos"},
        {"Ajuste Varios", "ajustes"}};
    // The figures share the line's width: one more is one more column, each narrower.
    const double cw = w / std::size(figures);
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        b.label(i * cw, 13, cw, QString::fromLatin1(figures[i].first)).right();
        amount(i * cw, 18, cw, QString::fromLatin1(figures[i].second));
    }
    double x = 0;
    if (t.subBanks) {
        b.label(0, 25, 20, QStringLiteral("Ganan/Perd."));
        amount(20, 25, 28, QStringLiteral("util_dia"));
        x = 50;
    }
    b.label(x, 25, 28, QStringLiteral("Pagos Rec./Env.:"));
    amount(x + 28, 25, 28, QStringLiteral("pagos"));
    b.label(x + 60, 25, 12, QStringLiteral("Saldo:")).bold();
    amount(x + 72, 25, 28, QStringLiteral("saldo")).bold();
    b.label(x + 103, 25, 14, QStringLiteral("Usuario :"));
    b.label(x + 117, 25, w - x - 117, t.user).elide();

    b.label(0, 38, 22, QStringLiteral("Rec/Enviado:"));
    b.line(22, 42, 70);
    b.label(100, 38, 27, QStringLiteral("Firma Cobrador:"));
    b.line(127, 42, w - 127);
    b.line(0, 52, w).thickness(0.4);
}

}  // namespace gvb::acc
