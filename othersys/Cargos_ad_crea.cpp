/*
 * Builds the form that creates or modifies one charge concept and sends it to car_concepto. The
 * constructor lays out the declared fields first. It then appends the owner button, the file
 * picker, a ten-row table of field kinds and positions, the filter words and the zero-gross tick.
 * FormShow reads the hidden traigo label to choose between reset and lock. save packs the widgets
 * into one ordered argument list, where the filter words, columns, position and tick travel as the
 * JSON of cargoData. The two free functions convert between the typed filter words and a list.
 */
#include "othersys/Cargos_ad_crea.h"

#include "core/Diro.h"
#include "core/Identity.h"
#include "core/base/JsonText.h"
#include "platform/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TfrmCargos_ad_crea* frmCargos_ad_crea = nullptr;

using gvb::kit::FieldKind;

namespace gvb::othersys {

namespace {
// Any code unit at or below the space counts as blank, so tabs, line breaks and other control
// characters also separate words.
bool blankChar(QChar c) { return c.unicode() <= u' '; }
}  // namespace

// Trace of `a, "b,c"  d,`: "a" ends at the comma, the quoted item gives "b,c", blanks alone split
// off "d", and the final comma adds "", giving [a, b,c, d, ""]. Two commas in a row also yield an
// empty item, because the unquoted loop stops at once on the second comma.
QStringList splitFilterWords(const QString& typed) {
    QStringList out;
    const qsizetype n = typed.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && blankChar(typed[i])) ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quote only opens an item at its start; an unclosed quote takes the rest of the text.
        if (typed[i] == u'"') {
            ++i;
            while (i < n) {
                if (typed[i] == u'"') {
                    // A doubled quote is one literal quote and does not close the item.
                    if (i + 1 < n && typed[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += typed[i++];
            }
        } else {
            while (i < n && !blankChar(typed[i]) && typed[i] != u',') item += typed[i++];
        }
        // Trimming also drops blanks placed inside the quotes at either end of a quoted item.
        out << item.trimmed();
        skipBlanks();
        // Only one comma is consumed here; a second one starts the next item, which comes out
        // empty.
        if (i < n && typed[i] == u',') {
            // Without this, a trailing comma would add nothing, since the loop ends once the text
            // is used up.
            if (i + 1 == n) out << QString();
            ++i;
            skipBlanks();
        }
    }
    return out;
}

// Example: [a, "b,c", ""] becomes `a, "b,c", ""`, which splitFilterWords reads back as the same
// three items.
QString joinFilterWords(const QStringList& words) {
    QStringList shown;
    for (const QString& w : words) {
        bool plain = !w.isEmpty() && !w.startsWith(u'"');
        for (const QChar c : w)
            if (blankChar(c) || c == u',' || c == u'"') plain = false;
        shown << (plain ? w : QStringLiteral("\"") + QString(w).replace(u'"', QStringLiteral("\"\"")) + u'"');
    }
    return shown.join(QStringLiteral(", "));
}

}  // namespace gvb::othersys

namespace {

// save sends each combo's current index, so an item's position in these lists is the stored value;
// reordering or inserting items changes what stored rows mean.
const QStringList kCaptura{QStringLiteral("No_SISTEMA"), QStringLiteral("Excel"), QStringLiteral("Texto"),
                           QStringLiteral("Manual")};
const QStringList kDisponible{QStringLiteral("Todos"), QStringLiteral("Solo_ padre")};
const QStringList kNiveles{QStringLiteral("Recep./Agenci."), QStringLiteral("Solo_Receptores"),
                           QStringLiteral("Solo_Agencias")};
const QStringList kTipoCampo{QStringLiteral("Vacio"), QStringLiteral("Numerico"), QStringLiteral("Texto")};

}  // namespace

// receiver starts without widgets because xbr and recepto do not exist yet; it is rebuilt once
// they do.
TfrmCargos_ad_crea::TfrmCargos_ad_crea(QWidget* parent)
    : EditorForm(parent, {QStringLiteral("frmCargos_ad_crea"),
                          QStringLiteral(".:: Crear Cargo Administrativo ::."),
                          {
                              {QStringLiteral("idcargo"), QStringLiteral("ID :"), FieldKind::Shown},
                              {QStringLiteral("xdesc"), QStringLiteral("Cargo :"), FieldKind::Text, 100, true},
                              {QStringLiteral("xest_sis"), QStringLiteral("Captura en :"), FieldKind::Choice, 0, false, kCaptura},
                              {QStringLiteral("xdispo"), QStringLiteral("Disponible :"), FieldKind::Choice, 0, false, kDisponible},
                              {QStringLiteral("xnivel"), QStringLiteral("Aplicar a :"), FieldKind::Choice, 0, false, kNiveles},
                              {QStringLiteral("xlinea"), QStringLiteral("Linea inicio:"), FieldKind::Code, 9},
                              {QStringLiteral("xruta"), QStringLiteral("Ruta de Archivo :"), FieldKind::Text, 255},
                              {QStringLiteral("xcol"), QStringLiteral("Columna inicio:"), FieldKind::Code, 9},
                              {QStringLiteral("ColBrutas"), QStringLiteral("Columna Vta Brutas:"), FieldKind::Code, 9},
                          },
                          QSize(620, 820)}),
      receiver(nullptr, nullptr, {gvb::scope::kAllReceivers, 150, 80}) {
    // Widgets built from the declared field list are fetched by their names.
    idcargo = shown(QStringLiteral("idcargo"));
    xdesc = line(QStringLiteral("xdesc"));
    xest_sis = choice(QStringLiteral("xest_sis"));
    xdispo = choice(QStringLiteral("xdispo"));
    xnivel = choice(QStringLiteral("xnivel"));
    xlinea = line(QStringLiteral("xlinea"));
    xruta = line(QStringLiteral("xruta"));
    xcol = line(QStringLiteral("xcol"));
    ColBrutas = line(QStringLiteral("ColBrutas"));
    // Digits only, with empty allowed; a create fills these three with "0".
    for (QLineEdit* e : {xlinea, xcol, ColBrutas})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));

    traigo = gvb::ui::named(new QLabel(this), QStringLiteral("traigo"));
    tipo = gvb::ui::named(new QLabel(this), QStringLiteral("tipo"));
    recepto = gvb::ui::named(new QLineEdit(this), QStringLiteral("recepto"));
    // These only carry state between the list, FormShow, save and auditText, so they stay hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{traigo, tipo, recepto}) w->hide();

    QGridLayout* g = fieldGrid();
    // Everything added by hand goes below the declared rows.
    int row = g->rowCount();
    xbr = gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"));
    g->addWidget(new QLabel(QStringLiteral("Receptor :"), this), row, 0);
    g->addWidget(xbr, row++, 1);
    // Now that the button and the hidden owner line exist, receiver is rebuilt over them.
    receiver = gvb::rep::ReceiverChoice(xbr, recepto, {gvb::scope::kAllReceivers, 150, 80});
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });

    Explorar = gvb::ui::named(new QPushButton(QStringLiteral("Explorar..."), this), QStringLiteral("Explorar"));
    g->addWidget(Explorar, 6, 2);   // beside "Ruta de Archivo :", the seventh declared row
    on(Explorar, &QPushButton::clicked, [this] { ExplorarClick(); });

    // The layout of a data line: row 1 holds the code-2 position where the other rows hold a field kind.
    g->addWidget(new QLabel(QStringLiteral("Tipo de Campo :"), this), row, 1);
    g->addWidget(new QLabel(QStringLiteral("Posicion en Archivo :"), this), row++, 3);
    g->addWidget(new QLabel(QStringLiteral("(Excel=A,B,C..)  o"), this), row, 3);
    g->addWidget(new QLabel(QStringLiteral("(Texto=cadena)"), this), row++, 4);
    // Row 1 gets the two-digit code-2 position, defaulting to "1", instead of a kind combo, so
    // xC[1] stays null; index 0 of xC and xL is never set. save reads xC only from 2 and xL from
    // 1.
    for (int i = 1; i <= 10; ++i) {
        if (i == 1) {
            pos_cod_2 = gvb::ui::named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("pos_cod_2"));
            pos_cod_2->setMaxLength(2);
            pos_cod_2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pos_cod_2));
            g->addWidget(new QLabel(QStringLiteral("Posi. Cod_2"), this), row, 0);
            g->addWidget(pos_cod_2, row, 1);
        } else {
            xC[i] = gvb::ui::named(new QComboBox(this), QStringLiteral("xC%1").arg(i));
            xC[i]->addItems(kTipoCampo);
            g->addWidget(new QLabel(QStringLiteral("C %1 :").arg(i), this), row, 0);
            g->addWidget(xC[i], row, 1);
        }
        xL[i] = gvb::ui::named(new QLineEdit(this), QStringLiteral("xL%1").arg(i));
        xL[i]->setMaxLength(60);
        g->addWidget(new QLabel(i < 10 ? QStringLiteral("L %1 :").arg(i) : QStringLiteral("L10 :"), this), row, 2);
        g->addWidget(xL[i], row++, 3, 1, 2);
    }
    // The second position is stored upper-cased once its editing ends.
    on(xL[2], &QLineEdit::editingFinished, [this] { xL[2]->setText(xL[2]->text().toUpper()); });

    g->addWidget(new QLabel(QStringLiteral("Palabras para NO MOSTRAR:    (Ejm:Total,Valo,Fecha,etc)"), this), row++, 0, 1, 5);
    xjson = gvb::ui::named(new QPlainTextEdit(this), QStringLiteral("xjson"));
    xjson->setMaximumHeight(70);
    g->addWidget(xjson, row++, 0, 1, 5);
    MostrarBrutas0 = gvb::ui::named(new QCheckBox(QStringLiteral("Mostra Brutas en Cero"), this), QStringLiteral("MostrarBrutas0"));
    g->addWidget(MostrarBrutas0, row++, 1, 1, 3);
}

