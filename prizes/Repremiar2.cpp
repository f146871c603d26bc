#include "prizes/Repremiar2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/QtRegional.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRepremiar2* frmRepremiar2 = nullptr;

namespace {
const QString kRepremiarAll = QStringLiteral("TT");
}  // namespace

TfrmRepremiar2::TfrmRepremiar2(QWidget* parent)
    : TForm(parent),
      cLoteriar(gvb::ui::named(new QComboBox(this), QStringLiteral("cLoteriar"))),
      cCodAgencia(gvb::ui::named(new QComboBox(this), QStringLiteral("cCodAgencia"))),
      fecha(gvb::ui::named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"))),
      fecha2(gvb::ui::named(new gvb::ui::DatePicker(this), QStringLiteral("fecha2"))),
      soloPremios(gvb::ui::named(new QRadioButton(QStringLiteral("Solo Premios"), this), QStringLiteral("soloPremios"))),
      soloPorcentajes(
          gvb::ui::named(new QRadioButton(QStringLiteral("Solo Porcentajes"), this), QStringLiteral("soloPorcentajes"))),
      ambos(gvb::ui::named(new QRadioButton(QStringLiteral("Ambos"), this), QStringLiteral("ambos"))) {
    setCaption(QStringLiteral("Repremiar"));
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* r : {soloPremios, soloPorcentajes, ambos}) modes->addButton(r);
    soloPremios->setChecked(true);   // only here: the choice stays between openings

    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Receptor:"), this), 0, 0);
    grid->addWidget(cLoteriar, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 1, 0);
    grid->addWidget(cCodAgencia, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Desde:"), this), 2, 0);
    grid->addWidget(fecha, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 2, 2);
    grid->addWidget(fecha2, 2, 3);
    box->addLayout(grid);
    auto* modeRow = new QHBoxLayout;
    for (QRadioButton* r : {soloPremios, soloPorcentajes, ambos}) modeRow->addWidget(r);
    box->addLayout(modeRow);
    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Repremiar"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());

    on(cLoteriar, &QComboBox::activated, [this] { cLoteriarChange(); });
    resize(420, 220);
}

TfrmRepremiar2::~TfrmRepremiar2() {
    if (frmRepremiar2 == this) frmRepremiar2 = nullptr;
}

void TfrmRepremiar2::FormShow() {
    TfrmData& d = data();
    cLoteriar->clear();
    cLoteriar->addItem(gvb::scope::kAllItem);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT codigo_ban FROM datos_banca where estado_ban=") + d.Q("A"));
    if (r) {
        gvb::fillCombo(*cLoteriar, *r.query(), {{QStringLiteral("codigo_ban")}, {}, true});
    } else {
        gvb::showFailure(r);
    }
    cLoteriar->setCurrentIndex(0);
    // A sub-bank console re-settles its own sub-tree only.
    const bool subBank = d.Tipo == QLatin1String("R");
    cLoteriar->setEnabled(!subBank);
    if (subBank) {
        const QString own = d.BDBANCA.toUpper();
        if (cLoteriar->findText(own) < 0) cLoteriar->addItem(own);
        cLoteriar->setCurrentIndex(cLoteriar->findText(own));
    }
    cLoteriarChange();
    fecha->setDate(d.SDate());
    fecha2->setDate(d.SDate());
}

void TfrmRepremiar2::cLoteriarChange() {
    TfrmData& d = data();
    // The agencies the run will touch: the chosen sub-bank's whole sub-tree, every agency for "Todos"
    // at the head office, the console's own sub-tree on a sub-bank console.
    cCodAgencia->clear();
    cCodAgencia->addItem(gvb::scope::kAllLotteriesListed);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    gvb::scope::agenciesOfSubTree(d, cLoteriar->currentText(), gvb::scope::kAllItem));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList items;
    for (gvb::Query* q = r.query(); !q->Eof(); q->Next())
        items << (q->FieldByName(QStringLiteral("codigo_age")).AsString() + QStringLiteral("  ") +
                  q->FieldByName(QStringLiteral("nombre_age")).AsString())
                     .toUpper();
    d.Query->Close();
    items.sort();
    cCodAgencia->addItems(items);
    cCodAgencia->setCurrentIndex(0);
}

QString TfrmRepremiar2::modeArgument() const {
    return soloPorcentajes->isChecked() ? QStringLiteral("2")
           : ambos->isChecked()         ? QStringLiteral("1")
                                        : QStringLiteral("0");
}

void TfrmRepremiar2::setBusy(bool on) {
    busy_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdReporte, cmdCerrar, cCodAgencia, fecha, fecha2, soloPremios,
                                                      soloPorcentajes, ambos})
        w->setEnabled(!on);
    cLoteriar->setEnabled(!on && data().Tipo != QLatin1String("R"));
}

void TfrmRepremiar2::reject() {
    if (!busy_) TForm::reject();   // the run goes on: the window stays until it answered
}

void TfrmRepremiar2::cmdReporteClick() {
    TfrmData& d = data();
    if (busy_) return;
    if (fecha->Date() > fecha2->Date()) {
        ShowMessage(QStringLiteral("La fecha Desde no puede ser posterior a la fecha Hasta"));
        return;
    }
    if (!Confirm(QStringLiteral("Advertencia"), QStringLiteral("Repremiara, ¿Esta Seguro de Esto?"))) {
        Close();
        return;
    }
    const QString rec = cLoteriar->currentText() == gvb::scope::kAllItem ? kRepremiarAll : cLoteriar->currentText();
    const QString age = cCodAgencia->currentText() == gvb::scope::kAllLotteriesListed
                            ? kRepremiarAll
                            : cCodAgencia->currentText().section(QLatin1Char(' '), 0, 0);
    const QDate from = fecha->Date(), to = fecha2->Date();
    // Sent once (a re-settlement that may have reached the server is never sent again), on a
    // connection of its own in a query thread: the window keeps painting while the days are settled.
    const QString sql = gvb::callText(QStringLiteral("rpremage"),
                                      {rec, age, from.toString(Qt::ISODate), to.toString(Qt::ISODate), modeArgument()},
                                      [&d](const QString& v) { return d.Q(v); });
    setBusy(true);
    QPointer<TfrmRepremiar2> self(this);
    gvb::RunStatementsWithWait(
        QStringLiteral("Repremiando..."), d.connectParams(), {sql.toStdString()},
        [self, rec, age, from, to](std::vector<gvb::db::ResultSet>&) {
            if (!self) return;
            self->setBusy(false);
            self->data().audit(QStringLiteral("Se Repremio : ") + rec + QStringLiteral(" Agencia: ") + age +
                               QStringLiteral(" del ") + gvb::regional::shortDate(from) + QStringLiteral(" al ") +
                               gvb::regional::shortDate(to));
            ShowMessage(QStringLiteral("Repremiacion finalizada"));
            self->Close();
        },
        [self](const gvb::Outcome& failure) {
            if (!self) return;
            self->setBusy(false);
            // A refusal half-way names the days re-settled and those left (each committed day was
            // audited by the server).
            gvb::showFailure(failure);
            self->Close();
        });
}
