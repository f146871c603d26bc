#include "expenses/ListadoGas.h"

#include "core/Data.h"
#include "core/qespSearchTreeview.h"
#include "expenses/ConceptTree.h"
#include "expenses/Gastocon.h"
#include "expenses/Metagasto.h"
#include "expenses/Modifigas.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmListadoGas* frmListadoGas = nullptr;

TfrmListadoGas::TfrmListadoGas(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmListadoGas"));
    setCaption(QStringLiteral("::Listado de Gastos ::."));
    resize(460, 520);
    filtro = named(new QLabel(this), QStringLiteral("filtro"));
    filtro->hide();
    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    // The colours come from the lookup of whoever opened the picker.
    gvb::expenses::paintConceptTree(*tv, [this]() -> const gvb::expenses::ConceptLookup* {
        if (filtro->text() == u"1" && frmGastocon) return &frmGastocon->conceptos;
        if (filtro->text() == u"2" && frmmetagasto) return &frmmetagasto->conceptos;
        return nullptr;
    });
    gvb::ui::ButtonRow search(this);
    search.addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    SearchBox = search.add(new QLineEdit(this), QStringLiteral("SearchBox"));
    tv->SetSearchBox(SearchBox);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(search.layout());
    outer->addWidget(tv, 1);
    outer->addLayout(buttons.layout());
    on(tv, &QTreeWidget::itemDoubleClicked, [this] { tvDblClick(); });
}

TfrmListadoGas::~TfrmListadoGas() {
    if (frmListadoGas == this) frmListadoGas = nullptr;
}

void TfrmListadoGas::FormShow() {
    TfrmData& d = data();
    gvb::expenses::buildConceptTree(d, *tv,
                                    QStringLiteral("SELECT * FROM gastos_concepto WHERE banca=") + d.Q(d.BDBANCA) +
                                        QStringLiteral(" ORDER BY id,id_pad"));
}

void TfrmListadoGas::pick(const QString& filtro) {
    auto& picker = gvb::ui::single<TfrmListadoGas>();
    picker.filtro->setText(filtro);
    picker.ShowModal();
}

void TfrmListadoGas::tvDblClick() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node) return;
    const QString text = node->text(0);
    // An expense is booked only under a final concept (drawn red): the entry takes no grouping one.
    if (filtro->text() == u"2" && frmmetagasto) {
        const auto c = frmmetagasto->conceptos.constFind(gvb::expenses::conceptIdOf(text));
        if (c != frmmetagasto->conceptos.constEnd() && c->tipo != u"1") {
            ShowMessage(QStringLiteral("Elija un gasto final (en rojo): ") + text + QStringLiteral(" agrupa otros gastos"));
            return;
        }
    }
    gvb::ui::single<TfrmModifigas>().conceptoPadre->setText(text);
    gvb::ui::single<Tfrmmetagasto>().conceptoTexto->setText(text);
    setModalResult(gvb::ui::mrOk);
}