// The global is cleared only when it points to this window.
TfrmCargos_ad_crea::~TfrmCargos_ad_crea() {
    if (frmCargos_ad_crea == this) frmCargos_ad_crea = nullptr;
}

void TfrmCargos_ad_crea::FormShow() {
    TfrmData& d = data();
    // Modify: the list has already filled every field, so only the name and owner are locked and
    // the button shows the stored owner.
    if (!traigo->text().isEmpty()) {
        tipo->setText(QStringLiteral("Modifico"));
        xdesc->setEnabled(false);
        xbr->setEnabled(false);
        xbr->setText(recepto->text());
        return;
    }
    // Create: only the name, the three numbers, the tick and the filter words are cleared; the
    // combos, path and positions keep what they showed.
    tipo->setText(QStringLiteral("Creo"));
    xdesc->clear();
    xdesc->setEnabled(true);
    xbr->setEnabled(true);
    for (QLineEdit* e : {xlinea, xcol, ColBrutas}) e->setText(QStringLiteral("0"));
    MostrarBrutas0->setChecked(false);
    xjson->clear();
    // The reset choice is overridden next by the console's code; with an empty name it reads, for
    // example, "05 ".
    receiver.reset(d);
    // The console's own code is the default owner, at the head office too.
    recepto->setText(d.BDBANCA + u' ');
    xbr->setText(recepto->text());
}

// Picking is handed to receiver, which was built over xbr and recepto.
void TfrmCargos_ad_crea::xbrClick() { receiver.pick(this); }

void TfrmCargos_ad_crea::ExplorarClick() {
    auto& f = gvb::ui::single<TfrmDiro>();
    f.ShowModal();
    // The path changes only when the picker reports sena 1; otherwise xruta keeps its text.
    if (f.sena == 1) xruta->setText(f.chosenPath());
}

// Only these five options go into the JSON; the first line and the path travel as plain arguments.
QString TfrmCargos_ad_crea::cargoData() const {
    gvb::json::ConceptOptions o;
    o.filtros = gvb::othersys::splitFilterWords(xjson->toPlainText());
    o.xcol = xcol->text();
    o.NrocolBrutas = ColBrutas->text();
    o.MontosCero = MostrarBrutas0->isChecked();
    o.Pos_cod_2 = pos_cod_2->text();
    return gvb::json::conceptOptions(o);
}

// The argument order is fixed: id, name, owner, three kind indexes, first line and path; then nine
// field kinds, ten positions, the options JSON, user, bank and token, making 31 values.
gvb::Outcome TfrmCargos_ad_crea::save(TfrmData& d) {
    QStringList v{idcargo->text(),
                  xdesc->text(),
                  TfrmData::mino(recepto->text()),
                  QString::number(xest_sis->currentIndex()),
                  QString::number(xdispo->currentIndex()),
                  QString::number(xnivel->currentIndex()),
                  xlinea->text(),
                  xruta->text()};
    for (int i = 2; i <= 10; ++i) v << QString::number(xC[i]->currentIndex());
    for (int i = 1; i <= 10; ++i) v << xL[i]->text();
    // pos_cod_2 appears only inside cargoData, not among the ten positions.
    v << cargoData() << gvb::identity::cheuser(d) << gvb::identity::bank(d) << gvb::identity::token(d);
    // The write goes through Query1 with the write retry policy; its outcome decides whether the
    // form closes.
    return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("car_concepto"), gvb::argsOf(v));
}

// Example: "Creo El concepto administrativo -> Papeleria".
QString TfrmCargos_ad_crea::auditText() const {
    return tipo->text() + QStringLiteral(" El concepto administrativo -> ") + xdesc->text();
}
